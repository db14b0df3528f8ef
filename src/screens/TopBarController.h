#pragma once

#include <memory>

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"
#include "session/IScreenController.h"
#include "session/ITopBar.h"

class SceneObject;
class Transform;
namespace ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace ui

// The bar across the top of every screen: the buttons of the current screen, the level
// title, the gold balance, and gold coins flying to and from the balance.
class TopBarController : public Component, public ITopBar {
public:
    static constexpr const char* MainScreenId = IScreenController::MainScreenId;
    static constexpr const char* CategoriesScreenId = IScreenController::CategoriesScreenId;
    static constexpr const char* GameScreenId = IScreenController::GameScreenId;
    static constexpr const char* LanguageScreenId = IScreenController::LanguageScreenId;

    // --- set by the scene ---
    Ref<SceneObject> categoryButton;
    Ref<SceneObject> settingsButton;
    Ref<SceneObject> shareButton;
    Ref<SceneObject> backButton;
    Ref<SceneObject> pauseButton;
    Ref<SceneObject> weeklyButton;
    Ref<SceneObject> languageButton;
    // The level title.
    Ref<ui::Text> text;
    // The balance.
    Ref<ui::Text> goldText;
    // One flying coin; its root carries a GoldIcon.
    Prefab goldIcon;
    // Where the flying coins are made, drawn over the popups (a purchase in the open market
    // flies its coins over it); none: under the bar itself.
    Ref<Transform> coinLayer;
    // Where the balance stands.
    Ref<Transform> gold;
    // Where the hint button stands.
    Ref<Transform> hint;
    Ref<ui::CanvasGroup> group;
    Ref<ui::Image> notchImage;

    // The parent of the flying coins: the coin layer, else the bar.
    Transform& CoinParent() const;

    // Shows the buttons that belong to screen `screenId`.
    void Set(const std::string& screenId);

    // ITopBar
    void SetText(const std::string& t) override;
    void AddGoldAnimation(int value, Vector3 position) override;
    void RemoveGoldAnimation(int value) override;

    // Button handlers.
    void OnCategoryClicked();
    void OnWeeklyClicked();
    void OnSettingsClicked();
    void OnLanguageClicked();
    void OnShareClicked();
    void OnBackClicked();
    void OnPauseClicked();
    void OnGoldClicked();

    // The grey of the notch behind the bar on every screen but the language screen.
    static constexpr float NotchGrey = 0.9254902f;

protected:
    void Start() override;
    void Update() override;

    // The balance as shown: gold on its way in is counted as its coins land.
    int ShownGolds() const;

private:
    Routine GoldAnimationWait(int value, Vector3 from, Vector3 to, bool incoming);

    // Gold already in the session's balance whose coins have not landed yet; shared with the
    // coins, which may outlive a routine.
    std::shared_ptr<int> goldInFlight_ = std::make_shared<int>(0);
};
