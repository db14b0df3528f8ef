/*
 * Turns a language's text resource into a table in one pass, splitting each usable line at its
 * first tab and counting the others for a single warning.
 */
#include "session/WordDescriptions.h"

#include <optional>
#include <string_view>

#include "platform/core/Resources.h"
#include "platform/system/Log.h"
#include "platform/text/TextFields.h"

WordDescriptions::Table WordDescriptions::Load(const std::string& language) {
    Table table;
    const std::string path = "Dictionary/" + language;
    const std::optional<std::string> text = Resources::LoadText(path);
    if (!text) {
        Log::Warning("GameManager.LoadDictionary: no word descriptions at " + path);
        return table;
    }
    int skipped = 0;
    for (std::string_view line : TextFields::Split(*text, '\n')) {
        // With CRLF line ends, the \r would otherwise stay in the description.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t tab = line.find('\t');
        if (tab == 0 || tab == std::string_view::npos || tab + 1 == line.size()) {
            // Blank lines are passed over without being counted.
            skipped += line.empty() ? 0 : 1;
            continue;
        }
        // A word given twice keeps its first description, as emplace leaves an existing entry
        // alone. Later tabs stay in the description.
        table.emplace(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1)));
    }
    if (skipped > 0) {
        Log::Warning("GameManager.LoadDictionary: " + std::to_string(skipped) + " lines of " +
                     path + " are not WORD<tab>description");
    }
    return table;
}
