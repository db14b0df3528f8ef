/*
 * Runs the bar shared by the screens: its buttons, its title, the gold balance and the coins that
 * fly to and from it. Set chooses the visible parts from a screen id, and the click handlers open
 * a screen, a popup or the share dialog. Incoming gold works through one shared counter: the coin
 * routine raises it by the whole amount, each landing coin lowers it by its share, and Update
 * shows the session's balance less that counter. Whatever is added to the counter has to come off
 * again, or the label stays too low.
 */
#include "screens/TopBarController.h"

#include <algorithm>

#include "components/SceneRefs.h"
#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/net/Share.h"
#include "platform/render/Camera.h"
#include "platform/system/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/GoldIcon.h"
#include "screens/UIScreenController.h"
#include "session/GameManager.h"
#include "session/PopupData.h"
#include "session/Session.h"

namespace {

// A bar button's tap: its sound, then the screen it leads to.
void ClickToScreen(const char* effect, const std::string& id, bool fromLeft) {
    Session::PlayEffect(effect);
    if (UIScreenController::Exists()) {
        UIScreenController::Instance()->Show(id, fromLeft, true, false, TweenStyle::EaseOut);
    }
}

}  // namespace

void TopBarController::Start() {
    const render::Camera& camera = render::Camera::main();
    // Screens with a width to height ratio below 0.5 get their own title width and font size: 1080
    // x 2340 gives 0.46 and qualifies, 1080 x 1920 gives 0.56 and does not. The height test guards
    // the division.
    if (camera.pixelHeight() > 0 &&
        static_cast<float>(camera.pixelWidth()) / static_cast<float>(camera.pixelHeight()) < 0.5f) {
        if (ui::Text* title = text.get()) {
            RectTransform& rect = title->rectTransform();
            rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 496);
            title->SetFontSize(60);
        }
    }
}

void TopBarController::Update() {
    if (Session::Current() != nullptr) {
        if (ui::Text* label = goldText.get()) {
            label->SetText(std::to_string(ShownGolds()));
        }
    }
}

int TopBarController::ShownGolds() const {
    const GameManager* session = Session::Current();
    if (session == nullptr) {
        return 0;
    }
    // With a balance of 120 and 30 in flight the label reads 90. The inner max keeps a negative
    // counter from raising the figure, the outer one keeps the figure from dropping below 0.
    return std::max(0, session->CurrentGolds() - std::max(0, *goldInFlight_));
}

void TopBarController::Set(const std::string& screenId) {
    const bool main = screenId == MainScreenId;
    const bool game = screenId == GameScreenId;
    SceneRefs::SetShown(categoryButton, main);
    SceneRefs::SetShown(settingsButton, main);
    SceneRefs::SetShown(shareButton, main);
    SceneRefs::SetShown(languageButton, main);
    SceneRefs::SetShown(pauseButton, game);
    if (ui::Text* title = text.get()) {
        title->gameObject().SetActive(game);
    }
    GameManager* session = Session::Current();
    SceneRefs::SetShown(weeklyButton,
                        game && session != nullptr && session->StartCategoryId() == -1);
    SceneRefs::SetShown(backButton, screenId == CategoriesScreenId);

    const bool language = screenId == LanguageScreenId;
    if (ui::CanvasGroup* g = group.get()) {
        g->SetAlpha(language ? 0.0f : 1.0f);
        // An invisible bar must not answer a tap on the language screen.
        g->SetInteractable(!language);
    }
    if (ui::Image* notch = notchImage.get()) {
        notch->SetColor(language ? Color::White() : Color{NotchGrey, NotchGrey, NotchGrey, 1});
    }
}

void TopBarController::SetText(const std::string& t) {
    if (ui::Text* title = text.get()) {
        title->SetText(t);
    }
}

void TopBarController::AddGoldAnimation(int value, Vector3 position) {
    if (Transform* target = gold.get()) {
        // The session's balance should already include `value` when the coins set off: the counter
        // holds that amount back until they land, and would otherwise make the label dip first.
        StartRoutine(GoldAnimationWait(value, position, target->position(), true));
    }
}

void TopBarController::RemoveGoldAnimation(int value) {
    Transform* from = gold.get();
    Transform* to = hint.get();
    if (from != nullptr && to != nullptr) {
        // Outgoing gold leaves the counter alone, so the label follows the session's balance at
        // once while the coins are still flying.
        StartRoutine(GoldAnimationWait(value, from->position(), to->position(), false));
    }
}

Transform& TopBarController::CoinParent() const {
    Transform* layer = coinLayer.get();
    return layer != nullptr ? *layer : transform();
}

Routine TopBarController::GoldAnimationWait(int value, Vector3 from, Vector3 to, bool incoming) {
    const int coins = std::min(value, 10);
    // Nothing has been added to the counter at this point, so leaving here needs no give-back.
    if (coins <= 0 || !goldIcon.build) {
        co_return;
    }
    // Incoming gold is shown as its coins land, each coin carrying an equal share (the last
    // one the rest). Shares of coins not yet made when the routine stops are given back by
    // the guard, so the shown balance always catches up.
    struct Unspent {
        std::shared_ptr<int> inFlight;
        int left;
        ~Unspent() { *inFlight -= left; }
    } unspent{goldInFlight_, incoming ? value : 0};
    *goldInFlight_ += unspent.left;
    for (int i = 0; i < coins; ++i) {
        // 25 gold make 10 coins: nine carry 25 / 10 = 2 each and the last takes the remaining 7.
        // Outgoing coins carry 0 and are only for show.
        const int share = !incoming ? 0 : i + 1 < coins ? value / coins : unspent.left;
        Ref<SceneObject> coin = engine().Instantiate(goldIcon, &CoinParent());
        coin->transform().SetPosition(from);
        coin->transform().SetLocalRotation(Quaternion{});
        if (GoldIcon* icon = coin->GetComponent<GoldIcon>()) {
            // The share passes from the guard to the coin, so exactly one of them gives it back.
            // GoldIcon also calls onLanded when it is destroyed in mid-flight, and the callback
            // holds the shared counter rather than the bar, so it still works after the bar is
            // gone.
            unspent.left -= share;
            icon->onLanded = [inFlight = goldInFlight_, share] { *inFlight -= share; };
            icon->Set(to);
        } else {
            Log::Error("TopBarController: the coin template has no GoldIcon");
        }
        // The pause makes the coins leave one after another instead of as a single stack.
        co_await WaitSeconds{0.01f};
    }
}

void TopBarController::OnCategoryClicked() {
    ClickToScreen("Click", CategoriesScreenId, false);
}

void TopBarController::OnLanguageClicked() {
    ClickToScreen("Click", LanguageScreenId, true);
}

void TopBarController::OnBackClicked() {
    ClickToScreen("Exit", MainScreenId, true);
}

void TopBarController::OnSettingsClicked() {
    Session::PlayEffect("Click");
    Session::OpenPopup("Settings");
}

void TopBarController::OnPauseClicked() {
    Session::PlayEffect("Click");
    Session::OpenPopup("Pause");
}

void TopBarController::OnGoldClicked() {
    Session::PlayEffect("Click");
    Session::OpenPopup("Market");
}

void TopBarController::OnWeeklyClicked() {
    Session::PlayEffect("Click");
    PopupData data;
    data.Set("title", Language::getText("weeklyWarning"));
    Session::OpenPopup("Warning", &data);
}

void TopBarController::OnShareClicked() {
    Session::PlayEffect("Click");
    GameManager* session = Session::Current();
    const IAnalytics* analytics = session != nullptr ? session->analytics.get() : nullptr;
    // Once referrals are initialised the button leads to the gift popup; without that, or without
    // a session, the plain share dialog opens.
    if (analytics != nullptr && analytics->ReferralInitialised()) {
        Session::OpenPopup("GiftPopup");
        return;
    }
    Share::Open(Language::getText("appName"), Language::getText("downloadApp"));
}
