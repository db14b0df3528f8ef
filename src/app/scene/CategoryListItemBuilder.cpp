/*
 * Describes one entry of the category list as a prefab whose lambda builds the whole object tree
 * under a given root. The parts are layered in order: glow and card, head plate, title, progress
 * bar, the masked area for level lines, and last the two press targets. The CategoryListItem on
 * the root is created early so that the buttons can refer to it, and it is linked to the finished
 * parts at the end. From then on it changes the entry through those pointers.
 */
#include "app/scene/CategoryListItemBuilder.h"

#include "app/scene/LevelListItemBuilder.h"
#include "app/scene/SceneKit.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Skeleton.h"
#include "platform/ui/Text.h"
#include "screens/CategoryListItem.h"

namespace scene {

namespace {

// The entry's height with nothing unfolded. The unfolded part's first
// CategoryListItem::BaseOpenHeight lie under the header, so the header is as tall as both.
constexpr float EntryHeight = 100;
constexpr float HeaderHeight = EntryHeight + CategoryListItem::BaseOpenHeight;
constexpr Color Divider = Color::Hex(0xeadcc6);

}  // namespace

// The lambda captures nothing and takes the engine from the root it is given, so the prefab does
// not depend on the scene it was made in.
Prefab BuildCategoryListItemPrefab() {
    return Prefab{
        "CategoryEntry", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            RectTransform& rect = *root.rectTransform();
            rect.SetAnchors({0.5f, 1}, {0.5f, 1});
            // With the pivot on the top edge, a change of height moves only the bottom edge, so
            // the entry unfolds downwards.
            rect.SetPivot({0.5f, 1});
            rect.SetSizeDelta({DesignWidth, EntryHeight});
            Transform& t = root.transform();
            auto& item = root.AddComponent<CategoryListItem>();
            const Ref<CategoryListItem> ref(item);

            // The card, with a warm rim on the entry that can be continued.
            SceneObject& glow = Stretched(engine, "Glow", t);
            glow.rectTransform()->SetOffsetMin({30, 2});
            glow.rectTransform()->SetOffsetMax({-30, -2});
            AddImage(glow, "panel", Color::Hex(0xffc48a));
            SceneObject& card = Stretched(engine, "Card", t);
            // The card is inset 10 further than the glow on all four sides (40 against 30, 12
            // against 2), and that difference is the visible rim.
            card.rectTransform()->SetOffsetMin({40, 12});
            card.rectTransform()->SetOffsetMax({-40, -12});
            AddImage(card, "panel");

            // The mascot's head on a plate, or the gift of a category still ahead.
            SceneObject& plate = TopNode(engine, "Head", t, {160, 118}, {170, 170});
            AddImage(plate, "plate");
            SceneObject& frame = TopNode(engine, "Frame", plate.transform(), {85, 78}, {150, 144});
            frame.AddComponent<ui::Mask>();
            SceneObject& figure =
                TopNode(engine, "Character", frame.transform(), {75, 100}, {300, 420});
            // At 0.4 the 300 by 420 figure measures 120 by 168. Centred 100 below the frame's top
            // it reaches from 16 to 184, so the 144 high mask cuts off the lowest 40 and leaves
            // the upper part.
            figure.transform().SetLocalScale({0.4f, 0.4f, 1});
            auto& skeleton = figure.AddComponent<ui::Skeleton>();
            SceneObject& gift =
                TopNode(engine, "Gift", plate.transform(), {85, 82}, {124, 124}, false, false);
            AddImage(gift, "gift");

            SceneObject& titleObject = Stretched(engine, "Title", t);
            RectTransform& titleRect = *titleObject.rectTransform();
            titleRect.SetAnchors({0, 1}, {1, 1});
            // Measured from the entry's top edge: the title box runs from 40 to 130 below it,
            // starts 275 from the left and stops 80 short of the right.
            titleRect.SetOffsetMin({275, -130});
            titleRect.SetOffsetMax({-80, -40});
            auto& title = titleObject.AddComponent<ui::Text>();
            title.SetFontSize(60);
            title.SetColor(Ink);
            title.SetAlignment(ui::TextAnchor::MiddleLeft);
            title.SetBestFit(true, 30);

            // The bar: a fill sliding in a clipped track, under a rim that rounds its ends.
            constexpr float BarScale = 2;
            // The node is placed by its centre and scaled about it, so half the scaled width is
            // added to keep the left edge at 275, in line with the title. A BarWidth of 200 would
            // give a centre of 475 and a bar from 275 to 675.
            SceneObject& track = TopNode(engine, "Progress", t,
                                         {275 + CategoryListItem::BarWidth * BarScale / 2, 165},
                                         {CategoryListItem::BarWidth, 24});
            track.transform().SetLocalScale({BarScale, BarScale, 1});
            AddImage(track, "bar_track");
            track.AddComponent<ui::Mask>();
            SceneObject& fill = Stretched(engine, "Fill", track.transform());
            AddImage(fill, "bar_fill");
            AddImage(Stretched(engine, "Rim", track.transform()), "bar_frame");

            // Begins at the entry's nominal bottom and is ClosedHeight tall at first. The item
            // gets this rect as lineMask, and whatever lies outside it is clipped.
            SceneObject& mask =
                Strip(engine, "LineMask", t, EntryHeight, CategoryListItem::ClosedHeight);
            mask.AddComponent<ui::Mask>();
            SceneObject& content = Stretched(engine, "LineContent", mask.transform(), false);
            // The mask starts at EntryHeight, so this inset puts the top of the lines at
            // EntryHeight + BaseOpenHeight, exactly where the header ends. Change one of the two
            // and the other has to follow.
            content.rectTransform()->SetOffsetMax({0, -CategoryListItem::BaseOpenHeight});
            SceneObject& line = Strip(engine, "Line", content.transform(), 0, 3, 70);
            AddImage(line, "", Divider);
            SceneObject& closedLine = Strip(engine, "ClosedLine", t, 0, 3, 70, false);
            AddImage(closedLine, "", Divider);

            SceneObject& select = Strip(engine, "Select", t, 0, HeaderHeight);
            // The image is invisible but takes the pointer, which gives the button its pressable
            // area over the full header.
            AddImage(select, "", Color::Clear(), true);
            select.AddComponent<ui::Button>().onClick.AddListener(
                Call(ref, &CategoryListItem::OnSelect));
            // Over the header's press.
            SceneObject& continueObject =
                TopNode(engine, "Continue", t, {80 + 125, 165}, {250, 100}, true, false);
            // Created after Select so that it lies above it. Its centre, 80 + 125, is a margin of
            // 80 plus half the button's width of 250.
            AddImage(continueObject, "button_green", Color::White(), true);
            auto& continueButton = continueObject.AddComponent<ui::Button>();
            continueButton.onClick.AddListener(Call(ref, &CategoryListItem::OnClick));
            ui::Text& caption = AddLocalizedLabel(engine, continueObject, "Caption",
                                                  "categoriesContinue", 44, Color::White());
            caption.SetBestFit(true, 24);
            // The insets are a share of the button's width, so the 250 here must match the size
            // given to the button above.
            caption.rectTransform().SetOffsetMin({CaptionMargin * 250, 0});
            caption.rectTransform().SetOffsetMax({-CaptionMargin * 250, 0});

            item.title = &title;
            item.continueButton = &continueObject;
            item.button = &continueButton;
            item.continueActives = {&glow};
            // A prefab inside a prefab: the level lines are not built here, the item only receives
            // their template.
            item.linePrefab = BuildLevelListItemPrefab();
            item.lineContent = content.rectTransform();
            item.lineMask = mask.rectTransform();
            item.character = &skeleton;
            item.gift = &gift;
            item.bar = fill.rectTransform();
            item.line = &line;
            item.closedLine = &closedLine;
        }};
}

}  // namespace scene
