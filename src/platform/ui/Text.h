#pragma once

#include <memory>
#include <string>

#include "platform/render/Bitmap.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace ui {

// A text label: UTF-8 text at a font size in canvas units, coloured, aligned in its
// rectangle and, when wrapping, broken between words to fit its width. Text that does not
// fit runs over the rectangle rather than being cut.
class Text : public Graphic {
public:
    Text() { SetRaycastTarget(false); }

    const std::string& text() const { return text_; }
    void SetText(std::string text) { SetDrawn(text_, std::move(text)); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { SetDrawn(fontSize_, size); }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { SetDrawn(alignment_, a); }
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap) { SetDrawn(wrap_, wrap); }

    // With best fit, text that does not wrap and is wider than its rectangle is drawn
    // smaller, down to `minSize`, so that it fits.
    bool bestFit() const { return bestFit_; }
    void SetBestFit(bool on, int minSize) {
        SetDrawn(bestFit_, on);
        SetDrawn(minFontSize_, minSize);
    }
    // The size the text is drawn at, in canvas units: the font size, or with best fit the
    // largest size from the minimum up whose widest line fits the rectangle's width.
    int fittedFontSize() const;

    // The width the text takes unwrapped (its widest line), in canvas units.
    float preferredWidth() const;
    // The width it takes as drawn: its widest line at the fitted font size, canvas units.
    float fittedWidth() const;

    void Draw(DrawContext& ctx) override;

private:
    std::string text_;
    int fontSize_ = 40;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool wrap_ = false;
    bool bestFit_ = false;
    int minFontSize_ = 1;

    // The composed text of the last draw and what it was made from.
    struct Composed {
        std::string text;
        int px = 0;
        int wrapWidth = 0;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        std::shared_ptr<const render::Bitmap> bitmap;
    };
    Composed composed_;

    // The pixel size of the last best-fit draw and what it was found for.
    struct Fitted {
        std::string text;
        int px = 0;
        int width = 0;
        int minPx = 0;
        int fitted = 0;
    };
    Fitted fitted_;
};

}  // namespace ui
