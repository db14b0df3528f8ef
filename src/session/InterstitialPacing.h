#pragma once

#include <string>

class Settings;

// When an interstitial may follow a completed board: never in a language's first
// FreeCompletions completions (each language counts its own), never within MinSeconds of
// the last one shown, and never when the board ended its category (the curtain of the next
// category comes up next, and no ad covers it).
class InterstitialPacing {
public:
    static constexpr int FreeCompletions = 10;
    static constexpr int MinSeconds = 180;
    // The action whose time (CUtils, "interstitial_time") is the last interstitial shown.
    static constexpr const char* Action = "interstitial";

    // The settings key of the completions counted in `language` (up to FreeCompletions).
    static std::string CountKey(const std::string& language);

    // Counts one more completion in `language` and answers whether an interstitial may
    // follow it; the count stops at FreeCompletions.
    static bool Complete(Settings& settings, const std::string& language, bool endsCategory);
    // An interstitial was shown now.
    static void Shown();
};
