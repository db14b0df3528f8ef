#pragma once

#include "app/scene/SceneKit.h"
#include "components/Toast.h"

class Engine;
class Transform;

namespace scene {

// The toast's box: the plate grows inside it with its message, the text shrinks to fit it.
constexpr float ToastWidth = 1000;
constexpr float ToastHeight = 110;
// Its bottom edge above the bottom of the screen while shown, and below that while hidden:
// clear of the ad banner, and behind it while it comes and goes.
constexpr float ToastShownY = BannerMargin + 36;
constexpr float ToastHiddenY = BannerMargin - 40;
// Seconds the toast takes to rise and fade in, and to sink and fade out.
constexpr float ToastShowAnimation = 0.35f;
constexpr float ToastHideAnimation = 0.5f;
static_assert(ToastHideAnimation <= Toast::HideSeconds);

// The toast: short messages above the bottom edge, one after another. The desktop share
// tells the player through it what it did.
Toast& BuildToast(Engine& engine, Transform& parent);

}  // namespace scene
