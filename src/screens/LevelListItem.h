#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

struct CategoryInfo;
struct LevelInfo;
class SceneObject;
namespace ui {
class Image;
class Text;
}  // namespace ui

// One level line of a category entry on the categories screen: the level's number and
// name, a lock on levels not yet reached, a play mark on the level the player is at, and a
// press that plays the current level or replays one already done.
class LevelListItem : public Component {
public:
    // Current: the level the player is at, played as the continue button plays it.
    enum class Type { Normal = 0, Locked = 1, Completed = 2, Current = 3 };

    // --- set by the template ---
    Ref<ui::Text> levelText;
    // The level's number in its category, from 1, on a badge that greys out while locked.
    Ref<ui::Text> numberText;
    Ref<ui::Image> numberBadge;
    // Shown on locked levels, and the other on those that can be played.
    Ref<SceneObject> lockIcon;
    Ref<SceneObject> doneIcon;
    // Shown on the current level instead of either.
    Ref<SceneObject> playIcon;

    // --- state ---
    int levelIndex = 0;
    int categoryId = 0;
    Type type = Type::Normal;

    // Text colours of a playable and of a locked level.
    static constexpr Color NormalColor{0.17254902f, 0.23137255f, 0.34117648f, 1};
    static constexpr Color LockedColor{0.3764706f, 0.45882353f, 0.5647059f, 1};
    static constexpr const char* BadgeSprite = "badge";
    static constexpr const char* LockedBadgeSprite = "badge_locked";

    // Shows level `levelIndex` of `categoryInfo` as `type`; the line's object is named
    // "Level_<levelIndex>" so that scripts can reach it.
    void Setup(const CategoryInfo& categoryInfo, const LevelInfo& levelInfo, int levelIndex,
               Type type);
    // The line's button: starts the level unless it is locked (a replay gets no new eggs, the
    // current level gets them as from the continue button).
    void OnClick();
};
