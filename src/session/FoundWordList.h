#pragma once

#include <string>

class Settings;

// Every word found in a language, each once, in the order first found, as the settings
// store keeps it for the dictionary: "," then each word followed by ",".
class FoundWordList {
public:
    // The list of a store from before the languages were kept apart.
    static constexpr const char* LegacyKey = "FoundWords";
    // The settings-store key of `languageCode`'s list.
    static std::string Key(const std::string& languageCode);
    // The list of `languageCode`.
    static std::string Read(const Settings& settings, const std::string& languageCode);
    // Adds `wordUtf8` to the list of `languageCode` unless it is there already.
    static void Add(Settings& settings, const std::string& languageCode,
                    const std::string& wordUtf8);
};
