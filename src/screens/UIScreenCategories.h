#pragma once

#include <any>
#include <optional>

#include "components/ObjectPool.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "session/UIScreen.h"

class RectTransform;

// The categories screen: every category of the language, top to bottom, each an entry
// that unfolds its levels. One entry is open at a time; the player's current category
// opens when the screen shows.
class UIScreenCategories : public UIScreen {
public:
    // --- set by the scene ---
    // Holds the entries; its anchored y scrolls the list.
    Ref<RectTransform> categoriesListContainer;
    // One entry; its root carries a CategoryListItem.
    Prefab categoryListItemPrefab;
    // The scroll view, shown once the list is built.
    Ref<RectTransform> scrollRect;

    // --- state ---
    // The list is built; cleared after a language change so that the next showing builds
    // it again for the new language.
    bool isSet = false;
    std::optional<ObjectPool> categoryItemObjectPool;

    // UIScreen
    void Initialize() override;
    void OnShowing(const std::any& data) override;
    void OnBackClicked() override;

    // Places the entries one below the other from the container's top.
    void LayoutEntries();

private:
    void Build();
    // Shows the progress made since the list was built.
    void Refresh();
};
