/*
 * Decides which origin may read an answer: a list holding "*" admits any request, otherwise the
 * origin must equal an entry exactly, and an empty list admits none.
 */
#include "server/CorsPolicy.h"

#include <algorithm>

std::string CorsPolicy::AllowedOrigin(std::string_view origin) const {
    if (!VariesByOrigin() && !origins_.empty()) {
        return "*";
    }
    if (origin.empty()) {
        return {};
    }
    return std::find(origins_.begin(), origins_.end(), origin) != origins_.end()
               ? std::string(origin)
               : std::string();
}

bool CorsPolicy::VariesByOrigin() const {
    return std::find(origins_.begin(), origins_.end(), "*") == origins_.end();
}
