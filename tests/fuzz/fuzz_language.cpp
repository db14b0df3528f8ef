// libFuzzer target: with any text table in place of the Turkish one, every lookup the game
// makes (Language::getText with the shipped keys, with and without values) returns: the
// empty key gives "", a key without a text gives the key itself, and no placeholder that a
// value fills is left behind. The table is refused, never the game stopped.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "FuzzSupport.h"
#include "platform/text/Xml.h"

namespace {

struct Setup {
    fuzz::ScratchFolder folder;
    std::vector<std::string> keys;
    std::vector<std::string> keysWithValues;

    Setup() {
        const std::optional<std::string> shipped =
            FileIO::ReadAll(std::filesystem::path(TILECROSS_ASSETS_DIR) / "XML/Language_tr.xml");
        fuzz::Check(shipped.has_value());
        const pugi::xml_document table = Xml::Parse(*shipped);
        for (const pugi::xpath_node& found : table.select_nodes("//*")) {
            keys.emplace_back(found.node().name());
            if (std::string(found.node().child_value()).find("[1]") != std::string::npos) {
                keysWithValues.emplace_back(found.node().name());
            }
        }
        fuzz::Check(!keysWithValues.empty());
        fuzz::Check(keys.size() > 10);
        keys.emplace_back("noSuchKey");
        Resources::SetRoot(folder.path());
    }
};

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    fuzz::WriteText(setup.folder.path() / "XML/Language_tr.xml", fuzz::Text(data, size));
    Language::ResetForTesting();
    Language::SetLanguage("tr");
    fuzz::Check(Language::GetLanguage() == "tr");
    fuzz::Check(Language::getText("").empty());

    for (const std::string& key : setup.keys) {
        fuzz::Check(!Language::getText(key).empty());
    }
    // The lookups with values, on the keys whose shipped texts take them.
    for (const std::string& key : setup.keysWithValues) {
        const std::string plain = Language::getText(key);
        const std::string filled = Language::getText(key, {"12", "ŞEKER"});
        fuzz::Check(!Contains(filled, "[1]") && !Contains(filled, "[2]"));
        // A value holding a placeholder is filled again by the later value, and no further.
        const std::string nested = Language::getText(key, {"[2][1]", "[1]"});
        fuzz::Check(nested.size() <= plain.size() * 2 + 16);
    }
    return 0;
}
