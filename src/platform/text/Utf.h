#pragma once

#include <string>
#include <string_view>

// The one conversion helper between UTF-8 text (files, UI, JSON) and the UTF-16 letters of
// the data model, and letter case with Turkish rules (design "Text and letters").
class Utf {
public:
    // Decodes UTF-8; code points above U+FFFF become surrogate pairs. Throws
    // std::invalid_argument naming the byte offset of the first invalid sequence (overlong
    // forms, encoded surrogates, values above U+10FFFF and cut-off sequences are invalid).
    static std::u16string ToUtf16(std::string_view utf8);
    // Encodes UTF-16 as UTF-8. Throws std::invalid_argument naming the index of an
    // unpaired surrogate.
    static std::string ToUtf8(std::u16string_view utf16);
    // Appends the UTF-8 form of one code point (at most U+10FFFF) to `out`.
    static void AppendUtf8(std::string& out, char32_t code);

    // Upper case of one letter. With a Turkish language code ("tr", also "tr-TR", "az")
    // i becomes U+0130 İ; everywhere ı (U+0131) becomes I. Covers ASCII, Latin-1,
    // Latin Extended-A, basic Greek and Cyrillic; other letters are returned unchanged.
    static char16_t ToUpper(char16_t letter, std::string_view languageCode);
    static std::u16string ToUpper(std::u16string_view text, std::string_view languageCode);
    // Lower case of one letter. With a Turkish language code I becomes ı (U+0131) and
    // İ (U+0130) becomes i; otherwise I becomes i and İ becomes i as well.
    static char16_t ToLower(char16_t letter, std::string_view languageCode);
    static std::u16string ToLower(std::u16string_view text, std::string_view languageCode);

    // True when the code's primary subtag is "tr" or "az", in any letter case.
    static bool UsesTurkishCasing(std::string_view languageCode);
};
