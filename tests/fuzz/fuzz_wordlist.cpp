// libFuzzer target: any word list ("Words/<language>": a word a line, then tab-separated
// notes; "#" starts a comment) is read by WordList::Parse into upper-case words of at least
// WordList::MinLetters letters: every line that holds such a word, in either language, is on
// the list, and the list holds no more words than the text has lines. Nothing else.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "data/WordList.h"
#include "platform/text/TextFields.h"
#include "platform/text/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const std::vector<std::string_view> lines = TextFields::Split(text, '\n');
    for (const char* code : {"tr", "en"}) {
        const WordList list = WordList::Parse(text, code);
        fuzz::Check(list.size() <= lines.size());
        for (std::string_view line : lines) {
            line = line.substr(0, line.find('\t'));
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
                line.remove_suffix(1);
            }
            if (line.empty() || line.front() == '#') {
                continue;
            }
            try {
                const std::u16string word = Utf::ToUpper(Utf::ToUtf16(line), code);
                fuzz::Check(list.Contains(word) == (word.size() >= WordList::MinLetters));
            } catch (const std::invalid_argument&) {
            }
        }
    }
    return 0;
}
