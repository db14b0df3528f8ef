#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/BoardState.h"

// Makes the text of the save document: the form Utilities::ConvertToJsonString gives the
// document of GameManager::ConvertBoardStateToJson's boards, written straight into strings.
// Take() keeps the text of each board from one save to the next and makes it again only for
// a board that has changed, so that a save of many boards costs the frame little; the
// document is put together (and sealed) later, off the frame.
class SaveComposer {
public:
    using Boards = std::map<std::string, std::shared_ptr<BoardState>>;

    // The members of the document beside its boards.
    struct Header {
        int currentGolds = 0;
        int activeCategory = 0;
        int activeLevelIndex = 0;
        int lastWeeklyIndex = -1;
        std::string weeklyLevel;
        int extraWordCount = 0;
    };

    // The document at one moment, in parts that Text() joins.
    struct Snapshot {
        std::string head;
        std::vector<std::shared_ptr<const std::string>> boards;
        std::string tail;
        std::string Text() const;
    };

    // The document, every board's text made now.
    static std::string Text(const Header& header, const Boards& boards);
    // The document, from the kept texts of the boards that are as they were at the last
    // Take() and new texts of the others.
    Snapshot Take(const Header& header, const Boards& boards);

private:
    struct Kept {
        BoardState board;
        std::shared_ptr<const std::string> text;
    };

    static std::string Head(const Header& header);
    static std::string Tail(const Header& header);

    // By board id, as the session files its boards.
    std::map<std::string, Kept> kept_;
};
