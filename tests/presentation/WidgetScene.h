#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/render/Bitmap.h"

namespace ui {
class Animator;
class Button;
class Canvas;
class ScrollRect;
class Skeleton;
}  // namespace ui
class RectTransform;

// A canvas with one of every widget at known design places (design pixels from the
// top-left of the 1080 x 1920 canvas), for the drawing, input and window tests.
struct WidgetScene {
    static constexpr Color Background = {1.0f, 0.965f, 0.914f, 1};  // #FFF6E9
    static constexpr Color Red = {0.9f, 0.1f, 0.1f, 1};
    static constexpr Color Blue = {0.1f, 0.3f, 0.9f, 1};
    static constexpr Color Magenta = {0.85f, 0.1f, 0.75f, 1};

    Ref<SceneObject> root;
    ui::Canvas* canvas = nullptr;
    ui::Button* topButton = nullptr;     // "Top", over "Under"
    ui::Button* underButton = nullptr;   // "Under"
    ui::Button* lockedButton = nullptr;  // "Locked", not interactable
    ui::ScrollRect* scroll = nullptr;
    RectTransform* scrollContent = nullptr;
    ui::Animator* animator = nullptr;
    ui::Skeleton* skeleton = nullptr;
    int topClicks = 0;
    int underClicks = 0;
    int lockedClicks = 0;
    int groupClicks = 0;

    // Builds the scene in `engine` (with an EventSystem object).
    static WidgetScene Build(Engine& engine);
};

// A new object under `parent` covering the design rectangle (x, y from the parent's
// top-left, y down).
SceneObject& MakeRect(Engine& engine, const std::string& name, SceneObject& parent, float x,
                      float y, float w, float h);

// The pixel of `bitmap` at design point (x, y), for a canvas scaled to the bitmap's size.
Color PixelAtDesign(const render::Bitmap& bitmap, float x, float y);
// True when every channel of a and b differs by at most `tolerance`.
bool Near(Color a, Color b, float tolerance = 0.08f);
