#pragma once
// The C++20 coroutine library under its standard names. The libc++ of the WebAssembly toolchain
// (clang 14) has it only as <experimental/coroutine>, where the compiler also looks for it; its
// names are brought into std there, so that the engine's routines are written once.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
