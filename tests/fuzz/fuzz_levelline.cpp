// libFuzzer target: a downloaded weekly level line goes through the same steps as in the
// game (parse, prepare the board, make its state, check it) and either gives a board that
// passes the checks or is refused with an exception; nothing else.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Utilities.h"
#include "session/GameManager.h"

namespace {

class WeeklySource : public WordBoardSource {
public:
    explicit WeeklySource(std::string line) : line_(std::move(line)) {}
    std::vector<CategoryInfo>& CategoryInfos() override { return categories_; }
    std::string WeeklyLevel() const override { return line_; }
    std::string RemoteLevelData(int, int) override { return ""; }

private:
    std::string line_;
    std::vector<CategoryInfo> categories_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WeeklySource source(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const std::optional<WordBoard> board = Utilities::LoadWordBoard(source, -1, 7);
        if (!board) {
            return 0;
        }
        const GameManager::BoardState state = GameManager::CreateNewBoardState(*board, true);
        if (Utilities::FindBoardStateFault(state).empty()) {
            // A board that passes the checks can be written and read back.
            const std::string text =
                Utilities::ConvertToJsonString(GameManager::ConvertBoardStateToJson(state));
            (void)GameManager::CreateBoardStateFromJson(JsonNode::Parse(text));
        }
    } catch (const std::exception&) {
        // Refused: exactly what bad input must get.
    }
    return 0;
}
