#pragma once
// Emscripten's libc++ of this toolchain predates std::bit_cast; clang has the builtin.
// Included ahead of every source of the browser build.
#ifdef __cplusplus
#include <bit>
#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From> constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif
#endif
