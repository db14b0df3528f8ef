/*
 * Opens one font from memory at the pixel sizes asked for, and measures, wraps and rasterizes
 * UTF-8 text with it. FontAt is the hub: measuring, line heights and rendering get their TTF_Font
 * there, and the sizes it keeps in open_ all read the bytes in data_. BreakLines wraps by the
 * widths MeasureLine reports, and RenderLines stacks the bitmaps RenderLine makes of such lines.
 * Without a font, measuring and drawing fall back to the same fixed width per code point, so
 * layout still works.
 */
#include "platform/render/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/render/FontSearch.h"
#include "platform/storage/FileIO.h"
#include "platform/system/Log.h"

namespace render {

namespace {

constexpr std::size_t MaxFontFileBytes = 64u << 20;
// FontAt clamps to this range, so a request for 600 px opens the font at 512.
constexpr int MinPx = 1;
constexpr int MaxPx = 512;

// Decodes one code point; invalid bytes read as U+FFFD one byte at a time.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits tell how many bytes follow, -1 marking a byte that cannot lead. For
    // C5 9F one follows: 0xC5 & 0x1F is 5, and (5 << 6) | 0x1F gives U+015F.
    const int extra = b0 < 0x80         ? 0
                      : (b0 >> 5) == 6  ? 1
                      : (b0 >> 4) == 14 ? 2
                      : (b0 >> 3) == 30 ? 3
                                        : -1;
    if (extra == 0) {
        ++i;
        return b0;
    }
    // A sequence cut short by the end of the text counts as invalid too, which keeps the loop
    // below from reading past it.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is skipped, so a valid character right after a broken sequence is
        // still decoded.
        if ((b >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Splits at code point boundaries.
std::vector<std::string> Codepoints(std::string_view s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t start = i;
        // Called only to advance i, which it does by at least one byte even on invalid input, so
        // the loop ends.
        NextCodepoint(s, i);
        out.emplace_back(s.substr(start, i - start));
    }
    return out;
}

}  // namespace

void FontCache::StartLooking() {
    FontSearch::Start();
}

FontCache& FontCache::Shared() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() {
    if (TTF_Init() != 0) {
        Log::Error(std::string("Text: cannot start SDL_ttf (") + TTF_GetError() +
                   "); text is drawn as boxes");
        return;
    }
    ttfReady_ = true;
    const std::filesystem::path file = FontSearch::Result();
    if (file.empty()) {
        Log::Error("Text: no font found that covers Turkish; text is drawn as boxes");
        return;
    }
    UseFontFile(file);
}

FontCache::~FontCache() {
    // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
    CloseAll();
    if (ttfReady_) {
        TTF_Quit();
    }
}

void FontCache::CloseAll() {
    for (auto& s : open_) {
        TTF_CloseFont(s.font);
    }
    open_.clear();
}

// Tries the new file on a local copy first; on failure it returns false with the current font and
// its open sizes untouched.
bool FontCache::UseFontFile(const std::filesystem::path& file) {
    std::optional<std::string> content =
        ttfReady_ ? FileIO::ReadAll(file, MaxFontFileBytes) : std::nullopt;
    std::string problem = !ttfReady_ ? "SDL_ttf is not running" : !content ? "cannot read it" : "";
    if (problem.empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(content->data(), static_cast<int>(content->size()));
        // The 1 hands rw over to SDL_ttf, which frees it even when opening fails.
        TTF_Font* probe = rw != nullptr ? TTF_OpenFontRW(rw, 1, 16) : nullptr;
        if (probe == nullptr) {
            problem = std::string("not a font SDL_ttf can open: ") + TTF_GetError();
        } else {
            TTF_CloseFont(probe);
        }
    }
    if (!problem.empty()) {
        Log::Error(
            "Text: cannot use the font " + file.string() + " (" + problem + "); " +
            (available() ? "keeping " + file_.string() : std::string("text is drawn as boxes")));
        return false;
    }
    // The open fonts read straight from data_, so they have to be closed before its bytes are
    // replaced.
    CloseAll();
    data_.assign(content->begin(), content->end());
    file_ = file;
    return true;
}

// Keeps open_ ordered by use, latest first. A returned font is good only until the next call,
// which may resize or close it. Returns nullptr when no font is loaded or the size cannot be
// opened.
TTF_Font* FontCache::FontAt(int px) {
    if (data_.empty()) {
        return nullptr;
    }
    px = std::clamp(px, MinPx, MaxPx);
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if (it->px == px) {
            open_.splice(open_.begin(), open_, it);
            return open_.front().font;
        }
    }
    // With the list full, the least recently used font is resized in place instead of opening
    // another. If that fails, a new one is opened below and the oldest closed.
    if (open_.size() >= MaxOpenSizes && TTF_SetFontSize(open_.back().font, px) == 0) {
        open_.splice(open_.begin(), open_, std::prev(open_.end()));
        open_.front().px = px;
        return open_.front().font;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), static_cast<int>(data_.size()));
    TTF_Font* font = rw != nullptr ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (font == nullptr) {
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    open_.push_front({px, font});
    if (open_.size() > MaxOpenSizes) {
        TTF_CloseFont(open_.back().font);
        open_.pop_back();
    }
    return font;
}

bool FontCache::HasGlyph(char32_t codepoint) {
    // Which glyphs a font has does not depend on size, so one fixed size serves; it still takes a
    // place in open_ like any other.
    TTF_Font* font = FontAt(32);
    return font != nullptr && TTF_GlyphIsProvided32(font, codepoint) != 0;
}

int FontCache::MeasureLine(std::string_view utf8, int px) {
    if (utf8.empty()) {
        return 0;
    }
    TTF_Font* font = FontAt(px);
    if (font == nullptr) {
        // The same advance as RenderLine's boxes, so wrapping fits what is drawn: three letters at
        // 20 px measure 3 * 12 = 36.
        return static_cast<int>(Codepoints(utf8).size()) * std::max(1, px * 6 / 10);
    }
    // SDL_ttf wants a terminated string, which a string_view does not promise.
    const std::string line(utf8);
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font, line.c_str(), &w, &h);
    return w;
}

int FontCache::LineHeight(int px) {
    TTF_Font* font = FontAt(px);
    return font != nullptr ? TTF_FontLineSkip(font) : std::max(1, px * 12 / 10);
}

// Each '\n' starts a new line, so empty text gives one empty line and "a\n" gives two lines. A
// maxWidth of 0 or less turns wrapping off.
std::vector<std::string> FontCache::BreakLines(std::string_view utf8, int px, int maxWidth) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = utf8.find('\n', start);
        std::string_view para = utf8.substr(start, nl == std::string_view::npos ? nl : nl - start);
        if (!para.empty() && para.back() == '\r') {
            para.remove_suffix(1);
        }
        if (maxWidth <= 0 || MeasureLine(para, px) <= maxWidth) {
            lines.emplace_back(para);
        } else {
            // Greedy by words; a word wider than the line is split between letters.
            std::string current;
            std::size_t i = 0;
            // With 6 px per letter and maxWidth 30, "ab cdefghi j" gives "ab", "cdefg" and "hi j":
            // the long word is cut after five letters, and its rest stays in current for the next
            // word to join.
            while (i < para.size()) {
                std::size_t end = para.find(' ', i);
                if (end == std::string_view::npos) {
                    end = para.size();
                }
                const std::string word(para.substr(i, end - i));
                const std::string candidate = current.empty() ? word : current + " " + word;
                if (MeasureLine(candidate, px) <= maxWidth) {
                    current = candidate;
                } else {
                    if (!current.empty()) {
                        lines.push_back(current);
                        current.clear();
                    }
                    if (MeasureLine(word, px) <= maxWidth) {
                        current = word;
                    } else {
                        for (const std::string& cp : Codepoints(word)) {
                            // The check for an empty current lets a single letter wider than
                            // maxWidth have a line of its own, with no empty line before it.
                            if (!current.empty() && MeasureLine(current + cp, px) > maxWidth) {
                                lines.push_back(current);
                                current.clear();
                            }
                            current += cp;
                        }
                    }
                }
                // Steps over the space; after the last word this passes the end and stops the
                // loop.
                i = end + 1;
            }
            lines.push_back(current);
        }
        if (nl == std::string_view::npos) {
            break;
        }
        start = nl + 1;
    }
    return lines;
}

std::shared_ptr<const Bitmap> FontCache::RenderLine(const std::string& line, int px) {
    TTF_Font* font = FontAt(px);
    if (line.empty()) {
        return nullptr;
    }
    if (font == nullptr) {
        // No font at all: one outlined box per letter keeps the text's place visible.
        const int adv = std::max(1, px * 6 / 10);
        const auto cps = Codepoints(line);
        auto bmp = std::make_shared<Bitmap>(adv * static_cast<int>(cps.size()), LineHeight(px));
        for (std::size_t k = 0; k < cps.size(); ++k) {
            if (cps[k] == " ") {
                continue;
            }
            const int x0 = static_cast<int>(k) * adv + 1;
            // Leaves a free column on both sides: at 20 px adv is 12, so the first box spans
            // columns 1 to 10 of 0 to 11.
            const int x1 = x0 + adv - 3;
            const int y0 = bmp->height() / 5;
            const int y1 = bmp->height() - bmp->height() / 5;
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    if (x == x0 || x == x1 || y == y0 || y == y1) {
                        bmp->SetPixel(x, y, Color::White());
                    }
                }
            }
        }
        return bmp;
    }
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (s == nullptr) {
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (argb == nullptr) {
        return nullptr;
    }
    // Every pixel is white and only alpha is filled in from the glyphs, so blending neighbouring
    // pixels brings in no dark fringe.
    auto bmp = std::make_shared<Bitmap>(argb->w, argb->h, Color{1, 1, 1, 0});
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Surface rows are pitch bytes apart, which may be more than width * 4, while the bitmap's
        // rows are packed.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          std::ptrdiff_t{y} * argb->pitch);
        std::uint8_t* out = bmp->data() + std::size_t{static_cast<std::size_t>(y)} * argb->w * 4;
        for (int x = 0; x < argb->w; ++x) {
            // In ARGB8888 alpha is the top eight bits of the 32-bit value, whatever the machine's
            // byte order.
            out[x * 4 + 3] = static_cast<std::uint8_t>(row[x] >> 24);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return bmp;
}

// An empty line has no bitmap but keeps its row; if no line has one, the result is nullptr.
// `align` runs from 0 (left) to 1 (right) and must stay in that range, or a line would be written
// outside its row.
std::shared_ptr<const Bitmap> FontCache::RenderLines(const std::vector<std::string>& lines, int px,
                                                     float align) {
    std::vector<std::shared_ptr<const Bitmap>> rendered;
    int width = 0;
    for (const std::string& line : lines) {
        rendered.push_back(RenderLine(line, px));
        if (rendered.back() != nullptr) {
            width = std::max(width, rendered.back()->width());
        }
    }
    const int lineHeight = LineHeight(px);
    const int height = lineHeight * static_cast<int>(lines.size());
    if (width == 0 || height == 0) {
        return nullptr;
    }
    auto out = std::make_shared<Bitmap>(width, height, Color{1, 1, 1, 0});
    for (std::size_t k = 0; k < rendered.size(); ++k) {
        const Bitmap* line = rendered[k].get();
        if (line == nullptr) {
            continue;
        }
        const int x0 = static_cast<int>(static_cast<float>(width - line->width()) * align + 0.5f);
        const int y0 = static_cast<int>(k) * lineHeight;
        for (int y = 0; y < line->height() && y0 + y < height; ++y) {
            const std::uint8_t* src =
                line->data() + std::size_t{static_cast<std::size_t>(y)} * line->width() * 4;
            std::uint8_t* dst =
                out->data() + (std::size_t{static_cast<std::size_t>(y0 + y)} * width + x0) * 4;
            for (int x = 0; x < line->width(); ++x) {
                // A line's bitmap can be taller than lineHeight and reach into the next row;
                // taking the larger alpha keeps both lines' strokes there.
                dst[x * 4 + 3] = std::max(dst[x * 4 + 3], src[x * 4 + 3]);
            }
        }
    }
    return out;
}

}  // namespace render
