#pragma once

#include <optional>
#include <string>
#include <string_view>

// The answer of the attribution endpoint to a "register" request: {"token": "..."}.
class AttributionToken {
public:
    // A token longer than this is refused: it is kept in the settings store and sent back
    // with every request.
    static constexpr std::size_t MaxTokenBytes = 1024;

    std::string token;

    // The token of an answer (read leniently: a JSON object whose "token" is a non-empty
    // string); nullopt with `error` set when there is none.
    static std::optional<AttributionToken> Parse(std::string_view text, std::string& error);
};
