#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

struct CategoryInfo;
struct LevelInfo;
class GameManager;
class RectTransform;
class SceneObject;
namespace ui {
class Button;
class Skeleton;
class Text;
}  // namespace ui

// One category entry of the categories screen: a header with the category's name, its
// progress bar and its mascot (or a gift while the category is still ahead), and below it
// the level lines, which unfold when the entry is opened. The open entry of the player's
// current category carries the continue button.
class CategoryListItem : public Component {
public:
    // --- set by the template ---
    Ref<ui::Text> title;
    Ref<SceneObject> continueButton;
    // The continue button's own button: enabled only while there is a level to continue.
    Ref<ui::Button> button;
    // Shown together with the continue button.
    std::vector<Ref<SceneObject>> continueActives;
    // One level line; its root carries a LevelListItem.
    Prefab linePrefab;
    // Parent of the level lines; hidden while the entry is closed.
    Ref<RectTransform> lineContent;
    // Its height is the part of the level lines that shows.
    Ref<RectTransform> lineMask;
    Ref<ui::Skeleton> character;
    Ref<SceneObject> gift;
    // The progress bar's fill, slid from -BarWidth (nothing done) to 0 (all done).
    Ref<RectTransform> bar;
    // Kept after the last level line; shown exactly when the continue button is not.
    Ref<SceneObject> line;
    Ref<SceneObject> closedLine;

    // --- state ---
    int categoryId = 0;
    // The level-line objects made by Setup.
    std::vector<Ref<SceneObject>> items;
    bool closing = false;
    bool openning = false;
    bool scrolling = false;
    Ref<RectTransform> categoriesListContainer;
    // The entry's height with nothing unfolded.
    float currentHeight = 0;
    // The unfolded part's full height.
    float openHeight = 0;
    // Rate of opening, closing and scrolling, layout units per second.
    float speed = 4000;

    // The travel of the progress bar's fill.
    static constexpr float BarWidth = 253;
    // The unfolded part's height without level lines.
    static constexpr float BaseOpenHeight = 120;
    // The unfolded part's height once closed.
    static constexpr float ClosedHeight = 142;

    // Shows `categoryInfo` at width `w`: name, progress, level lines (those from the
    // player's current level on locked), and, for the current category, opened with the
    // list scrolled to it. May run again on a set-up entry to show new progress.
    void Setup(const CategoryInfo& categoryInfo, RectTransform& container, float w);
    // Shows the continue button and the mascot or the gift as the player's progress says.
    void CheckLevels();
    // Opens this entry when `id` is its category, else closes it.
    void Select(int id);
    // The continue button: plays the player's current level.
    void OnClick();
    // The header: opens this entry and closes the others.
    void OnSelect();

    // Places the entries under `container` one below the other from its top, in sibling
    // order, and makes it as tall as they are.
    static void LayoutList(RectTransform& container);

    // The player's current level, or nullptr when every level of the current category is
    // done (asked without the session's error line, as that is an ordinary state here).
    static const LevelInfo* ActiveLevelOf(GameManager& session);

protected:
    void OnEnable() override;
    void Update() override;

private:
    // Sets the unfolded part's height and the entry's with it, and lays the list out anew.
    void SetOpenPart(float h);
    // Another entry of the list is still closing, which moves this one.
    bool OthersClosing() const;

    bool setUp_ = false;
};
