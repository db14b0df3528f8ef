/*
 * Judges words that are not answers and counts the new ones. Check compares with the board first
 * and loads a word list only when the language differs from the last one loaded; Add then files
 * the word and tells whether it pays.
 */
#include "session/ExtraWords.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "platform/core/Resources.h"
#include "platform/system/Log.h"

ExtraWords::Verdict ExtraWords::Check(const BoardState* board, const std::u16string& word,
                                      const std::string& language) {
    if (board == nullptr || word.size() < WordList::MinLetters ||
        std::find(board->words.begin(), board->words.end(), word) != board->words.end()) {
        return Verdict::None;
    }
    if (std::find(board->extraWords.begin(), board->extraWords.end(), word) !=
        board->extraWords.end()) {
        return Verdict::AlreadyFound;
    }
    if (language_ != language) {
        const std::string path = "Words/" + language;
        const std::optional<std::string> text = Resources::LoadText(path);
        if (!text) {
            Log::Warning("GameManager.CheckExtraWord: no word list at " + path +
                         "; no extra words in this language");
        }
        list_ = WordList::Parse(text.value_or(""), language);
        // Set even when the list could not be loaded, so the load and its warning are not repeated
        // for each word.
        language_ = language;
    }
    return list_.Contains(word) ? Verdict::New : Verdict::None;
}

bool ExtraWords::Add(BoardState& board, const std::u16string& word) {
    board.extraWords.push_back(word);
    // Held at the top of the range: a count read from a file may already stand there.
    if (count_ < INT_MAX) {
        ++count_;
    }
    // Going from 9 to 10 pays, from 10 to 11 does not. A count held at 2147483647 leaves 7, so it
    // never pays.
    return count_ % PerReward == 0;
}

void ExtraWords::SetCount(int count) {
    count_ = std::max(0, count);
}
