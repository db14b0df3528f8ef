#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/BoardState.h"
#include "platform/text/JsonNode.h"

// Reads the text of a save file into what the session takes from it, one board at a time:
// each board's few nodes are made into its state and dropped, so that reading costs the
// boards themselves and not a tree of the whole document. The reads are those of the
// document's tree (JsonNode): a key given twice counts with its last value, and a value of
// another kind reads as JsonNode reads it.
class SaveReader {
public:
    // One board of the file: its state, or why it cannot be read, and the lines the reading
    // dropped from it (hint or egg pairs that name no cell).
    struct Board {
        BoardState state;
        std::string error;
        std::vector<std::string> dropped;
    };

    // The top members of the document, absent nodes where the file has none.
    struct Contents {
        JsonNode currentGolds;
        JsonNode activeCategory;
        JsonNode activeLevelIndex;
        JsonNode lastWeeklyIndex;
        JsonNode weeklyLevel;
        JsonNode extraWordCount;
        std::vector<Board> boards;
    };

    // The contents of a save file's text, or nullopt with `fault` saying what is wrong with
    // it. A text whose checksum fails, or that lacks a key every save has, is as damaged as
    // one that does not parse: reading on would take a damaged key for a missing one and
    // its default.
    static std::optional<Contents> Read(std::string_view text, std::string& fault);

    // A board state from its object in the save file; throws std::invalid_argument when an
    // entry cannot be read. The hint and egg pairs that cannot be read are left out, each
    // with a line in `dropped`.
    static BoardState ReadBoard(const JsonNode& json, std::vector<std::string>& dropped);
};
