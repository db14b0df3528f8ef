#include "session/SaveReader.h"

#include <algorithm>
#include <stdexcept>

#include "platform/system/Log.h"
#include "platform/text/JsonPull.h"
#include "platform/text/TextFields.h"
#include "platform/text/Utf.h"
#include "session/SaveSeal.h"

namespace {

// Keys every save document has had, at its top and in each board: the player's gold and
// place, and what makes a board. Read with their defaults, a damaged one would reset the
// gold or the place or lose the board. The other keys came later or only add to a board,
// and keep their defaults for older files.
constexpr std::string_view kDocumentKeys[] = {"currentGolds", "activeCategory", "activeLevelIndex",
                                              "savedBoardStates"};
constexpr std::string_view kBoardKeys[] = {"categoryId",      "levelIndex", "wordBoardSize",
                                           "puzzleDimension", "words",      "puzzles",
                                           "foundWords",      "tileLetters"};

std::pair<int, int> ParsePair(const std::string& text) {
    const auto parts = TextFields::Split(text, ',');
    if (parts.size() < 2) {
        throw std::invalid_argument("pair \"" + Log::Escaped(text) + "\" has no comma");
    }
    return {TextFields::ParseInt(parts[0]), TextFields::ParseInt(parts[1])};
}

// The pairs of a hint or egg list; one that cannot be read names no cell and is left out, so
// that the board keeps its found words.
std::vector<std::pair<int, int>> ReadPairs(const std::vector<JsonNode>& list, const char* what,
                                           std::vector<std::string>& dropped) {
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(list.size());
    for (const JsonNode& element : list) {
        try {
            pairs.push_back(ParsePair(element.Value()));
        } catch (const std::invalid_argument& e) {
            dropped.push_back(std::string(what) + " " + e.what());
        }
    }
    return pairs;
}

// The members a board is made of, each as the board's tree gives it: a scalar's node, and
// the element nodes of a list (an object's member values, as the tree iterates them; none
// for a scalar). Every read of a board takes only these, so a board read member by member
// from the text reads as its tree does.
enum Member {
    CategoryId,
    LevelIndex,
    WordBoardSize,
    NextHintIndex,
    PuzzleDimension,
    EggsShown,
    Version,
    Words,
    Puzzles,
    FoundWords,
    TileLetters,
    HintLetters,
    EggIndexes,
    ExtraWords,
    MemberCount
};
constexpr int kFirstList = Words;
constexpr std::string_view kMemberNames[MemberCount] = {
    "categoryId",  "levelIndex",  "wordBoardSize", "nextHintIndex", "puzzleDimension",
    "eggsShown",   "version",     "words",         "puzzles",       "foundWords",
    "tileLetters", "hintLetters", "eggIndexes",    "extraWords"};

struct Members {
    JsonNode scalars[kFirstList];
    std::vector<JsonNode> lists[MemberCount - kFirstList];
    bool present[MemberCount] = {};

    const JsonNode& Scalar(Member m) const { return scalars[m]; }
    const std::vector<JsonNode>& List(Member m) const { return lists[m - kFirstList]; }
};

int MemberOf(std::string_view key) {
    const auto* found = std::find(std::begin(kMemberNames), std::end(kMemberNames), key);
    return found == std::end(kMemberNames) ? -1 : static_cast<int>(found - kMemberNames);
}

Members FromTree(const JsonNode& board) {
    Members members;
    for (int m = 0; m < MemberCount; ++m) {
        const JsonNode& value = board[kMemberNames[m]];
        members.present[m] = !value.IsNone();
        if (m < kFirstList) {
            members.scalars[m] = value;
        } else {
            members.lists[m - kFirstList].assign(value.begin(), value.end());
        }
    }
    return members;
}

// The members of the board object `pull` has stepped into, a key given twice with its last
// value.
Members FromPull(JsonPull& pull) {
    Members members;
    std::string key;
    while (pull.NextMember(key)) {
        const int m = MemberOf(key);
        if (m < 0) {
            (void)pull.Read();
            continue;
        }
        members.present[m] = true;
        if (m < kFirstList) {
            members.scalars[m] = pull.Read();
            continue;
        }
        std::vector<JsonNode>& list = members.lists[m - kFirstList];
        list.clear();
        if (pull.EnterArray()) {
            while (pull.NextElement()) {
                list.push_back(pull.Read());
            }
        } else {
            const JsonNode value = pull.Read();
            list.assign(value.begin(), value.end());
        }
    }
    return members;
}

BoardState MakeBoard(const Members& board, std::vector<std::string>& dropped) {
    BoardState state;
    state.categoryId = board.Scalar(CategoryId).AsInt();
    state.levelIndex = board.Scalar(LevelIndex).AsInt();
    state.wordBoardSize = board.Scalar(WordBoardSize).AsInt();
    state.nextHintIndex = board.Scalar(NextHintIndex).AsInt();
    state.puzzleDimension = board.Scalar(PuzzleDimension).AsInt();
    state.eggsShown = board.Scalar(EggsShown).AsBool();
    state.version = board.Scalar(Version).AsInt();
    for (const JsonNode& word : board.List(Words)) {
        state.words.push_back(Utf::ToUtf16(word.Value()));
    }
    for (const JsonNode& puzzle : board.List(Puzzles)) {
        state.puzzles.push_back(puzzle.Value());
    }
    for (const JsonNode& flag : board.List(FoundWords)) {
        state.foundWords.push_back(flag.AsBool());
    }
    for (const JsonNode& letter : board.List(TileLetters)) {
        const std::u16string text = Utf::ToUtf16(letter.Value());
        if (text.size() != 1) {
            throw std::invalid_argument("tile letter \"" + Log::Escaped(letter.Value()) +
                                        "\" is not exactly one character");
        }
        state.tileLetters.push_back(text[0]);
    }
    state.hintLettersShown = ReadPairs(board.List(HintLetters), "hint letter", dropped);
    if (board.present[EggIndexes]) {
        state.eggIndexes = ReadPairs(board.List(EggIndexes), "egg", dropped);
    }
    for (const JsonNode& word : board.List(ExtraWords)) {
        std::u16string extra = Utf::ToUtf16(word.Value());
        if (std::find(state.extraWords.begin(), state.extraWords.end(), extra) ==
            state.extraWords.end()) {
            state.extraWords.push_back(std::move(extra));
        }
    }
    return state;
}

// The boards of one "savedBoardStates" value, read from `pull`: every board the document
// holds, or (in `fault`) the first that lacks a key every board has.
void ReadBoards(JsonPull& pull, std::vector<SaveReader::Board>& boards, std::string& fault) {
    boards.clear();
    fault.clear();
    std::size_t position = 0;
    auto take = [&](const Members& board) {
        for (const std::string_view key : kBoardKeys) {
            if (!board.present[MemberOf(key)]) {
                fault =
                    "board " + std::to_string(position) + " has no \"" + std::string(key) + "\"";
                boards.clear();
                return;
            }
        }
        SaveReader::Board& read = boards.emplace_back();
        try {
            read.state = MakeBoard(board, read.dropped);
        } catch (const std::exception& e) {
            read.error = e.what();
        }
    };
    if (pull.EnterArray()) {
        while (pull.NextElement()) {
            ++position;
            if (!fault.empty()) {
                (void)pull.Read();  // the document is refused; read on only to see it parses
            } else if (pull.EnterObject()) {
                take(FromPull(pull));
            } else {
                take(FromTree(pull.Read()));
            }
        }
        return;
    }
    // Not an array: an object's member values stand for boards, as in the document's tree;
    // any other value holds none.
    for (const JsonNode& board : pull.Read()) {
        ++position;
        if (fault.empty()) {
            take(FromTree(board));
        }
    }
}

}  // namespace

std::optional<SaveReader::Contents> SaveReader::Read(std::string_view text, std::string& fault) {
    const SaveSeal::State seal = SaveSeal::Check(text);
    if (seal == SaveSeal::State::Broken) {
        fault = "its checksum does not match its text";
        return std::nullopt;
    }
    Contents contents;
    bool seen[std::size(kDocumentKeys)] = {};
    bool hasChecksum = false;
    std::string boardFault;
    try {
        JsonPull pull(text);
        if (!pull.EnterObject()) {
            (void)pull.Read();
            pull.Finish();
            fault = "it is not a JSON object";
            return std::nullopt;
        }
        JsonNode* const scalars[] = {&contents.currentGolds,     &contents.activeCategory,
                                     &contents.activeLevelIndex, &contents.lastWeeklyIndex,
                                     &contents.weeklyLevel,      &contents.extraWordCount};
        constexpr std::string_view kScalarKeys[] = {"currentGolds",     "activeCategory",
                                                    "activeLevelIndex", "lastWeeklyIndex",
                                                    "weeklyLevel",      "extraWordCount"};
        std::string key;
        while (pull.NextMember(key)) {
            for (std::size_t i = 0; i < std::size(kDocumentKeys); ++i) {
                seen[i] = seen[i] || key == kDocumentKeys[i];
            }
            hasChecksum = hasChecksum || key == SaveSeal::Key;
            if (key == "savedBoardStates") {
                ReadBoards(pull, contents.boards, boardFault);
                continue;
            }
            const auto* found = std::find(std::begin(kScalarKeys), std::end(kScalarKeys), key);
            if (found != std::end(kScalarKeys)) {
                *scalars[found - std::begin(kScalarKeys)] = pull.Read();
            } else {
                (void)pull.Read();
            }
        }
        pull.Finish();
    } catch (const JsonError& e) {
        fault = e.what();
        return std::nullopt;
    }
    if (seal == SaveSeal::State::Unsealed && hasChecksum) {
        fault = "its checksum is not at its end";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < std::size(kDocumentKeys); ++i) {
        if (!seen[i]) {
            fault = "it has no \"" + std::string(kDocumentKeys[i]) + "\"";
            return std::nullopt;
        }
    }
    if (!boardFault.empty()) {
        fault = std::move(boardFault);
        return std::nullopt;
    }
    return contents;
}

BoardState SaveReader::ReadBoard(const JsonNode& json, std::vector<std::string>& dropped) {
    return MakeBoard(FromTree(json), dropped);
}
