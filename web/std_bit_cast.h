// Debian's emscripten (3.1.6) comes with a C++ library that lacks C++20's
// std::bit_cast; the web build supplies it from the compiler's built-in,
// which is what the library's own version is. Included before every file
// of the web build; with a library that has it, this adds nothing.
#pragma once

#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
