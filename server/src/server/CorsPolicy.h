#pragma once

#include <string>
#include <string_view>
#include <vector>

// Which other origins (a web bundle served elsewhere) may read an endpoint's answers: a list
// of origins ("https://play.example.org"), or "*" for any.
class CorsPolicy {
public:
    CorsPolicy() = default;
    explicit CorsPolicy(std::vector<std::string> origins) : origins_(std::move(origins)) {}

    // The Access-Control-Allow-Origin value for a request from `origin`: "*", the origin
    // itself, or "" when it may not read the answer (or sent no Origin).
    std::string AllowedOrigin(std::string_view origin) const;
    // Whether the answer changes with the Origin header (so caches must key on it).
    bool VariesByOrigin() const;

private:
    std::vector<std::string> origins_;
};
