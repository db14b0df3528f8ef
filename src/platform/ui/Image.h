#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace ui {

// A picture stretched over its rectangle, tinted by its colour. Without a sprite it is a
// flat rectangle of its colour. A sprite whose file declares a slice border keeps its edges
// unstretched (panels and buttons of any size). Filled images show only `fillAmount` of the
// picture: from the left, from the bottom, or as a clockwise sector from the top (a
// progress ring).
class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(Sprite sprite) { SetDrawn(sprite_, std::move(sprite)); }

    void SetFillMethod(FillMethod m) { SetDrawn(fillMethod_, m); }
    // The part shown, clamped to [0, 1].
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    void Draw(DrawContext& ctx) override;

private:
    void DrawSliced(DrawContext& ctx, const std::array<Vector3, 4>& c, Color color, float wPx,
                    float hPx);
    void DrawRadial(DrawContext& ctx, const std::shared_ptr<const render::Bitmap>& bmp,
                    const std::array<Vector3, 4>& c, Color color) const;

    Sprite sprite_;
    FillMethod fillMethod_ = FillMethod::None;
    float fillAmount_ = 1;
};

}  // namespace ui
