#pragma once

#include <string>

// `prefix` and then `n`. Written with += on purpose: GCC 12's optimizer takes
// "x" + std::to_string(n) for an overlapping copy and warns (-Wrestrict) in a Release build.
inline std::string Numbered(std::string prefix, long long n) {
    prefix += std::to_string(n);
    return prefix;
}
