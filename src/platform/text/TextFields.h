#pragma once

#include <string_view>
#include <vector>

// The fields of a line of text: pieces between separators and decimal numbers.
class TextFields {
public:
    // A decimal 32-bit integer with optional white space around it and a leading sign.
    // Throws std::invalid_argument when the text is not one or does not fit.
    static int ParseInt(std::string_view text);

    // Cuts `text` at every `separator`; n separators give n + 1 pieces, empty ones kept.
    static std::vector<std::string_view> Split(std::string_view text, char separator);
    static std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator);
};
