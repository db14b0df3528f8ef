/*
 * Lays out one level line: divider, number badge, name, three state icons and an invisible button
 * over them all. The line takes its width from its parent and has a fixed height, so parts are
 * placed from its left or right end. The item component receives the parts that vary by level and
 * handles the press, so it is added before the button that calls it.
 */
#include "app/scene/LevelListItemBuilder.h"

#include "app/scene/SceneKit.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/LevelListItem.h"

namespace scene {

namespace {

// Half of this, 55, is also the vertical centre of the badge and the icons, so they stay in the
// middle if the height changes.
constexpr float LineHeight = 110;
constexpr Color Divider = Color::Hex(0xeadcc6);

}  // namespace

Prefab BuildLevelListItemPrefab() {
    return Prefab{
        "LevelLine", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            RectTransform& rect = *root.rectTransform();
            // Across the entry, placed from the top of the lines by the entry's setup.
            rect.SetAnchors({0, 1}, {1, 1});
            rect.SetPivot({0.5f, 1});
            // With the anchors at both sides, a width of 0 means exactly the parent's width.
            rect.SetSizeDelta({0, LineHeight});
            Transform& t = root.transform();
            AddImage(Strip(engine, "Divider", t, 0, 3, 70), "", Divider);
            SceneObject& badge = TopNode(engine, "Badge", t, {130, LineHeight / 2}, {76, 76});
            ui::Image& badgeImage = AddImage(badge, LevelListItem::BadgeSprite);
            ui::Text& number = AddLabel(engine, badge, "Number", "", 38, Color::White());
            SceneObject& name = Stretched(engine, "Name", t);
            name.rectTransform()->SetOffsetMin({195, 0});
            name.rectTransform()->SetOffsetMax({-150, 0});
            auto& label = name.AddComponent<ui::Text>();
            label.SetFontSize(50);
            label.SetAlignment(ui::TextAnchor::MiddleLeft);
            label.SetBestFit(true, 28);
            // Lock, Done and Play share one spot at the right end, so two of them active together
            // would overlap. Lock and Play start inactive.
            SceneObject& lock =
                TopNode(engine, "Lock", t, {110, LineHeight / 2}, {54, 65}, true, false);
            AddImage(lock, "lock");
            SceneObject& done = TopNode(engine, "Done", t, {110, LineHeight / 2}, {58, 58}, true);
            AddImage(done, "check");
            SceneObject& play =
                TopNode(engine, "Play", t, {110, LineHeight / 2}, {64, 64}, true, false);
            AddLabel(engine, play, "Mark", "\u25B6", 48, Accent);

            auto& item = root.AddComponent<LevelListItem>();
            item.levelText = &label;
            item.numberText = &number;
            item.numberBadge = &badgeImage;
            item.lockIcon = &lock;
            item.doneIcon = &done;
            item.playIcon = &play;
            // Last, so that it takes the press anywhere on the line.
            SceneObject& press = Stretched(engine, "Level", t);
            // The clear image draws nothing but gives the button a surface to be pressed on.
            AddImage(press, "", Color::Clear(), true);
            press.AddComponent<ui::Button>().onClick.AddListener(
                Call(Ref<LevelListItem>(item), &LevelListItem::OnClick));
        }};
}

}  // namespace scene
