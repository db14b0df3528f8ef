/*
 * Builds the categories screen: a heading strip on top and, below it, a masked scroll view around
 * a list container. The list is left empty. The screen component receives the container, the view
 * and the entry prefab, which is what it needs to fill the list itself.
 */
#include "app/scene/CategoriesScreenBuilder.h"

#include "app/scene/CategoryListItemBuilder.h"
#include "app/scene/SceneKit.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/UIScreenCategories.h"
#include "screens/UIScreenController.h"

namespace scene {

namespace {

// Where the list starts, below the top bar and the title.
constexpr float ListTop = 320;

}  // namespace

UIScreenCategories& BuildCategoriesScreen(Engine& engine, Transform& parent) {
    SceneObject& object = Stretched(engine, "CategoriesScreen", parent, false);
    auto& screen = object.AddComponent<UIScreenCategories>();
    screen.id = UIScreenController::CategoriesScreenId;

    SceneObject& heading = Strip(engine, "Heading", object.transform(), 190, 120, 60);
    AddLocalizedLabel(engine, heading, "Title", "categoriesTitle", 80, Ink).SetBestFit(true, 40);

    // The view takes presses between the entries too, so that a drag anywhere scrolls.
    SceneObject& view = Stretched(engine, "ScrollView", object.transform(), false);
    // The view first fills the screen, then its top edge comes down by 320 and its bottom edge
    // goes up by BannerMargin.
    view.rectTransform()->SetOffsetMax({0, -ListTop});
    view.rectTransform()->SetOffsetMin({0, BannerMargin});
    AddImage(view, "", Color::Clear(), true);
    // Cuts the entries off at the view's edges while the mask's own graphic stays hidden.
    view.AddComponent<ui::Mask>().SetShowMaskGraphic(false);
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    // Starts at the top of the view with no height, as there are no entries yet.
    SceneObject& list = Strip(engine, "List", view.transform(), 0, 0);
    scroll.SetContent(list.rectTransform());

    screen.categoriesListContainer = list.rectTransform();
    screen.scrollRect = view.rectTransform();
    screen.categoryListItemPrefab = BuildCategoryListItemPrefab();
    return screen;
}

}  // namespace scene
