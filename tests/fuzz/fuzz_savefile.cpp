// libFuzzer target: any save-file text is either read into board states that the game
// checks, or refused with an exception; nothing else.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "data/Utilities.h"
#include "platform/JsonNode.h"
#include "session/GameManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const JsonNode root =
            JsonNode::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
        for (const JsonNode& element : root["savedBoardStates"].Children()) {
            try {
                const GameManager::BoardState state =
                    GameManager::CreateBoardStateFromJson(element);
                (void)Utilities::FindBoardStateFault(state);
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
    }
    return 0;
}
