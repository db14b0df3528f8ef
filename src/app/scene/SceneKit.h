#pragma once

// The kit the scene's builders share: the design size, the palette, and small helpers that
// make user-interface objects, buttons, labels and animation clips.
//
// How the scene is put together. Each part of the scene (a screen, the top bar, a popup
// template, a piece template, the gold panel, the session...) has one builder: a file
// pair in this folder named after the part, e.g. TopBarBuilder.h/.cpp, holding one function
// scene::BuildTopBar(...). A builder
//   - takes the engine, the transform to build under and only what it wires to (other
//     parts' components, callbacks, values), and builds its objects inactive or under an
//     inactive root, so that every component wakes with its fields filled in;
//   - returns the component (or a small XxxParts struct of the pieces) that other parts
//     wire to; a template builder returns a Prefab.
// GameScene::Build (src/app/GameScene.cpp) calls the builders in drawing order, wires their
// results to one another and wakes the roots at the end; a new part is one new builder
// file plus a line or two there (a popup is one line in the session's popup list):
//     // MarketPopupBuilder.h / .cpp
//     Prefab BuildMarketPopupPrefab();
//     // GameScene::Build
//     links.popups = {..., PopupInfo{"Market", scene::BuildMarketPopupPrefab(), nullptr}};
// A test that needs one part alone builds it through its builder, e.g. a canvas from
// BuildCanvas, then BuildGameScreen under it, then BuildSession linked to what it returned
// (tests/board/BoardTest.h); a test of the whole game builds it through GameScene::Build
// (tests/screens/SceneHarness.h).

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/sdk/IAdService.h"
#include "platform/ui/AnimationClip.h"
#include "platform/ui/Canvas.h"

class ConfigFile;
class Engine;
class SceneObject;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

namespace scene {

// The design the layout is measured in: 1080 x 1920, from the top-left corner, y down.
constexpr float DesignWidth = ui::Canvas::ReferenceWidth;
constexpr float DesignHeight = ui::Canvas::ReferenceHeight;

// The strip at the bottom of the screen that the ad banner takes: screens keep their
// buttons and boards above it.
constexpr float BannerMargin = IAdService::StandardBannerHeight + 10;

constexpr Color Ink = Color::Hex(0x3d2c1e);
constexpr Color Cream = Color::Hex(0xfff6e9);
constexpr Color Accent = Color::Hex(0xe0762b);

// A user-interface object centred on `centre`, a point of the 1080 x 1920 design measured
// from its top-left corner (y down), anchored to its parent's centre so that a taller or
// wider window keeps the layout in the middle.
SceneObject& Node(Engine& engine, const std::string& name, Transform& parent, Vector2 centre,
                  Vector2 size, bool active = true);

// A user-interface object whose centre sits `centre` from its parent's top-left corner (x
// right, y down), or from its top-right corner when `right` (x left): it keeps to that edge
// of a parent of any size.
SceneObject& TopNode(Engine& engine, const std::string& name, Transform& parent, Vector2 centre,
                     Vector2 size, bool right = false, bool active = true);

// A strip across its whole parent, `top` below the parent's top edge and `height` tall, kept
// `inset` from both sides.
SceneObject& Strip(Engine& engine, const std::string& name, Transform& parent, float top,
                   float height, float inset = 0, bool active = true);

// A user-interface object filling its parent.
SceneObject& Stretched(Engine& engine, const std::string& name, Transform& parent,
                       bool active = true);

ui::Image& AddImage(SceneObject& object, const std::string& sprite, Color color = Color::White(),
                    bool raycast = false);

ui::Text& AddLabel(Engine& engine, SceneObject& parent, const std::string& name,
                   const std::string& text, int fontSize, Color color);

// A label showing the text of `key` from the text tables, in the current language and again
// at every language change.
ui::Text& AddLocalizedLabel(Engine& engine, SceneObject& parent, const std::string& name,
                            const std::string& key, int fontSize, Color color);

// A short word in the player's language under an icon button (its centre `below` under the
// button's), so that the icon need not be guessed; a child "Label" of the button.
ui::Text& AddIconCaption(Engine& engine, ui::Button& button, const std::string& key, float below,
                         Vector2 size, int fontSize);

// A button whose object is named after what it does, with a picture and a caption.
ui::Button& AddButton(Engine& engine, Transform& parent, const std::string& name, Vector2 centre,
                      Vector2 size, const std::string& sprite, const std::string& caption,
                      std::function<void()> onClick, bool active = true);

// A call of `method` on `target` that does nothing once the target is gone.
template <class T>
std::function<void()> Call(const Ref<T>& target, void (T::*method)()) {
    return [target, method] {
        if (T* t = target.get()) {
            (t->*method)();
        }
    };
}

ui::AnimationClip Clip(std::string name, float length, bool loop,
                       std::vector<ui::AnimationClip::Curve> curves,
                       std::vector<ui::AnimationClip::Event> events = {});

// A popup's panel centred on the screen, with room for a title and a row of buttons.
void PopupPanel(SceneObject& root, Vector2 size);

// A button of a popup, named after the action it sends.
template <class P>
void AddPopupButton(Engine& engine, SceneObject& root, P& popup, const std::string& action,
                    Vector2 centre, const std::string& caption) {
    AddButton(engine, root.transform(), action, centre, {220, 130}, "button_orange", caption,
              [ref = Ref<P>(popup), action] {
                  if (P* p = ref.get()) {
                      p->OnClick(action);
                  }
              });
}

// The one close button of every popup: the red cross, CloseButtonSize square, inset in the
// top-right corner of the panel that PopupPanel made on `root`.
constexpr Vector2 CloseButtonSize{100, 100};
Vector2 CloseButtonCentre(const SceneObject& root);

// The popup's close button (above), named "close" and sending "close" to `popup`.
template <class P>
ui::Button& AddCloseButton(Engine& engine, SceneObject& root, P& popup) {
    return AddButton(engine, root.transform(), "close", CloseButtonCentre(root), CloseButtonSize,
                     "cross", "", [ref = Ref<P>(popup)] {
                         if (P* p = ref.get()) {
                             p->OnClick("close");
                         }
                     });
}

// A caption showing the text of `key` on `button`, drawn smaller when it is too wide for it:
// it keeps CaptionMargin of the button's width clear on either side.
constexpr float CaptionMargin = 0.12f;
ui::Text& AddCaption(Engine& engine, ui::Button& button, const std::string& key);

// A button of a popup, named after the action it sends, with the text of `key` as its
// caption (none when `key` is empty).
template <class P>
ui::Button& AddActionButton(Engine& engine, SceneObject& root, P& popup, const std::string& action,
                            Vector2 centre, Vector2 size, const std::string& sprite,
                            const std::string& key) {
    ui::Button& button = AddButton(engine, root.transform(), action, centre, size, sprite, "",
                                   [ref = Ref<P>(popup), action] {
                                       if (P* p = ref.get()) {
                                           p->OnClick(action);
                                       }
                                   });
    if (!key.empty()) {
        AddCaption(engine, button, key);
    }
    return button;
}

// Sets `field` from each layer of `config` that holds a usable `key`: a finite JSON number
// that fits the field (a whole one for an integer), 0 or more (above 0 when `aboveZero`).
// Anything else is refused with a warning and leaves the field as it was.
void ReadValue(const ConfigFile& config, const std::string& key, int& field, bool aboveZero);
void ReadValue(const ConfigFile& config, const std::string& key, float& field, bool aboveZero);

}  // namespace scene
