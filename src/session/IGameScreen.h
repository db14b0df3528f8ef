#pragma once

#include <string>

// What the session and the popups need of the game screen.
class IGameScreen {
public:
    virtual ~IGameScreen() = default;
    // Starts the level title overlay.
    virtual void ShowCategory(const std::string& name) = 0;
    // Refreshes the play reminder of the board in play.
    virtual void SetNotification() = 0;
    // Stops the tutorial hand.
    virtual void StopAnimate() = 0;
    // Cancels the message button's timer.
    virtual void ClearMessage() = 0;
    // The game screen is the one shown, not sliding in or out.
    virtual bool InPlay() const = 0;
    // The message popup's actions, as the game screen's buttons do them: a hint, a rewarded
    // video, the share sheet.
    virtual void OnHintClicked() = 0;
    virtual void OnVideoClicked() = 0;
    virtual void OnShareClicked() = 0;
};
