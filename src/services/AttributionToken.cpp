/*
 * Runs the endpoint's answer through parsing, shape and size checks in turn; the first that fails
 * sets `error` and returns nullopt, while success leaves `error` untouched.
 */
#include "services/AttributionToken.h"

#include "platform/text/JsonNode.h"

std::optional<AttributionToken> AttributionToken::Parse(std::string_view text, std::string& error) {
    JsonNode root;
    try {
        root = JsonNode::Parse(text);
    } catch (const JsonError& e) {
        error = e.what();
        return std::nullopt;
    }
    if (!root.IsObject()) {
        error = "the answer is not a JSON object";
        return std::nullopt;
    }
    const JsonNode& token = root["token"];
    if (!token.IsString() || token.Value().empty()) {
        error = "the answer has no token";
        return std::nullopt;
    }
    // The limit is inclusive: 1024 bytes pass, 1025 are refused.
    if (token.Value().size() > MaxTokenBytes) {
        error = "the token is longer than " + std::to_string(MaxTokenBytes) + " bytes";
        return std::nullopt;
    }
    return AttributionToken{token.Value()};
}
