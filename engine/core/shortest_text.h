#pragma once
// ShortestText: the shortest decimal text that reads back as the same float or double, in the
// form std::to_chars gives without a format (plain or scientific, whichever is shorter, plain on
// a tie; "inf", "-inf", "nan", "-nan" for the rest). Written with the C library's correctly
// rounded printf and strtod only, so that every platform prints the same text: some C++
// libraries have no floating-point to_chars, and transcripts must not differ between builds.

#include <string>

namespace engine {

std::string ShortestText(float value);
std::string ShortestText(double value);

/// The double whose shortest text is that of `value`: 0.1f widens to 0.1, not to
/// 0.100000001490116...
double WidenShortest(float value);

}  // namespace engine
