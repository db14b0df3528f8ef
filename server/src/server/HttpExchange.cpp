/*
 * Looks up and sets the headers and query values of an exchange, which are kept as plain lists in
 * order. Each lookup is a linear scan that returns the first match; header names ignore case,
 * query keys do not.
 */
#include "server/HttpExchange.h"

#include <strings.h>

#include <algorithm>

namespace {
bool SameName(std::string_view a, std::string_view b) {
    // The sizes are compared first because a string_view need not end in a zero, so strncasecmp
    // must be held to a length both views have.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}
}  // namespace

std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameName(key, name)) {
            return value;
        }
    }
    return {};
}

bool HttpRequest::HasHeader(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& header) { return SameName(header.first, name); });
}

std::size_t HttpRequest::QueryCount(std::string_view key) const {
    return static_cast<std::size_t>(std::count_if(
        query.begin(), query.end(), [&](const auto& item) { return item.first == key; }));
}

std::string HttpRequest::Query(std::string_view key) const {
    for (const auto& [name, value] : query) {
        if (name == key) {
            return value;
        }
    }
    return {};
}

// Replaces the value of the first header of that name, keeping its place and spelling, and appends
// only when there is none.
void HttpResponse::SetHeader(std::string name, std::string value) {
    for (auto& header : headers) {
        if (SameName(header.first, name)) {
            header.second = std::move(value);
            return;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
}

std::string HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameName(key, name)) {
            return value;
        }
    }
    return {};
}
