#pragma once

#include <string>
#include <string_view>

// The tool's text helpers: the game's Utf conversions, and the alphabets of the two
// languages. Words and letters are UTF-16, files UTF-8 (design "Text and letters").
namespace levelgen {

std::u16string U16(std::string_view utf8);
std::string U8(std::u16string_view utf16);
// Upper case with the rules of `lang` (Turkish: i -> İ, ı -> I).
std::u16string Upper(std::u16string_view text, std::string_view lang);
// The upper-case letters a word of `lang` may use, in alphabet order.
std::u16string Alphabet(std::string_view lang);
// True when every letter of `word` is in the alphabet of `lang` and it is not empty.
bool InAlphabet(std::u16string_view word, std::string_view lang);
// "tr" and "en"; throws std::invalid_argument for any other code.
void CheckLanguage(std::string_view lang);

}  // namespace levelgen
