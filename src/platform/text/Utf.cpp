#include "platform/text/Utf.h"

#include <stdexcept>

namespace {

constexpr char16_t kCapitalDottedI = u'\u0130';  // İ
constexpr char16_t kSmallDotlessI = u'\u0131';   // ı

bool IsContinuation(unsigned char byte) {
    // Continuation bytes have the form 10xxxxxx, so only the top two bits count.
    return (byte & 0xC0) == 0x80;
}

[[noreturn]] void ThrowInvalidUtf8(std::size_t offset, const char* what) {
    throw std::invalid_argument("invalid UTF-8 at byte offset " + std::to_string(offset) + ": " +
                                what);
}

// Letter pairs of Latin Extended-A: in these ranges the upper-case letter sits at an even
// (or odd) code point and its lower-case letter right after it.
bool PairedUpperAtEven(char16_t c) {
    // U+0130 and U+0131 are left out because they are no pair: each has its own rule in the
    // callers. U+0138 and U+0149 fall between the ranges and stay unchanged.
    return (c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) ||
           (c >= 0x014A && c <= 0x0177);
}

bool PairedUpperAtOdd(char16_t c) {
    // U+0178 is left out since its lower-case letter is U+00FF, not its neighbour.
    return (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
}

char16_t DefaultUpper(char16_t c) {
    if (c >= u'a' && c <= u'z') {
        return static_cast<char16_t>(c - 0x20);
    }
    // Nothing from here up to U+00DF changes, so the ranges below can start at U+00E0.
    if (c < 0x00E0) {
        return c;
    }
    if (c <= 0x00FE) {  // Latin-1 à … þ, but not ÷ (U+00F7); ß (U+00DF) is below the range
        return c == 0x00F7 ? c : static_cast<char16_t>(c - 0x20);
    }
    if (c == 0x00FF) {
        return 0x0178;  // ÿ → Ÿ
    }
    if (PairedUpperAtEven(c)) {
        // Clearing the low bit leaves an upper-case letter as it is and moves a lower-case one
        // back: U+0101 gives U+0100.
        return static_cast<char16_t>(c & ~1);
    }
    if (PairedUpperAtOdd(c)) {
        // Here the odd code point is the upper-case one, so U+013A gives U+0139 and U+0139 stays.
        return (c & 1) != 0 ? c : static_cast<char16_t>(c - 1);
    }
    if (c == kSmallDotlessI) {
        return u'I';
    }
    if (c == 0x017F) {
        return u'S';  // long s
    }
    // The final sigma is kept out because subtracting 0x20 would give U+03A2, which is no letter.
    if (c >= 0x03B1 && c <= 0x03CB && c != 0x03C2) {  // Greek α … ω, ϊ ϋ
        return static_cast<char16_t>(c - 0x20);
    }
    if (c == 0x03C2) {
        return 0x03A3;  // final sigma ς → Σ
    }
    if (c >= 0x03AC && c <= 0x03AF) {  // ά έ ή ί
        // The accented alpha lies 0x26 above its capital, the other three 0x25: U+03AD gives
        // U+0388.
        return c == 0x03AC ? char16_t{0x0386} : static_cast<char16_t>(c - 0x25);
    }
    if (c == 0x03CC) {
        return 0x038C;
    }
    if (c == 0x03CD || c == 0x03CE) {
        return static_cast<char16_t>(c - 0x3F);
    }
    if (c >= 0x0430 && c <= 0x044F) {  // Cyrillic а … я
        return static_cast<char16_t>(c - 0x20);
    }
    if (c >= 0x0450 && c <= 0x045F) {  // ѐ … џ
        return static_cast<char16_t>(c - 0x50);
    }
    return c;
}

char16_t DefaultLower(char16_t c) {
    if (c >= u'A' && c <= u'Z') {
        return static_cast<char16_t>(c + 0x20);
    }
    if (c < 0x00C0) {
        return c;
    }
    if (c <= 0x00DE) {  // Latin-1 À … Þ, but not × (U+00D7)
        return c == 0x00D7 ? c : static_cast<char16_t>(c + 0x20);
    }
    if (PairedUpperAtEven(c)) {
        // Setting the low bit is the reverse of the step in DefaultUpper: U+0100 gives U+0101, and
        // U+0101 stays.
        return static_cast<char16_t>(c | 1);
    }
    if (PairedUpperAtOdd(c)) {
        return (c & 1) != 0 ? static_cast<char16_t>(c + 1) : c;
    }
    if (c == kCapitalDottedI) {
        return u'i';
    }
    if (c == 0x0178) {
        return 0x00FF;  // Ÿ → ÿ
    }
    // U+03A2 is an unassigned gap between the capitals; shifting it would produce a final sigma.
    if (c >= 0x0391 && c <= 0x03AB && c != 0x03A2) {  // Greek Α … Ω, Ϊ Ϋ
        return static_cast<char16_t>(c + 0x20);
    }
    if (c == 0x0386) {
        return 0x03AC;
    }
    if (c >= 0x0388 && c <= 0x038A) {
        return static_cast<char16_t>(c + 0x25);
    }
    if (c == 0x038C) {
        return 0x03CC;
    }
    if (c == 0x038E || c == 0x038F) {
        return static_cast<char16_t>(c + 0x3F);
    }
    if (c >= 0x0410 && c <= 0x042F) {  // Cyrillic А … Я
        return static_cast<char16_t>(c + 0x20);
    }
    if (c >= 0x0400 && c <= 0x040F) {  // Ѐ … Џ
        return static_cast<char16_t>(c + 0x50);
    }
    return c;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
}

}  // namespace

std::u16string Utf::ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, and four bytes give two.
    out.reserve(utf8.size());
    const std::size_t size = utf8.size();
    std::size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t code = 0;
        // The smallest code point that needs this length; a lower result means that a shorter form
        // exists.
        char32_t minimum = 0;
        // 0xC0 and 0xC1 are not accepted as lead bytes, since they could only start overlong forms
        // of ASCII.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            minimum = 0x10000;
        } else if (IsContinuation(lead)) {
            ThrowInvalidUtf8(i, "unexpected continuation byte");
        } else {
            ThrowInvalidUtf8(i, "invalid lead byte");
        }
        // Must come before the loop, which reads up to length - 1 bytes past the lead. The
        // subtraction cannot wrap, as i is below size.
        if (size - i < length) {
            ThrowInvalidUtf8(i, "sequence cut off at the end");
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if (!IsContinuation(next)) {
                ThrowInvalidUtf8(i, "sequence cut off by a byte that is no continuation");
            }
            // Each continuation byte adds six bits: C4 B0 starts with 4 and becomes 4 * 64 + 0x30
            // = U+0130.
            code = (code << 6) | (next & 0x3F);
        }
        // For example, E0 80 80 decodes to 0, below the 0x800 that three bytes require.
        if (code < minimum) {
            ThrowInvalidUtf8(i, "overlong encoding");
        }
        if (code >= 0xD800 && code <= 0xDFFF) {
            ThrowInvalidUtf8(i, "encoded surrogate");
        }
        // Lead byte 0xF4 can still go past the limit: F4 90 80 80 decodes to 0x110000.
        if (code > 0x10FFFF) {
            ThrowInvalidUtf8(i, "code point above U+10FFFF");
        }
        // The 20 bits left after the subtraction are split into two halves of ten: U+1F600 leaves
        // 0xF600, which gives D83D and DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return out;
}

std::string Utf::ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 2);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t code = utf16[i];
        if (code >= 0xD800 && code <= 0xDBFF) {
            // The end of the text is tested first, so that the next unit is read only when there
            // is one.
            if (i + 1 >= utf16.size() || utf16[i + 1] < 0xDC00 || utf16[i + 1] > 0xDFFF) {
                throw std::invalid_argument("unpaired high surrogate at UTF-16 index " +
                                            std::to_string(i));
            }
            // Reverses the split in ToUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            // The extra step of i then passes over the low surrogate.
            code = 0x10000 + ((code - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            throw std::invalid_argument("unpaired low surrogate at UTF-16 index " +
                                        std::to_string(i));
        }
        AppendUtf8(out, code);
    }
    return out;
}

bool Utf::UsesTurkishCasing(std::string_view languageCode) {
    const std::size_t end = languageCode.find_first_of("-_");
    // Without a separator, end is npos and substr takes the whole code. "tr-TR" gives "tr", while
    // "tur" fails the length test below.
    const std::string_view primary = languageCode.substr(0, end);
    if (primary.size() != 2) {
        return false;
    }
    const char a = AsciiLower(primary[0]);
    const char b = AsciiLower(primary[1]);
    return (a == 't' && b == 'r') || (a == 'a' && b == 'z');
}

char16_t Utf::ToUpper(char16_t letter, std::string_view languageCode) {
    if (letter == u'i' && UsesTurkishCasing(languageCode)) {
        return kCapitalDottedI;
    }
    return DefaultUpper(letter);
}

char16_t Utf::ToLower(char16_t letter, std::string_view languageCode) {
    if (letter == u'I' && UsesTurkishCasing(languageCode)) {
        return kSmallDotlessI;
    }
    return DefaultLower(letter);
}

std::u16string Utf::ToUpper(std::u16string_view text, std::string_view languageCode) {
    // Worked out once for the whole text rather than for each letter.
    const bool turkish = UsesTurkishCasing(languageCode);
    std::u16string out(text);
    for (char16_t& letter : out) {
        letter = (turkish && letter == u'i') ? kCapitalDottedI : DefaultUpper(letter);
    }
    return out;
}

std::u16string Utf::ToLower(std::u16string_view text, std::string_view languageCode) {
    const bool turkish = UsesTurkishCasing(languageCode);
    std::u16string out(text);
    for (char16_t& letter : out) {
        letter = (turkish && letter == u'I') ? kSmallDotlessI : DefaultLower(letter);
    }
    return out;
}

// Picks the length by the size of the code point, then puts the high bits in the lead byte and six
// bits in each byte after it: U+20AC becomes E2 82 AC. Surrogates are not checked here; ToUtf8
// rejects unpaired ones and joins pairs before calling.
void Utf::AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}
