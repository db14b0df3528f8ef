#include "platform/render/FontSearch.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <future>
#include <iterator>
#include <string>

namespace render {

namespace {

// The letters the game cannot do without.
constexpr char32_t TurkishLetters[] = {U'ç', U'ğ', U'ı', U'İ', U'ö', U'ş',
                                       U'ü', U'Ç', U'Ğ', U'Ö', U'Ş', U'Ü'};

bool CoversTurkish(FcPattern* font) {
    FcCharSet* set = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &set) != FcResultMatch) {
        return false;
    }
    return std::all_of(std::begin(TurkishLetters), std::end(TurkishLetters),
                       [set](char32_t c) { return FcCharSetHasChar(set, c) != 0; });
}

// A bold sans-serif face that covers Turkish, as fontconfig ranks them.
std::filesystem::path FindTurkishFont() {
    // A configuration of our own, freed after the search, rather than fontconfig's
    // process-wide one that lives until exit.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return {};
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:bold:lang=tr"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(config, pattern, FcTrue, nullptr, &result);
    std::filesystem::path found;
    if (fonts != nullptr) {
        for (int i = 0; i < fonts->nfont && found.empty(); ++i) {
            FcPattern* rendered = FcFontRenderPrepare(config, pattern, fonts->fonts[i]);
            FcChar8* file = nullptr;
            if (rendered != nullptr && CoversTurkish(rendered) &&
                FcPatternGetString(rendered, FC_FILE, 0, &file) == FcResultMatch) {
                const std::string name(reinterpret_cast<const char*>(file));
                // SDL_ttf reads TrueType and OpenType outlines, not bitmap fonts.
                if (name.ends_with(".ttf") || name.ends_with(".otf") || name.ends_with(".TTF")) {
                    found = name;
                }
            }
            if (rendered != nullptr) {
                FcPatternDestroy(rendered);
            }
        }
        FcFontSetDestroy(fonts);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

// The search Start began, taken by the first Result.
std::future<std::filesystem::path>& Search() {
    static std::future<std::filesystem::path> search;
    return search;
}

}  // namespace

void FontSearch::Start() {
    if (!Search().valid()) {
        // fontconfig is safe from any thread; the search uses a configuration of its own.
        Search() = std::async(std::launch::async, &FindTurkishFont);
    }
}

std::filesystem::path FontSearch::Result() {
    return Search().valid() ? Search().get() : FindTurkishFont();
}

}  // namespace render
