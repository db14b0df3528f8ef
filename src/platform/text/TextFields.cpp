/*
 * Reads decimal integers and cuts text at a separator, keeping no state between calls; the pieces
 * are views into the caller's text, which must outlive them.
 */
#include "platform/text/TextFields.h"

#include <cstdint>
#include <stdexcept>

#include "platform/system/Log.h"

namespace {

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template <class Char>
std::vector<std::basic_string_view<Char>> SplitAt(std::basic_string_view<Char> text,
                                                  Char separator) {
    std::vector<std::basic_string_view<Char>> pieces;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        // Without a further separator the rest is the last piece: "a,,b" gives "a", "" and "b",
        // and empty text gives one empty piece. After a trailing separator, from equals the text's
        // size, where substr still yields an empty view.
        if (at == std::basic_string_view<Char>::npos) {
            pieces.push_back(text.substr(from));
            return pieces;
        }
        pieces.push_back(text.substr(from, at - from));
        from = at + 1;
    }
}

}  // namespace

int TextFields::ParseInt(std::string_view text) {
    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && IsWhite(text[i])) {
        ++i;
    }
    while (end > i && IsWhite(text[end - 1])) {
        --end;
    }
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Catches empty text, white space alone and a lone sign.
    if (i == end) {
        throw std::invalid_argument("\"" + Log::Escaped(text) + "\" is not an integer");
    }
    std::int64_t value = 0;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            throw std::invalid_argument("\"" + Log::Escaped(text) + "\" is not an integer");
        }
        value = value * 10 + (c - '0');
        // One above the maximum may pass, because "-2147483648" collects its digits before the
        // sign is applied. Checking after each digit also keeps the 64-bit value from overflowing
        // on long input.
        if (value > std::int64_t{INT32_MAX} + 1) {
            throw std::invalid_argument("\"" + Log::Escaped(text) + "\" does not fit 32 bits");
        }
    }
    if (negative) {
        value = -value;
    }
    // Refuses 2147483648 without a minus sign, which the loop let pass.
    if (value > INT32_MAX) {
        throw std::invalid_argument("\"" + Log::Escaped(text) + "\" does not fit 32 bits");
    }
    return static_cast<int>(value);
}

std::vector<std::string_view> TextFields::Split(std::string_view text, char separator) {
    return SplitAt(text, separator);
}

std::vector<std::u16string_view> TextFields::Split(std::u16string_view text, char16_t separator) {
    return SplitAt(text, separator);
}
