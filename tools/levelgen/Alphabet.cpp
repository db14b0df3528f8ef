/*
 * Converts the tool's text between UTF-8 and UTF-16 through Utf, and checks words against the
 * letters of a language. InAlphabet takes its letters from Alphabet, which calls CheckLanguage
 * first, so an unknown code throws even when the word is empty.
 */
#include "Alphabet.h"

#include <stdexcept>

#include "platform/text/Utf.h"

namespace levelgen {

std::u16string U16(std::string_view utf8) {
    return Utf::ToUtf16(utf8);
}

std::string U8(std::u16string_view utf16) {
    return Utf::ToUtf8(utf16);
}

std::u16string Upper(std::u16string_view text, std::string_view lang) {
    return Utf::ToUpper(text, lang);
}

std::u16string Alphabet(std::string_view lang) {
    CheckLanguage(lang);
    if (lang == "tr") {
        return u"ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ";
    }
    // Only "en" gets here: CheckLanguage has thrown for any code but the two.
    return u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
}

bool InAlphabet(std::u16string_view word, std::string_view lang) {
    const std::u16string alphabet = Alphabet(lang);
    if (word.empty()) {
        return false;
    }
    for (char16_t c : word) {
        if (alphabet.find(c) == std::u16string::npos) {
            return false;
        }
    }
    return true;
}

void CheckLanguage(std::string_view lang) {
    if (lang != "tr" && lang != "en") {
        throw std::invalid_argument("unknown language code \"" + std::string(lang) + "\"");
    }
}

}  // namespace levelgen
