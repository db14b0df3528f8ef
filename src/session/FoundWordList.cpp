#include "session/FoundWordList.h"

#include "platform/storage/Settings.h"

std::string FoundWordList::Key(const std::string& languageCode) {
    return std::string(LegacyKey) + "_" + languageCode;
}

std::string FoundWordList::Read(const Settings& settings, const std::string& languageCode) {
    const std::string key = Key(languageCode);
    // A store written before the lists were kept apart has one list for both languages: it
    // stands for each language until that language has a list of its own.
    return settings.HasKey(key) ? settings.GetString(key) : settings.GetString(LegacyKey);
}

void FoundWordList::Add(Settings& settings, const std::string& languageCode,
                        const std::string& wordUtf8) {
    const std::string entry = "," + wordUtf8 + ",";
    const std::string stored = Read(settings, languageCode);
    const std::string key = Key(languageCode);
    if (stored.empty()) {
        settings.SetString(key, entry);
    } else if (stored.find(entry) == std::string::npos) {
        settings.SetString(key, stored + wordUtf8 + ",");
    } else if (!settings.HasKey(key)) {
        settings.SetString(key, stored);
    }
}
