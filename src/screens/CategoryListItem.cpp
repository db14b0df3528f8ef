/*
 * Runs one foldable category entry in the list of levels. Setup builds a row per level and sets
 * the entry open or closed at once; afterwards OnSelect tells every entry which category was
 * chosen, and Select only sets flags that Update turns into movement frame by frame. Each change
 * of height goes through SetOpenPart, which lays out the whole list again, since the entries below
 * must move along. When an entry has finished opening, Update scrolls the container until that
 * entry is at the top.
 */
#include "screens/CategoryListItem.h"

#include <cmath>
#include <string>

#include "components/SceneRefs.h"
#include "data/CategoryInfo.h"
#include "data/LevelInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/MascotRig.h"
#include "platform/ui/Skeleton.h"
#include "platform/ui/Text.h"
#include "screens/LevelListItem.h"
#include "screens/UIScreenController.h"
#include "session/GameManager.h"
#include "session/Session.h"

namespace {

float Height(const RectTransform& rect) {
    return rect.rect().height;
}

void SetHeight(RectTransform& rect, float h) {
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h);
}

}  // namespace

// Null without an active category or when the index lies outside its levels, as when it equals
// their number after the last one. The result points into the category's own list and must not
// outlive it.
const LevelInfo* CategoryListItem::ActiveLevelOf(GameManager& session) {
    const CategoryInfo* category = session.ActiveCategory();
    const int index = session.ActiveLevelIndex();
    if (category == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= category->levelInfos.size()) {
        return nullptr;
    }
    return &category->levelInfos[static_cast<std::size_t>(index)];
}

void CategoryListItem::Setup(const CategoryInfo& categoryInfo, RectTransform& container, float w) {
    categoriesListContainer = &container;
    RectTransform& self = *gameObject().rectTransform();
    self.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, w);

    for (const Ref<SceneObject>& item : items) {
        if (SceneObject* o = item.get()) {
            // Gone from sight at once; the engine frees it at the end of the frame.
            o->SetActive(false);
            Object::Destroy(o);
        }
    }
    items.clear();

    // Set up again, the entry keeps the height it had with nothing unfolded: its rectangle
    // now also holds the unfolded part.
    if (!setUp_) {
        // Measured on the first Setup only. SetOpenPart later adds this height to the unfolded
        // part, so measuring an open entry would make it grow with every Setup.
        currentHeight = Height(self);
    }
    categoryId = categoryInfo.id;
    gameObject().SetName("Category_" + std::to_string(categoryId));

    GameManager* session = Session::Current();
    const int activeId = session != nullptr ? session->ActiveCategoryId() : 0;
    const bool active = categoryId == activeId;
    const int n = static_cast<int>(categoryInfo.levelInfos.size());
    // The number of levels done: all of them in a category before the active one, none in a later
    // one, and in the active one the position of the current level, or all when no current level
    // is left.
    int d = 0;
    if (categoryId < activeId) {
        d = n;
    } else if (active) {
        const LevelInfo* level = session != nullptr ? ActiveLevelOf(*session) : nullptr;
        // Positions in the list: a level's own index runs ahead after a missing file.
        d = level != nullptr ? session->ActiveLevelIndex() : n;
    }

    if (ui::Text* label = title.get()) {
        label->SetText(categoryInfo.name);
    }
    if (RectTransform* fill = bar.get()) {
        // A category without levels has nothing done.
        const float done = n > 0 ? static_cast<float>(d) / static_cast<float>(n) : 0.0f;
        // The fill slides in from the left: with 5 of 20 levels done it stands at -0.75 of
        // BarWidth, and at 0 when all are done.
        fill->SetAnchoredPosition({done * BarWidth - BarWidth, 0});
    }

    // Counted anew on each Setup: three rows of height 80 give BaseOpenHeight plus 240. Update
    // unfolds the entry up to this height.
    openHeight = BaseOpenHeight;
    RectTransform* content = lineContent.get();
    SceneObject* lineObject = line.get();
    for (int i = 0; i < n; ++i) {
        if (content == nullptr) {
            break;
        }
        SceneObject& copy = *engine().Instantiate(linePrefab, content).get();
        if (LevelListItem* level = copy.GetComponent<LevelListItem>()) {
            // The level the player is at is theirs to play, as the continue button plays it.
            const LevelListItem::Type type = i < d              ? LevelListItem::Type::Normal
                                             : active && i == d ? LevelListItem::Type::Current
                                                                : LevelListItem::Type::Locked;
            level->Setup(categoryInfo, categoryInfo.levelInfos.at(static_cast<std::size_t>(i)), i,
                         type);
        }
        // Each copy takes the sibling index the line has at that moment, which keeps the rows in
        // order and the line after them.
        if (lineObject != nullptr && lineObject->parent() == &content->gameObject()) {
            copy.transform().SetSiblingIndex(lineObject->transform().GetSiblingIndex());
        }
        RectTransform& rect = *copy.rectTransform();
        // Rows hang downwards from the top, so row 3 of height 80 sits at -240.
        rect.SetAnchoredPosition({0, -(Height(rect) * static_cast<float>(i))});
        items.emplace_back(copy);
        openHeight += Height(rect);
    }

    RectTransform* mask = lineMask.get();
    // The active category starts unfolded without animation, and the container is moved by the
    // entry's negated y: an entry at -300 puts the container at 300, which brings it to the top.
    if (active) {
        if (mask != nullptr) {
            SetHeight(*mask, openHeight);
        }
        SetHeight(self, openHeight + currentHeight);
        SceneRefs::SetShown(lineContent, true);
        const Vector2 at = container.anchoredPosition();
        container.SetAnchoredPosition({at.x, -self.anchoredPosition().y});
    } else {
        // Closed at once: the entry takes its closed height before the list is first laid
        // out, and one the player opened earlier does not close over an empty space.
        SceneRefs::SetShown(lineContent, false);
        SetOpenPart(ClosedHeight);
        openning = false;
        closing = false;
    }
    SceneRefs::SetShown(closedLine, false);
    setUp_ = true;
    CheckLevels();
}

void CategoryListItem::CheckLevels() {
    GameManager* session = Session::Current();
    const int activeId = session != nullptr ? session->ActiveCategoryId() : 0;
    // Needs both the active category and a level left in it, so a finished category shows the
    // plain line instead of the button.
    const bool canContinue =
        session != nullptr && categoryId == activeId && ActiveLevelOf(*session) != nullptr;
    SceneRefs::SetShown(continueButton, canContinue);
    SceneRefs::SetShown(line, !canContinue);
    if (ui::Button* b = button.get()) {
        b->SetEnabled(canContinue);
    }
    for (const Ref<SceneObject>& object : continueActives) {
        SceneRefs::SetShown(object, canContinue);
    }

    // A category the player has not reached shows the gift; one reached or passed shows its
    // character, with an idle animation such as "Character_3_Idle" for id 3.
    if (activeId < categoryId) {
        SceneRefs::SetShown(gift, true);
        SceneRefs::SetShown(character, false);
        return;
    }
    SceneRefs::SetShown(gift, false);
    SceneRefs::SetShown(character, true);
    if (ui::Skeleton* skeleton = character.get()) {
        skeleton->SetSkeletonData(ui::MascotRig::ForCategory(categoryId));
        skeleton->SetAnimation(0, "Character_" + std::to_string(categoryId) + "_Idle", true);
    }
}

// The chosen entry shows its rows before the mask grows, while the others keep theirs until Update
// has closed them. Choosing an entry that is already open ends the opening on the next step and so
// just scrolls back to it. Any running scroll is dropped, as the heights are about to change.
void CategoryListItem::Select(int id) {
    if (id == categoryId) {
        SceneRefs::SetShown(lineContent, true);
        openning = true;
        closing = false;
    } else {
        openning = false;
        closing = true;
    }
    scrolling = false;
}

void CategoryListItem::OnClick() {
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    // The level started is the session's active one, whatever category this entry shows;
    // CheckLevels enables the button only on the active category's entry.
    const LevelInfo* level = ActiveLevelOf(*session);
    if (level == nullptr) {
        return;
    }
    bool started = false;
    try {
        started =
            session->StartLevel(session->ActiveCategoryId(), session->ActiveLevelIndex(), true);
    } catch (const std::exception& e) {
        // A level that cannot be loaded stays unplayed; the player stays on the list.
        Log::Error(std::string("CategoryListItem.OnClick Exception : ") + e.what());
        return;
    }
    if (started && UIScreenController::Exists()) {
        UIScreenController::Instance()->Show(UIScreenController::GameScreenId, false, true, false,
                                             TweenStyle::EaseOut);
    }
}

void CategoryListItem::OnSelect() {
    RectTransform* container = categoriesListContainer.get();
    if (container == nullptr) {
        return;
    }
    // This entry is among those told, so one call opens it and closes all the others.
    for (CategoryListItem* entry :
         container->gameObject().GetComponentsInChildren<CategoryListItem>()) {
        entry->Select(categoryId);
    }
}

void CategoryListItem::OnEnable() {
    // A copy wakes before its first Setup, when it shows no category yet.
    if (setUp_) {
        CheckLevels();
    }
}

// Stacks the visible entries from the top: heights 100, 300 and 100 give y 0, -100 and -400 and a
// container height of 500. Hidden children and those that are not entries take no space, and x is
// left alone.
void CategoryListItem::LayoutList(RectTransform& container) {
    float y = 0;
    const SceneObject& list = container.gameObject();
    for (std::size_t i = 0; i < list.childCount(); ++i) {
        const SceneObject& child = list.child(i);
        RectTransform* rect = child.rectTransform();
        if (!child.activeSelf() || rect == nullptr ||
            child.GetComponent<CategoryListItem>() == nullptr) {
            continue;
        }
        rect->SetAnchoredPosition({rect->anchoredPosition().x, -y});
        y += rect->rect().height;
    }
    container.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, y);
}

// `h` is the height of the unfolded part alone; the entry itself becomes that plus its closed
// height.
void CategoryListItem::SetOpenPart(float h) {
    if (RectTransform* mask = lineMask.get()) {
        SetHeight(*mask, h);
    }
    SetHeight(*gameObject().rectTransform(), h + currentHeight);
    if (RectTransform* container = categoriesListContainer.get()) {
        LayoutList(*container);
    }
}

bool CategoryListItem::OthersClosing() const {
    const RectTransform* container = categoriesListContainer.get();
    if (container == nullptr) {
        return false;
    }
    for (const CategoryListItem* entry :
         container->gameObject().GetComponentsInChildren<CategoryListItem>()) {
        if (entry != this && entry->closing) {
            return true;
        }
    }
    return false;
}

void CategoryListItem::Update() {
    // The distance covered this frame, shared by folding and scrolling: a speed of 600 over 0.02
    // seconds gives 12 units.
    const float step = engine().time().deltaTime * speed;
    RectTransform* mask = lineMask.get();
    if (openning && mask != nullptr) {
        float h = Height(*mask) + step;
        bool ended = false;
        // Capped so that a long frame cannot open the entry past its rows.
        if (h > openHeight) {
            h = openHeight;
            openning = false;
            ended = true;
        }
        SetOpenPart(h);
        // Scrolling waits for the full height, so the container has its final room for this entry.
        if (ended) {
            scrolling = true;
        }
    }
    if (closing && mask != nullptr) {
        float h = Height(*mask) - step;
        if (h <= ClosedHeight) {
            h = ClosedHeight;
            // The rows stay visible until the entry is fully closed; hiding them earlier would
            // fold an empty space.
            SceneRefs::SetShown(lineContent, false);
            closing = false;
        }
        SetOpenPart(h);
    }
    RectTransform* container = categoriesListContainer.get();
    if (scrolling && container != nullptr) {
        // Read anew each frame, because entries above that are closing shift this one through
        // LayoutList.
        const float target = -gameObject().rectTransform()->anchoredPosition().y;
        const Vector2 at = container->anchoredPosition();
        // Within one step the container snaps to the target; stepping on would carry it past and
        // make it swing back and forth. With a step of 12, a container at 95 and a target of 100
        // go straight to 100.
        if (std::abs(target - at.y) < step) {
            container->SetAnchoredPosition({at.x, target});
            // An entry above that is still closing moves the target on: follow it.
            scrolling = OthersClosing();
        } else {
            container->SetAnchoredPosition({at.x, at.y + (target > at.y ? step : -step)});
        }
    }
}
