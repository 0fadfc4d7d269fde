#include "app/recording/recording_text.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace app::recording_text {
namespace {

template <typename T>
std::string Shortest(T value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("nan");
}

}  // namespace

std::string Number(float value) {
  return Shortest(value);
}

std::string Number(double value) {
  return Shortest(value);
}

std::string Quoted(std::string_view text) {
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace app::recording_text
