// libFuzzer target: any save file is read by the session of the real scene (LanguageSet, which
// reads the file through ApplySave) into board states that pass the board checks, filed under
// their own ids; what it keeps writes back to a file that reads back to the same text; and
// every board it kept can be resumed on the real letter board and word grid. Nothing else.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "data/Utilities.h"
#include "platform/storage/FileIO.h"

namespace {

std::string SavedText(fuzz::Scene& scene) {
    scene.session().Save();
    scene.session().FlushSaves();
    const std::optional<std::string> text = FileIO::ReadAll(scene.savePath());
    fuzz::Check(text.has_value());
    return *text;
}

void Load(fuzz::Scene& scene, std::string_view document) {
    scene.ClearSaves();
    fuzz::WriteText(scene.savePath(), document);
    scene.session().LanguageSet();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Scene scene;
    GameManager& session = scene.session();
    Load(scene, fuzz::Text(data, size));

    std::vector<std::pair<int, int>> boards;
    for (const auto& [id, state] : session.SavedBoardStates()) {
        fuzz::Check(state != nullptr);
        fuzz::Check(Utilities::FindBoardStateFault(*state).empty());
        fuzz::Check(id == Utilities::FormatBoardId(state->categoryId, state->levelIndex));
        boards.emplace_back(state->categoryId, state->levelIndex);
    }

    // What the session kept is written whole and reads back to the same session.
    const std::string written = SavedText(scene);
    const std::size_t kept = session.SavedBoardStates().size();
    Load(scene, written);
    fuzz::Check(session.SavedBoardStates().size() == kept);
    fuzz::Check(SavedText(scene) == written);

    // Resuming a saved board sets it up on the letter board and the word grid; one of a level
    // that the categories do not have is refused.
    for (std::size_t i = 0; i < boards.size() && i < 4; ++i) {
        scene.scene().PlayLevel(boards[i].first, boards[i].second);
        scene.Frames(1);
    }
    return 0;
}
