/*
 * Checks the conversion between UTF-8 and UTF-16 and the change of case, with Turkish as the
 * special case. Text goes through both directions and must come back unchanged, while malformed
 * input must throw std::invalid_argument with the place of the fault in its message. Case is
 * tested with word tables first, then by a sweep over a whole range of letters that holds the
 * string and single-letter forms to the same rules.
 */
#include "platform/text/Utf.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Turns the outcome into text that a table can compare. "no error" contains none of the expected
// messages, so input that is wrongly accepted fails; an exception of another type is not caught
// and fails the test too.
std::string ErrorOf(std::string_view utf8) {
    try {
        Utf::ToUtf16(utf8);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST(UtfTest, RoundTripsTurkishAndOtherText) {
    const struct {
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"KALEM", u"KALEM"},
        {"ŞEKER", u"ŞEKER"},
        {"çığ İĞNE ölü üzüm", u"çığ İĞNE ölü üzüm"},
        {"€ 日本", u"€ 日本"},
        {"😀", u"\xD83D\xDE00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf::ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf::ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
    // The length is given because the constructor would otherwise stop at the NUL and test only
    // "a".
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(Utf::ToUtf8(Utf::ToUtf16(withNul)), withNul);
}

TEST(UtfTest, LettersCountUtf16CodeUnits) {
    EXPECT_EQ(Utf::ToUtf16("ŞEKER").size(), 5u);
    // ı, ğ and ı take two bytes each, so these 5 units are 8 bytes in UTF-8.
    EXPECT_EQ(Utf::ToUtf16("ığdır").size(), 5u);
    EXPECT_EQ(std::string("ŞEKER").size(), 6u);  // while bytes differ
}

TEST(UtfTest, InvalidUtf8NamesTheByteOffset) {
    // The offset is that of the first byte of the bad sequence, counted in bytes: the cut-off one
    // after "ok" gives 2 and not 4, and the surrogate after Ş gives 2 because Ş takes two bytes.
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {"\x80", "byte offset 0: unexpected continuation byte"},
        {"ab\xFF", "byte offset 2: invalid lead byte"},
        {"\xC0\x80", "byte offset 0: invalid lead byte"},  // overlong NUL
        {"x\xE0\x80\xAF", "byte offset 1: overlong encoding"},
        {"ok\xE2\x82", "byte offset 2: sequence cut off at the end"},
        {"\xC5"
         "A",
         "byte offset 0: sequence cut off by a byte that is no continuation"},
        {"Ş\xED\xA0\x80", "byte offset 2: encoded surrogate"},
        {"\xF4\x90\x80\x80", "byte offset 0: code point above U+10FFFF"},
        {"\xF5\x80\x80\x80", "byte offset 0: invalid lead byte"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(ErrorOf(c.text).find(c.expected), std::string::npos)
            << ErrorOf(c.text) << " / expected " << c.expected;
    }
}

TEST(UtfTest, UnpairedSurrogatesDoNotEncode) {
    EXPECT_THROW(Utf::ToUtf8(u"\xD800"), std::invalid_argument);
    // The literal is in two parts because a hex escape takes in every hex digit that follows, and
    // c is one.
    EXPECT_THROW(Utf::ToUtf8(u"ab\xD800"
                             "c"),
                 std::invalid_argument);
    EXPECT_THROW(Utf::ToUtf8(u"\xDC00"), std::invalid_argument);
    try {
        Utf::ToUtf8(u"ab\xDC00");
        // Reached only if nothing was thrown. The index expected below counts UTF-16 units: a and
        // b are 0 and 1.
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("index 2"), std::string::npos) << e.what();
    }
}

TEST(UtfTest, TurkishUpperAndLowerCase) {
    const struct {
        std::u16string lower;
        std::u16string upper;
    } turkish[] = {
        {u"istanbul", u"İSTANBUL"}, {u"ılık", u"ILIK"},     {u"ışık", u"IŞIK"},
        {u"izmir", u"İZMİR"},       {u"çiğdem", u"ÇİĞDEM"}, {u"şeker", u"ŞEKER"},
        {u"gözlük", u"GÖZLÜK"},     {u"ığdır", u"IĞDIR"},   {u"kalem", u"KALEM"},
    };
    for (const auto& c : turkish) {
        EXPECT_EQ(Utf::ToUpper(c.lower, "tr"), c.upper) << Utf::ToUtf8(c.lower);
        EXPECT_EQ(Utf::ToLower(c.upper, "tr"), c.lower) << Utf::ToUtf8(c.upper);
        EXPECT_EQ(Utf::ToUpper(c.lower, "tr").size(), c.lower.size());
    }
    EXPECT_EQ(Utf::ToUpper(u'i', "tr"), u'İ');
    EXPECT_EQ(Utf::ToUpper(u'ı', "tr"), u'I');
    EXPECT_EQ(Utf::ToLower(u'I', "tr"), u'ı');
    EXPECT_EQ(Utf::ToLower(u'İ', "tr"), u'i');
}

TEST(UtfTest, OtherLanguagesUseTheDefaultRules) {
    EXPECT_EQ(Utf::ToUpper(u"istanbul", "en"), u"ISTANBUL");
    EXPECT_EQ(Utf::ToLower(u"ISTANBUL", "en"), u"istanbul");
    EXPECT_EQ(Utf::ToUpper(u"ışık", "en"), u"IŞIK");  // ı has only one upper case
    // So the default rules are not reversible here: ışık becomes IŞIK, and that becomes işik.
    EXPECT_EQ(Utf::ToLower(u"IŞIK", "en"), u"işik");
    EXPECT_EQ(Utf::ToLower(u"İ", "en"), u"i");
    // ß stays, since its upper case SS would be two letters and the mapping is one to one.
    EXPECT_EQ(Utf::ToUpper(u"straße café naïve", ""), u"STRAßE CAFÉ NAÏVE");
    EXPECT_EQ(Utf::ToUpper(u"ÿ", "en"), u"Ÿ");
    EXPECT_EQ(Utf::ToLower(u"ŸÀÞ", "en"), u"ÿàþ");
    EXPECT_EQ(Utf::ToUpper(u"łódź žluťoučký", "pl"), u"ŁÓDŹ ŽLUŤOUČKÝ");
    EXPECT_EQ(Utf::ToUpper(u"αβγ ς привет", "en"), u"ΑΒΓ Σ ПРИВЕТ");
    // × and ÷ lie 0x20 apart, like the upper and lower case letters around them, so a plain shift
    // would turn one into the other.
    EXPECT_EQ(Utf::ToUpper(u"12 ×÷ !?", "en"), u"12 ×÷ !?");
}

TEST(UtfTest, TurkishCasingFollowsThePrimaryLanguageSubtag) {
    for (const char* code : {"tr", "TR", "tr-TR", "tr_TR", "az"}) {
        EXPECT_TRUE(Utf::UsesTurkishCasing(code)) << code;
        EXPECT_EQ(Utf::ToUpper(u'i', code), u'İ') << code;
    }
    // "trk" only begins like "tr", and in "en-TR" the TR is the region, not the language.
    for (const char* code : {"en", "", "t", "trk", "en-TR", "de"}) {
        EXPECT_FALSE(Utf::UsesTurkishCasing(code)) << code;
        EXPECT_EQ(Utf::ToUpper(u'i', code), u'I') << code;
    }
}

TEST(UtfTest, CaseMappingOfLatinLettersIsConsistent) {
    // Covers U+0000 to U+017F: ASCII, Latin-1 and Latin Extended-A, which holds the Turkish
    // letters outside Latin-1.
    for (char16_t c = 0; c < 0x0180; ++c) {
        for (const char* code : {"tr", "en"}) {
            const char16_t upper = Utf::ToUpper(c, code);
            const char16_t lower = Utf::ToLower(c, code);
            // The string forms agree with the letter forms.
            EXPECT_EQ(Utf::ToUpper(std::u16string(1, c), code), std::u16string(1, upper));
            EXPECT_EQ(Utf::ToLower(std::u16string(1, c), code), std::u16string(1, lower));
            // Case mapping is idempotent.
            EXPECT_EQ(Utf::ToUpper(upper, code), upper) << int(c) << code;
            EXPECT_EQ(Utf::ToLower(lower, code), lower) << int(c) << code;
            // A letter that changes comes back, except where Unicode itself is one-way.
            const bool oneWay =
                c == u'ſ' || (std::string_view(code) == "en" && (c == u'ı' || c == u'İ'));
            // ſ goes up to S, which comes down as s; under "en", ı goes up to I, which comes down
            // as i.
            if (upper != c && !oneWay) {
                EXPECT_EQ(Utf::ToLower(upper, code), c) << int(c) << code;
            }
            if (lower != c && !oneWay) {
                EXPECT_EQ(Utf::ToUpper(lower, code), c) << int(c) << code;
            }
        }
    }
}
