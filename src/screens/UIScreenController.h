#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "components/SingletonComponent.h"
#include "components/Tween.h"
#include "platform/core/Ref.h"
#include "session/IScreenController.h"
#include "session/UIScreen.h"

class RectTransform;
class TopBarController;
namespace ui {
class Canvas;
}

// Finds the four screens by id, slides one in and the previous one out, routes the back key
// and picks the first screen at start-up. Exactly one screen stands at x 0; the others
// wait one screen width to the left or right.
class UIScreenController : public SingletonComponent<UIScreenController>, public IScreenController {
public:
    using Action = std::function<void()>;

    // --- set by the scene ---
    // Length of every slide, milliseconds.
    float animationSpeed = 300;
    // The main screen first: the back key quits the game there (see askBeforeQuit).
    std::vector<Ref<UIScreen>> uiScreens;
    Ref<TopBarController> topBar;
    // The word grid's area, shortened on tall screens.
    Ref<RectTransform> wordGird;
    // Resized on tall screens.
    Ref<RectTransform> scroller;
    Ref<ui::Canvas> mainCanvas;
    // The language was chosen before start-up (the command line's --lang), as it would have
    // been on the language screen: even a first start goes straight to the main screen.
    bool languageChosen = false;
    // The back key on the main screen asks first (the "Quit" popup) instead of quitting at
    // once: on the desktop it is the Escape key, which also closes popups, so one press too
    // many would end the game.
    bool askBeforeQuit = false;

    // Shows screen `id`: it slides in from the left or the right while the current one
    // slides out the other way. With overlay the current screen stays where it is. Dropped
    // while a slide runs.
    void Show(const std::string& id, bool fromLeft, bool animate, bool overlay = false,
              TweenStyle style = TweenStyle::EaseOut, Action onTweenFinished = nullptr,
              std::any data = {});
    void ShowFromLeft(const std::string& id) override;
    // The steps of Show.
    void ShowUIScreen(UIScreen& uiScreen, bool animate, bool fromLeft, TweenStyle style,
                      Action onTweenFinished, const std::any& data);
    void HideUIScreen(UIScreen* uiScreen, bool animate, bool fromBack, TweenStyle style,
                      Action onTweenFinished);
    void TransitionUIScreen(UIScreen& uiScreen, float fromX, float toX, float worldFromX,
                            float worldToX, bool animate, TweenStyle style, Action onTweenFinished);

    // The screen with that id, or nullptr with an error line.
    UIScreen* GetScreenInfo(const std::string& id) const;
    UIScreen* CurrentUIScreen() const override { return currentUIScreen_.get(); }
    TopBarController* TopBar() const { return topBar.get(); }
    bool isAnimating() const override { return isAnimating_; }

protected:
    void Start() override;
    void Update() override;

private:
    void AlignScreens();
    void HandleBackKey();

    Ref<UIScreen> currentUIScreen_;
    bool isAnimating_ = false;
};
