#pragma once

// What the browser build's C++ library (emscripten 3.1.6's libc++ 14 and musl) lacks that the
// game's sources use, given the standard's own names. The web build includes this header
// before every source.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

namespace tilecross_compat {

// strtod on a bounded copy, with from_chars' rules: no leading space or '+', and an
// out-of-range value reported rather than taken.
template <class T>
from_chars_result FromChars(const char* first, const char* last, T& value, chars_format format) {
    if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first))) {
        return {first, errc::invalid_argument};
    }
    std::string copy(first, last);
    if (format == chars_format::hex) {
        copy.insert(copy[0] == '-' ? 1 : 0, "0x");
    }
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(copy.c_str(), &end);
    std::size_t used = static_cast<std::size_t>(end - copy.c_str());
    if (format == chars_format::hex) {
        used = used >= 2 ? used - 2 : 0;
    }
    if (used == 0) {
        return {first, errc::invalid_argument};
    }
    if (errno == ERANGE || (std::isfinite(parsed) && std::abs(parsed) > 0 &&
                            std::abs(static_cast<T>(parsed)) == T(INFINITY))) {
        return {first + used, errc::result_out_of_range};
    }
    value = static_cast<T>(parsed);
    return {first + used, errc{}};
}

// The shortest text that reads back as `value`, fixed or scientific, whichever is shorter.
template <class T>
to_chars_result ToChars(char* first, char* last, T value) {
    char text[64];
    if (std::isnan(value)) {
        std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-nan" : "nan");
    } else if (std::isinf(value)) {
        std::snprintf(text, sizeof text, "%s", value < 0 ? "-inf" : "inf");
    } else {
        char scientific[64];
        int digits = 1;
        for (; digits < 17; ++digits) {
            std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1,
                          static_cast<double>(value));
            if (static_cast<T>(std::strtod(scientific, nullptr)) == value) {
                break;
            }
        }
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1,
                      static_cast<double>(value));
        const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
        char fixed[400];
        const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
        std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
        std::snprintf(text, sizeof text, "%s",
                      std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific);
    }
    const std::size_t size = std::strlen(text);
    if (static_cast<std::size_t>(last - first) < size) {
        return {last, errc::value_too_large};
    }
    std::memcpy(first, text, size);
    return {first + size, errc{}};
}

}  // namespace tilecross_compat

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
    return tilecross_compat::FromChars(first, last, value, format);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general) {
    return tilecross_compat::FromChars(first, last, value, format);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return tilecross_compat::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return tilecross_compat::ToChars(first, last, value);
}

}  // namespace std

// musl's renameat2 is missing here: the file code's fallbacks (a hard link, then a check and
// a rename) take over.
#define RENAME_NOREPLACE 1
inline int renameat2(int, const char*, int, const char*, unsigned) {
    errno = ENOSYS;
    return -1;
}
