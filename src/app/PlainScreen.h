#pragma once

#include <functional>

#include "screens/UIScreen.h"

// A screen whose only behaviour of its own is what the scene gives its back key: the
// categories and language screens until they get their own classes.
class PlainScreen : public UIScreen {
public:
    // Run when the back key is pressed while the screen is seen; may be empty.
    std::function<void()> onBack;

    void OnBackClicked() override {
        if (onBack) {
            onBack();
        }
    }
};
