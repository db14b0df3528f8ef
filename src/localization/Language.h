#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The game's language: which one is selected, its text table and lookups in it by key.
// Everything is static and lives on the frame-loop thread. The language is chosen lazily by
// the first lookup (the stored choice, else the system language) and its table is parsed
// once per switch, at the first lookup after it.
class Language {
public:
    // Raised by SetLanguage with the new code.
    using LanguageChanged = std::function<void(const std::string& lang)>;

    // The game's languages; the first one is the fallback.
    static constexpr std::array<std::string_view, 2> LANGUAGES = {"tr", "en"};

    // The selected language code, after making sure it is selected and its table loaded.
    static std::string GetLanguage();
    // The text of `text` in the current table with "[1]", "[2]" ... replaced by `values`.
    // An empty key gives the empty string; a key whose text is empty gives the key; a key
    // missing from the table, or a table that cannot be loaded, gives the key and one error
    // line "Language.getText Text Error : <key> - <what went wrong>".
    static std::string getText(const std::string& text,
                               const std::vector<std::string>& values = {});
    // Selects the language when needed and loads its table when another one (or none) is
    // loaded. Throws std::runtime_error when the table cannot be read or parsed.
    static void createXML();
    // Chooses the language when none is chosen yet: the settings store's "LANG" as it is
    // stored, else the system language.
    static void SelectLanguage();
    // "tr" on a Turkish system, "en" on any other.
    static std::string GetSystemLanguage();
    // Switches to `lang` when it is one of LANGUAGES (anything else is ignored), refreshes
    // every active LanguageController of the scene and raises languageChanged. Nothing is
    // stored: SaveLanguage does that.
    static void SetLanguage(std::string_view lang);
    // Writes the selected code to the settings store under "LANG".
    static void SaveLanguage();

    // Subscribes to languageChanged; the id removes the listener again.
    static int AddLanguageChangedListener(LanguageChanged listener);
    static void RemoveLanguageChangedListener(int id);

    // `text` with every "[i]" replaced by values[i - 1], for i = 1 ... values.size() in that
    // order (a value holding a later placeholder is replaced again by the later step).
    static std::string ReplaceValues(std::string text, const std::vector<std::string>& values);

    // Test hook: back to the state at process start (no language selected, no table loaded,
    // no listeners), as a restart of the game would find it.
    static void ResetForTesting();

private:
    struct State;
    static State& state();
};
