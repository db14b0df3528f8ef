#include "app/scene/SettingsPopupBuilder.h"

#include <string>

#include "app/scene/SceneKit.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "popups/OnOffButton.h"
#include "popups/SettingsPopup.h"

namespace scene {

namespace {

// One row of the card: its caption on the left, at design height `y`.
void RowCaption(Engine& engine, SceneObject& root, const std::string& name, float y,
                const std::string& key) {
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
    ui::Button& button =
        AddButton(engine, root.transform(), option, {785, y}, {200, 100}, "switch_on", "", nullptr);
    SceneObject& red = Stretched(engine, "Off", button.transform());
    AddImage(red, "switch_off");
    auto& onOff = button.gameObject().AddComponent<OnOffButton>();
    onOff.red = &red;
    onOff.option = option;
    button.onClick.AddListener(Call(Ref<OnOffButton>(onOff), &OnOffButton::OnClick));
}

}  // namespace

Prefab BuildSettingsPopupPrefab() {
    return Prefab{
        "SettingsPopup", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            // The panel spans y 420 to 1500 of the design.
            PopupPanel(root, {820, 1080});
            auto& popup = root.AddComponent<SettingsPopup>();
            SceneObject& title = Node(engine, "Title", root.transform(), {540, 545}, {600, 130});
            AddLocalizedLabel(engine, title, "Text", "settingsTitle", 84, Ink).SetBestFit(true, 42);
            AddCloseButton(engine, root, popup);
            RowCaption(engine, root, "SoundRow", 700, "settingsSound");
            Switch(engine, root, "EFFECT", 700);
            Divider(engine, root, 775);
            RowCaption(engine, root, "MusicRow", 850, "settingsMusic");
            Switch(engine, root, "MUSIC", 850);
            Divider(engine, root, 925);
            RowCaption(engine, root, "NotificationRow", 1000, "settingsNotifications");
            Switch(engine, root, "NOTIFICATION", 1000);
            Divider(engine, root, 1075);
            RowCaption(engine, root, "LanguageRow", 1150, "settingsLanguage");
            AddActionButton(engine, root, popup, "change", {755, 1150}, {260, 110}, "button_blue",
                            "settingsCurrentLanguage");
            constexpr Vector2 Small{330, 120};
            AddActionButton(engine, root, popup, "share", {540 - 175, 1360}, Small, "button_orange",
                            "settingsShare");
            AddActionButton(engine, root, popup, "help", {540 + 175, 1360}, Small, "button_green",
                            "settingsHelp");
        }};
}

}  // namespace scene
