/*
 * Turns the text of a word list into a set of upper-case UTF-16 words, one line at a time.
 */
#include "data/WordList.h"

#include "data/Utilities.h"
#include "platform/Utf.h"

#include <stdexcept>

WordList WordList::Parse(std::string_view text, std::string_view languageCode) {
    WordList list;
    for (std::string_view line : Utilities::Split(text, '\n')) {
        if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
            line = line.substr(0, tab);
        }
        // Trimmed after the tab cut, so a space before the tab goes as well as a carriage return
        // at the line's end.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::u16string word;
        try {
            word = Utf::ToUpper(Utf::ToUtf16(line), languageCode);
        } catch (const std::invalid_argument&) {
            continue;  // not text: it can never match a board's letters
        }
        // Counts UTF-16 units after upper-casing, which can change a word's length.
        if (word.size() >= MinLetters) {
            list.words_.insert(std::move(word));
        }
    }
    return list;
}
