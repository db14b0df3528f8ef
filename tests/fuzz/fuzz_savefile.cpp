// libFuzzer target: any save-file text is either read into board states that the game
// checks, or refused with an exception; nothing else. The save reader, which reads a board at
// a time, reads it as its tree does: the same boards when it reads it, the same error when
// it does not parse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/Utilities.h"
#include "platform/text/JsonNode.h"
#include "session/GameManager.h"
#include "session/SaveReader.h"
#include "session/SaveSeal.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string fault;
    const std::optional<SaveReader::Contents> read = SaveReader::Read(text, fault);
    try {
        const JsonNode root = JsonNode::Parse(text);
        const JsonNode& boards = root["savedBoardStates"];
        Check(!read || read->boards.size() == boards.Count());
        std::size_t i = 0;
        for (const JsonNode& element : boards.Children()) {
            try {
                const GameManager::BoardState state =
                    GameManager::CreateBoardStateFromJson(element);
                (void)Utilities::FindBoardStateFault(state);
                Check(!read || (read->boards[i].error.empty() && read->boards[i].state == state));
            } catch (const std::exception& e) {
                Check(!read || read->boards[i].error == e.what());
            }
            ++i;
        }
    } catch (const JsonError& e) {
        Check(!read);
        Check(SaveSeal::Check(text) == SaveSeal::State::Broken || fault == e.what());
    }
    return 0;
}
