/*
 * Counts completions per language in the settings and, once the free ones are used up, decides by
 * the category's end and the time since the last interstitial.
 */
#include "session/InterstitialPacing.h"

#include "components/CUtils.h"
#include "platform/storage/Settings.h"

std::string InterstitialPacing::CountKey(const std::string& language) {
    return "AD_COMPLETIONS_" + language;
}

bool InterstitialPacing::Complete(Settings& settings, const std::string& language,
                                  bool endsCategory) {
    const std::string key = CountKey(language);
    const int before = settings.GetInt(key, 0);
    // With 9 stored, the tenth completion stores 10 and still answers false.
    if (before < FreeCompletions) {
        settings.SetInt(key, before + 1);
        return false;
    }
    return !endsCategory && CUtils::IsActionAvailable(Action, MinSeconds, true);
}

void InterstitialPacing::Shown() {
    CUtils::SetActionTime(Action);
}
