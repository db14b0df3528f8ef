// libFuzzer target: any category file (name and level count) is either read into a category
// whose levels are the shipped level files it counts, in order, or refused with
// LevelFormatError; it never makes the loader look up more level files than a category may
// hold.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "data/LevelFormatError.h"
#include "data/Utilities.h"
#include "platform/storage/FileIO.h"
#include "platform/text/TextFields.h"

namespace {

// The shipped level lines of Turkish category 1, read once.
const std::vector<std::string>& ShippedLevels() {
    static const std::vector<std::string> levels = [] {
        std::vector<std::string> lines;
        for (int n = 1;; ++n) {
            const std::optional<std::string> line =
                FileIO::ReadAll(std::filesystem::path(TILECROSS_ASSETS_DIR) / "Levels/tr/1" /
                                (std::to_string(n) + ".txt"));
            if (!line) {
                break;
            }
            lines.push_back(*line);
        }
        fuzz::Check(!lines.empty());
        return lines;
    }();
    return levels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string header(fuzz::Text(data, size));
    const std::vector<std::string>& levels = ShippedLevels();
    std::size_t lookups = 0;
    const Utilities::TextLoader load = [&](const std::string& path) -> std::optional<std::string> {
        ++lookups;
        fuzz::Check(lookups <= static_cast<std::size_t>(Utilities::MaxCategoryLevels) + 1);
        if (path == "Levels/tr/7/0") {
            return header;
        }
        const std::string folder = "Levels/tr/7/";
        fuzz::Check(path.rfind(folder, 0) == 0);
        const int n = TextFields::ParseInt(path.substr(folder.size()));
        fuzz::Check(n >= 1);
        if (static_cast<std::size_t>(n) > levels.size()) {
            return std::nullopt;
        }
        return levels[static_cast<std::size_t>(n) - 1];
    };
    std::optional<CategoryInfo> category;
    try {
        category = Utilities::LoadCategoryInfo(7, "tr", load);
    } catch (const LevelFormatError&) {
        return 0;
    }
    fuzz::Check(category.has_value());
    fuzz::Check(category->id == 7);
    fuzz::Check(header.compare(0, category->name.size(), category->name) == 0);
    fuzz::Check(category->levelInfos.size() <= levels.size());
    for (std::size_t i = 0; i < category->levelInfos.size(); ++i) {
        // Every shipped level exists, so positions and indexes agree.
        fuzz::Check(category->levelInfos[i].index == static_cast<int>(i));
        fuzz::Check(category->levelInfos[i] ==
                    Utilities::CreateLevelInfo(static_cast<int>(i), levels[i]));
    }
    return 0;
}
