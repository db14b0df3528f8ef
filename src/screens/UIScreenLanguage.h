#pragma once

#include "screens/UIScreen.h"

// The language screen: the player picks a language with its LanguageButtons (the game
// switches to it at once) and confirms here, which stores the choice, loads that language's
// progress and goes on to the main screen. It has no back action of its own.
class UIScreenLanguage : public UIScreen {
public:
    // The confirm button: loads the chosen language's categories and save file, stores the
    // choice under "LANG", refreshes the main and categories screens for it and shows main.
    void SelectLanguage();
};
