/*
 * Fills the category list from the session's data through an object pool and keeps it up to date.
 * A showing either builds the list or, when isSet says it stands, sets the existing entries up
 * again in place; then it lays them out and passes them the active category's id. Entries and
 * categories are paired by position, so a differing count leads to a new build.
 */
#include "screens/UIScreenCategories.h"

#include <vector>

#include "data/CategoryInfo.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "screens/CategoryListItem.h"
#include "screens/UIScreenController.h"
#include "session/GameManager.h"
#include "session/Session.h"

namespace {

// The entries in list order: the pool's copies that are in use.
std::vector<CategoryListItem*> Entries(const std::optional<ObjectPool>& pool) {
    std::vector<CategoryListItem*> entries;
    // The pool does not exist before Initialize; callers then get an empty list.
    if (!pool) {
        return entries;
    }
    for (SceneObject* object : pool->instantiatedObjects()) {
        if (object->activeSelf()) {
            if (CategoryListItem* entry = object->GetComponent<CategoryListItem>()) {
                entries.push_back(entry);
            }
        }
    }
    return entries;
}

}  // namespace

void UIScreenCategories::Initialize() {
    categoryItemObjectPool.emplace(categoryListItemPrefab, 0, *categoriesListContainer);
}

void UIScreenCategories::OnShowing(const std::any& data) {
    (void)data;
    if (!isSet) {
        Build();
    } else {
        Refresh();
    }
    LayoutEntries();
    GameManager* session = Session::Current();
    if (session != nullptr && session->ActiveCategory() != nullptr) {
        const int id = session->ActiveCategoryId();
        for (CategoryListItem* entry : Entries(categoryItemObjectPool)) {
            // Every entry visible in the hierarchy gets the id, not just the matching one.
            if (entry->gameObject().activeInHierarchy()) {
                entry->Select(id);
            }
        }
    }
}

void UIScreenCategories::Build() {
    // Set even when there is no session: the list then stays empty, and a later showing reaches
    // Refresh, which finds, say, 0 entries against 5 categories and builds after all.
    isSet = true;
    if (!categoryItemObjectPool) {
        Initialize();
    }
    categoryItemObjectPool->ReturnAndDestroyAllObjectsToPool();
    GameManager* session = Session::Current();
    RectTransform& container = *categoriesListContainer;
    const float w = RectT().rect().width;
    if (session != nullptr) {
        for (const CategoryInfo& category : session->CategoryInfos()) {
            SceneObject& object = categoryItemObjectPool->GetObject();
            if (CategoryListItem* entry = object.GetComponent<CategoryListItem>()) {
                entry->Setup(category, container, w);
            }
            // Entries counts active copies only; an inactive one would make Refresh see a wrong
            // count and build again.
            object.SetActive(true);
            object.rectTransform()->SetAnchoredPosition({0, 0});
        }
    }
    if (RectTransform* view = scrollRect.get()) {
        view->gameObject().SetActive(true);
    }
}

void UIScreenCategories::Refresh() {
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    const std::vector<CategoryInfo>& categories = session->CategoryInfos();
    const std::vector<CategoryListItem*> entries = Entries(categoryItemObjectPool);
    // Equal counts let entry i take category i; with 5 entries and 6 categories the sixth would
    // have no entry.
    if (entries.size() != categories.size()) {
        Build();
        return;
    }
    RectTransform& container = *categoriesListContainer;
    const float w = RectT().rect().width;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i]->Setup(categories[i], container, w);
    }
}

void UIScreenCategories::LayoutEntries() {
    if (RectTransform* container = categoriesListContainer.get()) {
        CategoryListItem::LayoutList(*container);
    }
}

void UIScreenCategories::OnBackClicked() {
    Session::PlayEffect("Click");
    if (UIScreenController::Exists()) {
        UIScreenController::Instance()->Show(UIScreenController::MainScreenId, true, true, false,
                                             TweenStyle::EaseOut);
    }
}
