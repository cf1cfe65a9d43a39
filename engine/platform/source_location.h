#pragma once
// Where in the source a call was made, for messages that name the place (the wiring checks). The
// browser toolchain's C++ library has no <source_location> yet; there the compiler's own builtins give
// the same answers.
#if __has_include(<source_location>)
#include <source_location>
namespace moat {
using SourceLocation = std::source_location;
}  // namespace moat
#else
#include <cstdint>
namespace moat {
class SourceLocation {
public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                                            std::uint_least32_t line = __builtin_LINE()) noexcept {
        SourceLocation s;
        s.m_file = file;
        s.m_function = function;
        s.m_line = line;
        return s;
    }
    constexpr const char* file_name() const noexcept { return m_file; }
    constexpr const char* function_name() const noexcept { return m_function; }
    constexpr std::uint_least32_t line() const noexcept { return m_line; }
    constexpr std::uint_least32_t column() const noexcept { return 0; }

private:
    const char* m_file = "";
    const char* m_function = "";
    std::uint_least32_t m_line = 0;
};
}  // namespace moat
#endif
