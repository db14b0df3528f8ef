/*
 * Describes the popup shown after a finished level as a prefab. From the top down it lays out the
 * titles, the praise, a middle row with the ring and the mascot, the reward and the continue
 * button. Some places are shared by alternatives: the words box stands where the ring is, and the
 * gift where the mascot is. The FinishPopup on the root is linked to both of each pair, and the
 * texts that depend on the result are created empty.
 */
#include "app/scene/FinishPopupBuilder.h"

#include <string>

#include "app/scene/MascotBuilder.h"
#include "app/scene/ProgressRingBuilder.h"
#include "app/scene/SceneKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Skeleton.h"
#include "platform/ui/Text.h"
#include "popups/FinishPopup.h"
#include "screens/ProgressRing.h"

namespace scene {

namespace {

// The reward: its title, and the bar with the coin and the amount.
void BuildReward(Engine& engine, SceneObject& root, FinishPopup& popup) {
    SceneObject& title = Node(engine, "GoldTitle", root.transform(), {540, 1075}, {500, 70});
    AddLocalizedLabel(engine, title, "Text", "finishReward", 50, Ink);
    popup.goldTitle = &title;

    SceneObject& bar = Node(engine, "GoldBar", root.transform(), {540, 1170}, {420, 116});
    AddImage(bar, "gold_bar");
    // Children are placed around 540, 960, so the coin lies 140 left of the bar's centre and 4
    // above it. In the 420 wide bar it covers 22 to 118 from the left, and the amount's box
    // follows from 120 to 380.
    SceneObject& coin = Node(engine, "Coin", bar.transform(), {540 - 140, 960 - 4}, {96, 96});
    AddImage(coin, "coin");
    SceneObject& value =
        Node(engine, "GoldValue", bar.transform(), {540 + 40, 960 - 4}, {260, 100});
    popup.goldValue = &AddLabel(engine, value, "Text", "", 70, Color::Hex(0xffd23f));
    popup.goldBar = &bar;
}

}  // namespace

Prefab BuildFinishPopupPrefab() {
    return Prefab{
        "FinishPopup", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            PopupPanel(root, {860, 1140});
            auto& popup = root.AddComponent<FinishPopup>();
            const Ref<FinishPopup> self(popup);
            // Works in two steps: send("continue") returns a listener that keeps its own copies of
            // the action and the Ref. The Ref is resolved at the press, so a press after the popup
            // has gone does nothing.
            auto send = [self](const std::string& action) {
                return [self, action] {
                    if (FinishPopup* p = self.get()) {
                        p->OnClick(action);
                    }
                };
            };

            SceneObject& section =
                Node(engine, "SectionTitle", root.transform(), {540, 490}, {700, 100});
            popup.sectionTitle = &AddLabel(engine, section, "Text", "", 72, Accent);
            popup.sectionTitle->SetBestFit(true, 32);
            SceneObject& level =
                Node(engine, "CategoryTitle", root.transform(), {540, 580}, {700, 80});
            popup.categoryTitle = &AddLabel(engine, level, "Text", "", 56, Ink);
            popup.categoryTitle->SetBestFit(true, 28);

            SceneObject& praise = Node(engine, "Praise", root.transform(), {540, 660}, {700, 80});
            popup.praise = &AddLabel(engine, praise, "Text", "", 60, Color::Hex(0x2e9e5b));
            popup.praise->SetBestFit(true, 30);

            ProgressRing& ring =
                BuildProgressRing(engine, root.transform(), {400, 870}, 300, false);
            popup.ring = &ring;
            // Needs the ring builder to have set upgrade already, as the pointer is followed
            // without a check.
            popup.upgradeIcon = &ring.upgrade->gameObject();
            // In the ring's place when there is no level to count: the board's words.
            SceneObject& words =
                Node(engine, "Words", root.transform(), {365, 870}, {350, 300}, false);
            // The box runs from 190 to 540 across, so it covers most of the ring's 250 to 550 and
            // stays clear of the mascot, which starts no further left than 615.
            AddImage(words, "panel");
            SceneObject& wordsTitle =
                Node(engine, "Title", words.transform(), {540, 850}, {310, 60});
            AddLocalizedLabel(engine, wordsTitle, "Text", "finishWordsFound", 42, Accent)
                .SetBestFit(true, 24);
            // Relative to the box's centre at 870 the list lies 40 lower, which puts it at 820 to
            // 1000 on the popup, below the title at 730 to 790.
            SceneObject& list = Node(engine, "List", words.transform(), {540, 1000}, {310, 180});
            popup.wordsText = &AddLabel(engine, list, "Text", "", 46, Ink);
            popup.wordsText->SetWrap(true);
            popup.wordsText->SetBestFit(true, 22);
            popup.wordsBox = &words;
            // A little smaller than life, so that its crest keeps below the praise and its
            // feet above the reward as it jumps.
            ui::Skeleton& mascot =
                BuildMascot(engine, root.transform(), "Character", {730, 895}, {230, 300});
            // The 300 high figure shrinks to 255 and stands between about 768 and 1022, with the
            // praise ending at 700 and the reward's title starting at 1040.
            mascot.transform().SetLocalScale({0.85f, 0.85f, 1});
            popup.character = &mascot.gameObject();
            SceneObject& gift = Node(engine, "Gift", root.transform(), {730, 870}, {230, 230});
            AddImage(gift, "gift");
            popup.gift = &gift;
            BuildReward(engine, root, popup);

            ui::Button& next = AddButton(engine, root.transform(), "continue", {540, 1385},
                                         {480, 150}, "button_green", "", send("continue"));
            // The button itself was given an empty caption, and this localized label is its only
            // text.
            AddLocalizedLabel(engine, next.gameObject(), "Caption", "finishContinue", 64,
                              Color::White());
            popup.button = &next.gameObject();
            AddCloseButton(engine, root, popup);
        }};
}

}  // namespace scene
