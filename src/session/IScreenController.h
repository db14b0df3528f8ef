#pragma once

#include <string>

class UIScreen;

// What the popups and the game screen need of the screen controller: its screen ids, a
// move to another screen, and which screen stands now.
class IScreenController {
public:
    static constexpr const char* MainScreenId = "main";
    static constexpr const char* CategoriesScreenId = "categories";
    static constexpr const char* GameScreenId = "game";
    static constexpr const char* LanguageScreenId = "language";

    virtual ~IScreenController() = default;
    // Slides screen `id` in from the left, the current one out to the right.
    virtual void ShowFromLeft(const std::string& id) = 0;
    // The screen last shown without overlay, or nullptr before the first move.
    virtual UIScreen* CurrentUIScreen() const = 0;
    // A slide-in is running.
    virtual bool isAnimating() const = 0;
};
