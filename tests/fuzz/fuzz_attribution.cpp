// libFuzzer target: any answer of the attribution endpoint to a "register" request is either
// read by AttributionToken::Parse into a token of 1 to MaxTokenBytes bytes, or refused with
// the reason; a token read goes back into the next request's query as unreserved characters
// and %XX escapes only, which decode to the token again. Nothing else.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "platform/text/JsonWriter.h"
#include "services/Analytics.h"
#include "services/AttributionToken.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::optional<AttributionToken> answer =
        AttributionToken::Parse(fuzz::Text(data, size), error);
    if (!answer) {
        fuzz::Check(!error.empty());
        return 0;
    }
    const std::string& token = answer->token;
    fuzz::Check(!token.empty() && token.size() <= AttributionToken::MaxTokenBytes);

    // The token as the game's own answer would carry it reads back the same.
    std::string again;
    const std::optional<AttributionToken> reread =
        AttributionToken::Parse("{\"token\":" + JsonWriter::Quote(token) + "}", again);
    fuzz::Check(reread.has_value() && reread->token == token);

    const std::string query = Analytics::EscapeQueryValue(token);
    std::string decoded;
    for (std::size_t i = 0; i < query.size(); ++i) {
        const char c = query[i];
        if (c == '%') {
            fuzz::Check(i + 2 < query.size());
            const int high = HexValue(query[i + 1]);
            const int low = HexValue(query[i + 2]);
            fuzz::Check(high >= 0 && low >= 0);
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            fuzz::Check((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~');
            decoded += c;
        }
    }
    fuzz::Check(decoded == token);
    return 0;
}
