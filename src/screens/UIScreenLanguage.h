#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "session/UIScreen.h"

class SceneObject;

// The language screen: the player picks a language with its LanguageButtons (the game
// switches to it at once) and confirms here, which stores the choice, loads that language's
// progress and goes on to the main screen. Reached from the settings, it also has a way back
// that keeps the language in play.
class UIScreenLanguage : public UIScreen {
public:
    // --- set by the scene ---
    // Shown only when a language is in play already.
    Ref<SceneObject> backButton;

    // The confirm button: loads the chosen language's categories and save file, stores the
    // choice under "LANG", refreshes the main and categories screens for it and shows main.
    void SelectLanguage();
    // The back button or key, when there is a language to go back to: the language in play
    // is restored and the main screen comes back as it was.
    void OnBackClicked() override;
    void OnShowing(const std::any& data) override;

private:
    std::string languageBefore_;
};
