#pragma once

#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Bitmap.h"

struct _TTF_Font;

namespace render {

// The game's font, found through fontconfig as a sans-serif face that covers Turkish, opened
// with SDL_ttf at each pixel size in use. It measures, breaks and renders text; SDL_ttf keeps
// the rendered glyphs of each size, and labels keep their composed text. Without any usable
// font, text is measured by a fixed advance and drawn as outlined boxes.
class FontCache {
public:
    // The font of the running game.
    static FontCache& Shared();
    // Starts fontconfig's search for the font on another thread (it reads every
    // configuration file of the system), so that the first Shared() finds it done.
    static void StartLooking();

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Switches to the font in `file`. A missing or broken file logs one error and keeps
    // the font in use; returns whether the switch happened.
    bool UseFontFile(const std::filesystem::path& file);
    // The file of the font in use, empty when there is none.
    const std::filesystem::path& fontFile() const { return file_; }
    bool available() const { return !data_.empty(); }

    // True when the font has a real glyph (not the missing-glyph box) for `codepoint`.
    bool HasGlyph(char32_t codepoint);
    // Width of one line of UTF-8 text at `px` pixels, in pixels.
    int MeasureLine(std::string_view utf8, int px);
    // Distance between two baselines at `px`.
    int LineHeight(int px);
    // Splits text at '\n' and, when maxWidth > 0, between words (or inside a word that alone
    // is too wide) so that no line is wider than maxWidth pixels.
    std::vector<std::string> BreakLines(std::string_view utf8, int px, int maxWidth);
    // The lines in white, coverage in alpha, each placed by `align` (0 left, 0.5 centre,
    // 1 right) within the widest line. Null when there is nothing to draw.
    std::shared_ptr<const Bitmap> RenderLines(const std::vector<std::string>& lines, int px,
                                              float align);

    // Fonts kept open at once, each at one size; a size that none has takes the least
    // recently used one and sets it to that size. Each open font holds its own parsed face
    // and shaping tables, about 180 KB: text fitted to its box tries many sizes in turn.
    static constexpr std::size_t MaxOpenSizes = 4;

private:
    _TTF_Font* FontAt(int px);
    void CloseAll();
    std::shared_ptr<const Bitmap> RenderLine(const std::string& line, int px);

    std::filesystem::path file_;
    std::vector<unsigned char> data_;
    struct OpenSize {
        int px;
        _TTF_Font* font;
    };
    std::list<OpenSize> open_;  // most recently used first
    bool ttfReady_ = false;
};

}  // namespace render
