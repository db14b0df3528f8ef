/*
 * Tries out a remote level line by building its board and a new state from it, and hands the line
 * back only when neither step finds a fault.
 */
#include "session/LevelOverrides.h"

#include <functional>

#include "data/LevelFormatError.h"
#include "data/Utilities.h"
#include "platform/system/Log.h"
#include "session/BoardsInPlay.h"

std::string LevelOverrides::Checked(int categoryId, int levelIndex, std::string line) {
    if (line.empty()) {
        return line;
    }
    std::string fault;
    try {
        const WordBoard board = Utilities::PrepareWordBoard(
            Utilities::CreateLevelInfo(levelIndex, line), categoryId, levelIndex);
        fault = Utilities::FindBoardStateFault(BoardsInPlay::NewState(board, false));
    } catch (const LevelFormatError& e) {
        // A line that cannot be parsed ends as a fault text too; exceptions of other types pass to
        // the caller.
        fault = e.what();
    }
    if (fault.empty()) {
        return line;
    }
    // With the text's hash in the key, a changed line for the same board is logged again.
    const std::string refusal = Utilities::FormatBoardId(categoryId, levelIndex) + "\n" +
                                std::to_string(std::hash<std::string>{}(line));
    if (refused_.insert(refusal).second) {
        Log::Warning("GameManager: refused the remote level of category " +
                     std::to_string(categoryId) + ", level " + std::to_string(levelIndex) + " (" +
                     fault + "); the shipped level is played");
    }
    return {};
}
