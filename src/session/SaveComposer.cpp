/*
 * Builds the save document by appending to strings, with no tree of values in between. Head and
 * Tail write what stands before and after the board array, and AppendBoardState writes one board.
 * Text joins these directly, while Take returns them as a Snapshot whose own Text joins them
 * later. A Snapshot owns its head and tail and shares its board texts, which are const, so joining
 * it reads neither kept_ nor the live boards. The helpers leave commas to their callers, except
 * AppendInt, which ends with one.
 */
#include "session/SaveComposer.h"

#include <charconv>
#include <string_view>

#include "platform/text/JsonWriter.h"
#include "platform/text/Utf.h"

namespace {

// The key is not escaped, so it must hold no quote, backslash or control character; the callers
// here pass plain literals.
void AppendKey(std::string& out, std::string_view key) {
    out += '"';
    out += key;
    out += "\":";
}

// The comma at the end means another member has to follow, or the caller has to take it off again
// as Tail does.
void AppendInt(std::string& out, std::string_view key, int value) {
    AppendKey(out, key);
    char digits[16];  // holds every int
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    out += ',';
}

// A UTF-16 text as a quoted string. Letters need no escape and are encoded in place; the
// rare text with a character to escape or a surrogate takes the general path, which also
// refuses an unpaired surrogate as ever.
void AppendQuoted(std::string& out, std::u16string_view text) {
    for (const char16_t c : text) {
        if (c < 0x20 || c == u'"' || c == u'\\' || (c >= 0xD800 && c <= 0xDFFF)) {
            JsonWriter::AppendQuoted(out, Utf::ToUtf8(text));
            return;
        }
    }
    out += '"';
    for (const char16_t c : text) {
        Utf::AppendUtf8(out, c);
    }
    out += '"';
}

void AppendBool(std::string& out, bool value) {
    // Written bare and capitalised, where standard JSON has true and false, so a reader of the
    // save has to take this spelling.
    out += value ? "True" : "False";
}

// Each pair becomes one string, which SaveReader splits at its comma: {3,7} and {4,0} under
// "eggIndexes" give "eggIndexes":["3,7","4,0"].
void AppendPairs(std::string& out, std::string_view key,
                 const std::vector<std::pair<int, int>>& pairs) {
    AppendKey(out, key);
    out += '[';
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += '"';
        out += std::to_string(pairs[i].first);
        out += ',';
        out += std::to_string(pairs[i].second);
        out += '"';
    }
    out += ']';
}

void AppendWords(std::string& out, std::string_view key, const std::vector<std::u16string>& words) {
    AppendKey(out, key);
    out += '[';
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        AppendQuoted(out, words[i]);
    }
    out += ']';
}

// The members and their order match SaveFile::BoardObject. SaveReader skips keys it does not know,
// so a new member is read back only once it is added there too.
void AppendBoardState(std::string& out, const BoardState& board) {
    out += '{';
    AppendInt(out, "categoryId", board.categoryId);
    AppendInt(out, "levelIndex", board.levelIndex);
    AppendInt(out, "wordBoardSize", board.wordBoardSize);
    AppendInt(out, "nextHintIndex", board.nextHintIndex);
    AppendInt(out, "puzzleDimension", board.puzzleDimension);
    AppendInt(out, "version", board.version);
    AppendKey(out, "eggsShown");
    AppendBool(out, board.eggsShown);
    out += ',';
    AppendWords(out, "words", board.words);
    out += ',';
    AppendKey(out, "puzzles");
    out += '[';
    for (std::size_t i = 0; i < board.puzzles.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        JsonWriter::AppendQuoted(out, board.puzzles[i]);
    }
    out += "],";
    AppendKey(out, "foundWords");
    out += '[';
    for (std::size_t i = 0; i < board.foundWords.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        AppendBool(out, board.foundWords[i]);
    }
    out += "],";
    AppendKey(out, "tileLetters");
    out += '[';
    for (std::size_t i = 0; i < board.tileLetters.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        // A view of the single letter in place, so no string is made for each tile.
        AppendQuoted(out, std::u16string_view(&board.tileLetters[i], 1));
    }
    out += "],";
    AppendPairs(out, "hintLetters", board.hintLettersShown);
    out += ',';
    AppendPairs(out, "eggIndexes", board.eggIndexes);
    // The list before this one left no comma, so it is written only when extra words follow.
    if (!board.extraWords.empty()) {
        out += ',';
        AppendWords(out, "extraWords", board.extraWords);
    }
    out += '}';
}

}  // namespace

std::string SaveComposer::Snapshot::Text() const {
    // boards.size() allows one comma per board, one more than the join needs, so the appends below
    // never reallocate.
    std::size_t size = head.size() + tail.size() + boards.size();
    for (const std::shared_ptr<const std::string>& board : boards) {
        size += board->size();
    }
    std::string out;
    out.reserve(size);
    out += head;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += *boards[i];
    }
    out += tail;
    return out;
}

// Ends inside the open board array, which Tail closes.
std::string SaveComposer::Head(const Header& header) {
    std::string out;
    out += '{';
    AppendInt(out, "currentGolds", header.currentGolds);
    AppendInt(out, "activeCategory", header.activeCategory);
    AppendInt(out, "activeLevelIndex", header.activeLevelIndex);
    AppendKey(out, "savedBoardStates");
    out += '[';
    return out;
}

std::string SaveComposer::Tail(const Header& header) {
    std::string out;
    out += "],";
    AppendInt(out, "lastWeeklyIndex", header.lastWeeklyIndex);
    AppendKey(out, "weeklyLevel");
    JsonWriter::AppendQuoted(out, header.weeklyLevel);
    if (header.extraWordCount > 0) {
        out += ',';
        AppendInt(out, "extraWordCount", header.extraWordCount);
        // This member is the last one, so the comma from AppendInt goes: "extraWordCount":5, loses
        // its comma before the closing brace.
        out.pop_back();
    }
    out += '}';
    return out;
}

std::string SaveComposer::Text(const Header& header, const Boards& boards) {
    std::string out = Head(header);
    // About the size of a board of the last categories; one allocation for most saves.
    out.reserve(256 + boards.size() * 640 + header.weeklyLevel.size());
    bool first = true;
    for (const auto& [id, state] : boards) {
        if (!first) {
            out += ',';
        }
        first = false;
        AppendBoardState(out, *state);
    }
    out += Tail(header);
    return out;
}

SaveComposer::Snapshot SaveComposer::Take(const Header& header, const Boards& boards) {
    Snapshot snapshot{Head(header), {}, Tail(header)};
    snapshot.boards.reserve(boards.size());
    // Both maps are in id order: one walk pairs each board with its kept text, forgets the
    // texts of boards gone and makes those of boards new or changed.
    auto kept = kept_.begin();
    for (const auto& [id, state] : boards) {
        // With a, b, d kept and boards b, c, d, this drops a, compares b, inserts c before d and
        // then compares d.
        while (kept != kept_.end() && kept->first < id) {
            kept = kept_.erase(kept);
        }
        if (kept == kept_.end() || kept->first != id) {
            kept = kept_.emplace_hint(kept, id, Kept{});
        } else if (kept->second.text && kept->second.board == *state) {
            snapshot.boards.push_back(kept->second.text);
            ++kept;
            continue;
        }
        std::string text;
        AppendBoardState(text, *state);
        // A copy, since the session's board is shared and can change in place; the next Take
        // compares against the values as they were written.
        kept->second.board = *state;
        // A new string replaces the old one instead of changing it, because an earlier Snapshot
        // may still hold the old text.
        kept->second.text = std::make_shared<const std::string>(std::move(text));
        snapshot.boards.push_back(kept->second.text);
        ++kept;
    }
    // What is left has ids after the last board; with no boards at all, this empties the map.
    kept_.erase(kept, kept_.end());
    return snapshot;
}
