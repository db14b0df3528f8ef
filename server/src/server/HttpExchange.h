#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/WebRoot.h"

// One request as the server's handlers see it, whatever HTTP engine read it: the path and the
// query's values already percent-decoded.
struct HttpRequest {
    std::string method;
    std::string path;
    // The client's address (the peer of the connection).
    std::string remote;
    std::vector<std::pair<std::string, std::string>> query;
    std::vector<std::pair<std::string, std::string>> headers;

    // The header's value ("" when absent); names compare without case.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
    // How many times the query names `key`, and its first value ("" when absent).
    std::size_t QueryCount(std::string_view key) const;
    std::string Query(std::string_view key) const;
};

// The answer a handler fills in: a body held here, one shared with a cache, or an open file.
struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string contentType;
    std::string body;
    std::shared_ptr<const std::string> sharedBody;
    WebRoot::File file;
    std::uint64_t fileSize = 0;

    void SetHeader(std::string name, std::string value);
    // The header's value ("" when not set); names compare without case.
    std::string Header(std::string_view name) const;
    void SetContent(std::string text, std::string type) {
        body = std::move(text);
        contentType = std::move(type);
    }
};
