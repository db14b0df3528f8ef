/*
 * Moves the game between screens and treats a screen's anchored x as its state: 0 is on display,
 * anything else is parked. Show brings the new screen in with ShowUIScreen and sends the current
 * one out with HideUIScreen, and both move through TransitionUIScreen. During a slide isAnimating_
 * holds off further Show calls, the back key and realignment, until the incoming screen's tween
 * ends and its callback clears the flag. Start has to initialize and park the screens before it
 * shows the first one.
 */
#include "screens/UIScreenController.h"

#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/storage/Settings.h"
#include "platform/system/Log.h"
#include "platform/ui/Canvas.h"
#include "screens/TopBarController.h"
#include "session/GameManager.h"
#include "session/Session.h"

namespace {

// Width of the camera's view in world units: world objects of a screen slide by it.
float WorldWidth() {
    return render::Camera::main().WorldWidth();
}

}  // namespace

UIScreen* UIScreenController::GetScreenInfo(const std::string& id) const {
    for (const Ref<UIScreen>& screen : uiScreens) {
        if (UIScreen* s = screen.get(); s != nullptr && s->id == id) {
            return s;
        }
    }
    Log::Error("[UIScreenController] No UIScreen exists with the id " + id);
    return nullptr;
}

void UIScreenController::Show(const std::string& id, bool fromLeft, bool animate, bool overlay,
                              TweenStyle style, Action onTweenFinished, std::any data) {
    // A dropped request is not queued, and its onTweenFinished is never called.
    if (isAnimating_) {
        return;
    }
    UIScreen* screen = GetScreenInfo(id);
    if (screen == nullptr) {
        return;
    }
    // currentUIScreen_ still names the leaving screen until HideUIScreen has been given it. An
    // overlay returns before that, so the screen beneath stays the current one and is the one the
    // next full Show slides out.
    ShowUIScreen(*screen, animate, fromLeft, style, std::move(onTweenFinished), data);
    if (overlay) {
        return;
    }
    HideUIScreen(currentUIScreen_.get(), animate, fromLeft, style, nullptr);
    currentUIScreen_ = screen;
}

void UIScreenController::ShowFromLeft(const std::string& id) {
    Show(id, true, true, false, TweenStyle::EaseOut);
}

void UIScreenController::ShowUIScreen(UIScreen& uiScreen, bool animate, bool fromLeft,
                                      TweenStyle style, Action onTweenFinished,
                                      const std::any& data) {
    uiScreen.OnShowing(data);
    // The bar shows the coming screen's buttons for the whole slide, not the leaving one's.
    if (TopBarController* bar = topBar.get(); bar != nullptr && animate) {
        bar->Set(uiScreen.id);
    }
    // With a width of 1080, a screen from the left starts at -1080 and ends at 0, while
    // HideUIScreen uses the opposite sign and sends the old one from 0 to 1080, so the two move
    // edge to edge.
    const float s = fromLeft ? -1.0f : 1.0f;
    const float width = uiScreen.RectT().rect().width;
    isAnimating_ = animate;
    Ref<UIScreen> shown(uiScreen);
    Action finished = [this, shown, callback = std::move(onTweenFinished)] {
        // Cleared before the callback runs, so that the callback can itself call Show without
        // being dropped.
        isAnimating_ = false;
        if (callback) {
            callback();
        }
        UIScreen* screen = shown.get();
        if (screen == nullptr) {
            return;
        }
        if (TopBarController* bar = topBar.get()) {
            bar->Set(screen->id);
        }
        screen->OnShowed();
    };
    // TransitionUIScreen runs the callback from the tween alone: without animation neither it nor
    // the caller's onTweenFinished is called.
    TransitionUIScreen(uiScreen, s * width, 0, s * WorldWidth(), 0, animate, style,
                       std::move(finished));
    if (!animate) {
        // Without a slide there is no end to wait for; the caller sets the top bar itself.
        uiScreen.OnShowed();
    }
}

void UIScreenController::HideUIScreen(UIScreen* uiScreen, bool animate, bool fromBack,
                                      TweenStyle style, Action onTweenFinished) {
    // There is no current screen yet on the first Show.
    if (uiScreen == nullptr) {
        return;
    }
    const float s = fromBack ? 1.0f : -1.0f;
    TransitionUIScreen(*uiScreen, 0, s * uiScreen->RectT().rect().width, 0, s * WorldWidth(),
                       animate, style, std::move(onTweenFinished));
}

void UIScreenController::TransitionUIScreen(UIScreen& uiScreen, float fromX, float toX,
                                            float worldFromX, float worldToX, bool animate,
                                            TweenStyle style, Action onTweenFinished) {
    RectTransform& rect = uiScreen.RectT();
    rect.SetAnchoredPosition({fromX, rect.anchoredPosition().y});
    if (animate) {
        Tween* tween =
            Tween::PositionX(rect, style, fromX, toX, animationSpeed, false, LoopType::None);
        tween->SetUseRectTransform(true);
        if (onTweenFinished) {
            tween->SetFinishCallback([callback = std::move(onTweenFinished)](
                                         SceneObject&, const Tween::Bundle&) { callback(); },
                                     {});
        }
    } else {
        rect.SetAnchoredPosition({toX, rect.anchoredPosition().y});
    }
    // World objects are not moved by the screen's rect, so they get their own slide in world
    // units. Their x is set outright rather than shifted, which puts them at world x 0 when the
    // screen is shown; y and z are kept. These tweens carry no callback, so the end of a slide is
    // reported once.
    for (const Ref<SceneObject>& ref : uiScreen.worldObjects) {
        SceneObject* object = ref.get();
        if (object == nullptr) {
            continue;
        }
        Transform& t = object->transform();
        Vector3 p = t.position();
        t.SetPosition({worldFromX, p.y, p.z});
        if (animate) {
            Tween::PositionX(t, style, worldFromX, worldToX, animationSpeed, false, LoopType::None);
        } else {
            p = t.position();
            t.SetPosition({worldToX, p.y, p.z});
        }
    }
}

void UIScreenController::Start() {
    if (ui::Canvas* canvas = mainCanvas.get()) {
        const Rect r = canvas->gameObject().rectTransform()->rect();
        // A 1080 by 2400 canvas gives 0.45 and takes the tall layout; 1080 by 1920 gives 0.5625
        // and does not. A canvas without height counts as 1 and is left alone.
        const float aspect = r.height > 0 ? r.width / r.height : 1.0f;
        if (aspect < 0.47f) {
            if (RectTransform* grid = wordGird.get()) {
                grid->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 540);
            }
            if (RectTransform* s = scroller.get()) {
                s->SetOffsetMax({s->offsetMax().x, -200});
            }
            if (TopBarController* bar = topBar.get()) {
                if (RectTransform* barRect = bar->gameObject().rectTransform()) {
                    barRect->SetAnchoredPosition({barRect->anchoredPosition().x, -60});
                }
            }
        }
    }

    for (const Ref<UIScreen>& ref : uiScreens) {
        UIScreen* screen = ref.get();
        if (screen == nullptr) {
            continue;
        }
        screen->Initialize();
        screen->gameObject().SetActive(true);
        // Parks the screen one width to the left without a slide. Show cannot do this later, as it
        // hides the current screen alone and there is none yet.
        HideUIScreen(screen, false, false, TweenStyle::EaseOut, nullptr);
    }

    GameManager* session = Session::Current();
    Settings& settings = engine().settings();
    if (!languageChosen && session != nullptr && settings.Unreadable() &&
        settings.GetString("LANG").empty()) {
        // A settings store that could not be read lost the choice, not the player: the
        // newest save file tells their language. Only without one is this a first start.
        if (const std::string lang = session->NewestSaveLanguage(); !lang.empty()) {
            Log::Warning("UIScreenController: the settings store cannot be read; playing " + lang +
                         ", the language of the newest save file");
            Language::SetLanguage(lang);
            Language::SaveLanguage();
        }
    }
    // This path returns without LanguageSet; the language screen calls it once the player
    // confirms.
    if (!languageChosen && session != nullptr && session->IsNew()) {
        if (TopBarController* bar = topBar.get()) {
            bar->Set(LanguageScreenId);
        }
        Show(LanguageScreenId, false, false, false, TweenStyle::EaseOut);
        return;
    }
    // The fallback has to be in place before LanguageSet, which sets the session up for the
    // language in play.
    if (engine().settings().GetString("LANG").empty()) {
        Language::SetLanguage("tr");
    }
    if (session != nullptr) {
        session->LanguageSet();
    }
    Show(MainScreenId, false, false, false, TweenStyle::EaseOut);
    if (TopBarController* bar = topBar.get()) {
        bar->Set(MainScreenId);
    }
}

void UIScreenController::Update() {
    // Mid-slide both screens stand away from their resting x: aligning would snap them out of the
    // slide, and the back key could not tell which one is shown.
    if (isAnimating_) {
        return;
    }
    AlignScreens();
    if (Input::GetKeyDown(Input::KeyCode::Escape)) {
        HandleBackKey();
    }
}

// Keeps parked screens out of view when the width changes. One parked at -1080 would reach 120
// units into a view that has grown to 1200, so it is moved to -1200; the sign of x keeps it on its
// side.
void UIScreenController::AlignScreens() {
    for (const Ref<UIScreen>& ref : uiScreens) {
        UIScreen* screen = ref.get();
        if (screen == nullptr) {
            continue;
        }
        RectTransform& rect = screen->RectT();
        const Vector2 p = rect.anchoredPosition();
        if (p.x == 0) {
            continue;
        }
        const float width = rect.rect().width;
        rect.SetAnchoredPosition({p.x < 0 ? -width : width, p.y});
    }
}

void UIScreenController::HandleBackKey() {
    GameManager* session = Session::Current();
    for (std::size_t i = 0; i < uiScreens.size(); ++i) {
        UIScreen* screen = uiScreens[i].get();
        if (screen == nullptr || screen->RectT().anchoredPosition().x != 0) {
            continue;
        }
        if (session != nullptr && session->HasPopup()) {
            session->ClosePopup();
            // The press is used up by the popup: as long as one screen stands at x 0, the
            // remaining passes find nothing to act on.
            continue;
        }
        // The main screen is known by its place in uiScreens, not by its id, so reordering the
        // list moves the quit to another screen.
        if (i == 0) {
            // Without a session there is no popup to ask with, so the game quits at once.
            if (askBeforeQuit && session != nullptr) {
                session->PlayEffect("Click");
                session->OpenPopup("Quit");
            } else {
                engine().Quit();
            }
        } else {
            screen->OnBackClicked();
        }
        return;
    }
}
