/*
 * Places objects in the scene by design pixels and reads checked numbers from layered settings.
 * Node, TopNode, Strip and Stretched create an object and set its rectangle; AddImage, AddLabel
 * and the button functions add components on top of them. Design coordinates count y downwards
 * from the top while anchored positions count upwards, so the placing functions flip the sign.
 * ReadValue passes through ReadField, which leaves a field untouched unless a layer holds a usable
 * number.
 */
#include "app/scene/SceneKit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "localization/LanguageController.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/ConfigFile.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace scene {

namespace {

// Goes through the layers in order and lets each valid value overwrite the one before, so the last
// valid layer wins. A refused value does not undo an earlier one: with 3 in the first layer and -1
// in the second, the field ends as 3. If no layer has a valid value, the field keeps what the
// caller put in it.
template <class Field>
void ReadField(const ConfigFile& config, const std::string& key, Field& field, bool aboveZero) {
    constexpr bool whole = std::is_integral_v<Field>;
    const std::vector<ConfigFile::Layer>& layers = config.layers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const ConfigFile::Layer& layer = layers[i];
        const std::string where = layer.where + ": \"" + key + "\"";
        if (!layer.root.HasKey(key)) {
            // The data folder's file sets only what it changes; the assets' file sets all.
            if (i == 0) {
                Log::Warning(where + " is missing; the built-in value is used");
            }
            continue;
        }
        const JsonNode& node = layer.root[key];
        // Read before the type is known, but used only after IsNumber has passed. For an int field
        // 2.5 is refused as not whole and 3e9 as too large.
        const double number = node.AsDouble();
        // Out of the field's range the conversion would be undefined.
        if (!node.IsNumber() || !std::isfinite(number) ||
            number < static_cast<double>(std::numeric_limits<Field>::lowest()) ||
            number > static_cast<double>(std::numeric_limits<Field>::max()) ||
            (whole && number != std::floor(number))) {
            const std::string shown = node.IsString()        ? "\"" + node.Value() + "\""
                                      : node.Value().empty() ? std::string("a list or object")
                                                             : node.Value();
            Log::Warning(where + " = " + shown + " is refused: it must be " +
                         (whole ? "a whole number" : "a number") + " in range");
            continue;
        }
        // The sign is tested after the conversion, because a tiny number can become 0 in a float:
        // 1e-60 passes the range check and is then refused if the field must be above zero.
        const auto value = static_cast<Field>(number);
        if (value < 0 || (aboveZero && value == 0)) {
            Log::Warning(where + " = " + node.Value() + " is refused: it must be " +
                         (aboveZero ? "above 0" : "0 or more"));
            continue;
        }
        field = value;
    }
}

}  // namespace

// Takes the parent's centre for the design's centre, whatever the parent's size. A title at {540,
// 355} lands 0 across and 960 - 355 = 605 up from the middle. The size is absolute because both
// anchors are one point.
SceneObject& Node(Engine& engine, const std::string& name, Transform& parent, Vector2 centre,
                  Vector2 size, bool active) {
    SceneObject& object = *engine.CreateObject(name, &parent, true, active).get();
    RectTransform& rect = *object.rectTransform();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({centre.x - DesignWidth / 2, DesignHeight / 2 - centre.y});
    rect.SetSizeDelta(size);
    return object;
}

// Measures from a top corner of the parent instead of its centre, so the object stays at that
// corner on any screen shape. With `right`, x counts inwards from the right edge: {100, 80}
// becomes {-100, -80}.
SceneObject& TopNode(Engine& engine, const std::string& name, Transform& parent, Vector2 centre,
                     Vector2 size, bool right, bool active) {
    SceneObject& object = *engine.CreateObject(name, &parent, true, active).get();
    RectTransform& rect = *object.rectTransform();
    const float x = right ? 1.0f : 0.0f;
    rect.SetAnchors({x, 1}, {x, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({right ? -centre.x : centre.x, -centre.y});
    rect.SetSizeDelta(size);
    return object;
}

// The anchors span the parent's top edge, so the width follows the parent: the size delta of -2 *
// inset takes the inset off either side. The pivot is at the top, which makes `top` the distance
// to the strip's upper edge.
SceneObject& Strip(Engine& engine, const std::string& name, Transform& parent, float top,
                   float height, float inset, bool active) {
    SceneObject& object = *engine.CreateObject(name, &parent, true, active).get();
    RectTransform& rect = *object.rectTransform();
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, -top});
    rect.SetSizeDelta({-2 * inset, height});
    return object;
}

SceneObject& Stretched(Engine& engine, const std::string& name, Transform& parent, bool active) {
    SceneObject& object = *engine.CreateObject(name, &parent, true, active).get();
    object.rectTransform()->Stretch();
    return object;
}

ui::Image& AddImage(SceneObject& object, const std::string& sprite, Color color, bool raycast) {
    auto& image = object.AddComponent<ui::Image>();
    if (!sprite.empty()) {
        image.SetSprite(ui::Sprite(sprite));
    }
    image.SetColor(color);
    image.SetRaycastTarget(raycast);
    return image;
}

ui::Text& AddLabel(Engine& engine, SceneObject& parent, const std::string& name,
                   const std::string& text, int fontSize, Color color) {
    SceneObject& object = Stretched(engine, name, parent.transform());
    auto& label = object.AddComponent<ui::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    return label;
}

ui::Text& AddLocalizedLabel(Engine& engine, SceneObject& parent, const std::string& name,
                            const std::string& key, int fontSize, Color color) {
    // Starts empty; the text is the LanguageController's to supply from the key.
    ui::Text& label = AddLabel(engine, parent, name, "", fontSize, color);
    label.gameObject().AddComponent<LanguageController>().languageTag = key;
    return label;
}

ui::Text& AddIconCaption(Engine& engine, ui::Button& button, const std::string& key, float below,
                         Vector2 size, int fontSize) {
    SceneObject& box = Node(engine, "Label", button.transform(),
                            {DesignWidth / 2, DesignHeight / 2 + below}, size);
    ui::Text& label = AddLocalizedLabel(engine, box, "Text", key, fontSize, Ink);
    // The text may shrink to two thirds, 36 to 24 for example; the lower bound of 1 guards against
    // the integer division giving 0.
    label.SetBestFit(true, std::max(1, fontSize * 2 / 3));
    return label;
}

ui::Button& AddButton(Engine& engine, Transform& parent, const std::string& name, Vector2 centre,
                      Vector2 size, const std::string& sprite, const std::string& caption,
                      std::function<void()> onClick, bool active) {
    SceneObject& object = Node(engine, name, parent, centre, size, active);
    AddImage(object, sprite, Color::White(), true);
    auto& button = object.AddComponent<ui::Button>();
    // An empty std::function must not become a listener, as calling it would throw.
    if (onClick) {
        button.onClick.AddListener(std::move(onClick));
    }
    // A single blank is enough to get the "Caption" child, which callers use when the text is set
    // later. The font is 42 percent of the height, rounded down: 58 for a button 140 high.
    if (!caption.empty()) {
        AddLabel(engine, object, "Caption", caption, static_cast<int>(size.y * 0.42f),
                 Color::White());
    }
    return button;
}

ui::AnimationClip Clip(std::string name, float length, bool loop,
                       std::vector<ui::AnimationClip::Curve> curves,
                       std::vector<ui::AnimationClip::Event> events) {
    ui::AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.loop = loop;
    clip.curves = std::move(curves);
    clip.events = std::move(events);
    return clip;
}

// Has to run before CloseButtonCentre, which reads the size set here.
void PopupPanel(SceneObject& root, Vector2 size) {
    RectTransform& rect = *root.rectTransform();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta(size);
    // Presses on the panel between its buttons stay in the popup.
    AddImage(root, "panel", Color::White(), true);
}

Vector2 CloseButtonCentre(const SceneObject& root) {
    // As far in from the panel's right and top edges as the button is wide, less a third: the
    // cross sits on the panel's rim, clear of its rounded corner.
    constexpr float Inset = 70;
    const Vector2 panel = root.rectTransform()->sizeDelta();
    // For a panel of 940 by 1420 this gives x 540 + 470 - 70 = 940 and y 960 - 710 + 70 = 320.
    return {DesignWidth / 2 + panel.x / 2 - Inset, DesignHeight / 2 - panel.y / 2 + Inset};
}

// For buttons made with an empty caption: it creates the "Caption" child itself, whereas
// LocalizeCaption works on an existing one. A height of 110 gives font size 46, which may shrink
// to 23.
ui::Text& AddCaption(Engine& engine, ui::Button& button, const std::string& key) {
    const Vector2 size = button.gameObject().rectTransform()->sizeDelta();
    const int fontSize = static_cast<int>(size.y * 0.42f);
    ui::Text& label =
        AddLocalizedLabel(engine, button.gameObject(), "Caption", key, fontSize, Color::White());
    // A margin on either side, so that a long caption keeps clear of the button's rim.
    label.gameObject().rectTransform()->SetSizeDelta({-2 * CaptionMargin * size.x, 0});
    label.SetBestFit(true, std::max(1, fontSize / 2));
    return label;
}

// The template stays private to this file, so a setting of another number type needs its own
// overload here.
void ReadValue(const ConfigFile& config, const std::string& key, int& field, bool aboveZero) {
    ReadField(config, key, field, aboveZero);
}

void ReadValue(const ConfigFile& config, const std::string& key, float& field, bool aboveZero) {
    ReadField(config, key, field, aboveZero);
}

}  // namespace scene
