#pragma once

#include <string>
#include <string_view>

// The current language of the game. For now it only keeps the language code; the text
// tables, the language choice and the settings-store entry come with localization.
class Language {
public:
    // The current language code ("tr" until another one is set).
    static std::string GetLanguage();
    // Switches to `lang` when it is one of the game's languages ("tr", "en").
    static void SetLanguage(std::string_view lang);

private:
    static std::string& Current();
};
