#include "app/scene/SettingsPopupBuilder.h"

#include <string>

#include "app/scene/SceneKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "popups/OnOffButton.h"
#include "popups/SettingsPopup.h"

namespace scene {

namespace {

// One row of the card: its caption on the left, at design height `y`.
void RowCaption(Engine& engine, SceneObject& root, const std::string& name, float y,
                const std::string& key) {
    // The caption's box runs from x 170 to 620, short of the switch, which begins at 685. Long
    // translations shrink from size 60 down to 30 to fit it.
    SceneObject& row = Node(engine, name, root.transform(), {395, y}, {450, 110});
    ui::Text& label = AddLocalizedLabel(engine, row, "Text", key, 60, Ink);
    label.SetAlignment(ui::TextAnchor::MiddleLeft);
    label.SetBestFit(true, 30);
}

// A thin line between two rows.
void Divider(Engine& engine, SceneObject& root, float y) {
    AddImage(Node(engine, "Divider", root.transform(), {540, y}, {680, 4}), "",
             Color::Hex(0xe0c8a4));
}

// The switch of `option` on the right of a row, named after its option.
void Switch(Engine& engine, SceneObject& root, const std::string& option, float y) {
    // No click handler is given here, because the OnOffButton that takes the click can only be
    // added once the button's object exists; it is attached as a listener below.
    ui::Button& button =
        AddButton(engine, root.transform(), option, {785, y}, {200, 100}, "switch_on", "", nullptr);
    // The off picture is stretched over the button's own on picture, so showing or hiding this one
    // child is enough to flip the switch.
    SceneObject& red = Stretched(engine, "Off", button.transform());
    AddImage(red, "switch_off");
    auto& onOff = button.gameObject().AddComponent<OnOffButton>();
    onOff.red = &red;
    onOff.option = option;
    button.onClick.AddListener(Call(Ref<OnOffButton>(onOff), &OnOffButton::OnClick));
}

}  // namespace

Prefab BuildSettingsPopupPrefab(bool notifications) {
    return Prefab{
        "SettingsPopup", true, true, [notifications](SceneObject& root) {
            Engine& engine = root.engine();
            // The panel spans y 420 to 1500 of the design; a row shorter without the
            // notifications (a push service's switch would answer nothing there), and the rows
            // as far down as the panel's top comes.
            constexpr float Row = 150;
            const float down = notifications ? 0 : Row / 2;
            PopupPanel(root, {820, notifications ? 1080 : 1080 - Row});
            auto& popup = root.AddComponent<SettingsPopup>();
            SceneObject& title =
                Node(engine, "Title", root.transform(), {540, 545 + down}, {600, 130});
            AddLocalizedLabel(engine, title, "Text", "settingsTitle", 84, Ink).SetBestFit(true, 42);
            AddCloseButton(engine, root, popup);
            float y = 700 + down;
            RowCaption(engine, root, "SoundRow", y, "settingsSound");
            Switch(engine, root, "EFFECT", y);
            Divider(engine, root, y + Row / 2);
            y += Row;
            RowCaption(engine, root, "MusicRow", y, "settingsMusic");
            Switch(engine, root, "MUSIC", y);
            Divider(engine, root, y + Row / 2);
            y += Row;
            if (notifications) {
                RowCaption(engine, root, "NotificationRow", y, "settingsNotifications");
                Switch(engine, root, "NOTIFICATION", y);
                Divider(engine, root, y + Row / 2);
                y += Row;
            }
            RowCaption(engine, root, "LanguageRow", y, "settingsLanguage");
            AddActionButton(engine, root, popup, "change", {755, y}, {260, 110}, "button_blue",
                            "settingsCurrentLanguage");
            constexpr Vector2 Small{330, 120};
            const float buttonsY = 1360 - down;
            AddActionButton(engine, root, popup, "share", {540 - 175, buttonsY}, Small,
                            "button_orange", "settingsShare");
            AddActionButton(engine, root, popup, "help", {540 + 175, buttonsY}, Small,
                            "button_green", "settingsHelp");
        }};
}

}  // namespace scene
