// libFuzzer target: any word-description file (one "WORD<tab>description" a line) is read by
// the session into entries that each stand whole on a line of the file, the first line of a
// word winning; the dictionary banner then either shows an entry within its letter limit or
// refuses it with std::invalid_argument (text that is not UTF-8). Nothing else.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "board/DictionaryPanel.h"
#include "platform/text/TextFields.h"
#include "platform/text/Utf.h"

namespace {

struct Setup {
    fuzz::ScratchFolder folder;
    GameManager session;  // alone, outside a scene: LoadDictionary reads resources only

    Setup() {
        Resources::SetRoot(folder.path());
        Language::ResetForTesting();
        Language::SetLanguage("tr");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    std::string_view text = fuzz::Text(data, size);
    fuzz::WriteText(setup.folder.path() / "Dictionary/tr.txt", text);
    setup.session.LoadDictionary();
    // Resources drop a leading byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }

    std::size_t lines = 0;
    for (std::string_view line : TextFields::Split(text, '\n')) {
        lines += line.empty() ? 0 : 1;
    }
    fuzz::Check(setup.session.dict.size() <= lines);
    for (const auto& [word, description] : setup.session.dict) {
        fuzz::Check(!word.empty() && !description.empty());
        fuzz::Check(word.find_first_of("\t\n") == std::string::npos);
        fuzz::Check(description.find('\n') == std::string::npos);
        // The entry is the first line that gives this word a description.
        std::optional<std::string_view> first;
        for (std::string_view line : TextFields::Split(text, '\n')) {
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            if (line.size() > word.size() + 1 && line.substr(0, word.size()) == word &&
                line[word.size()] == '\t') {
                first = line.substr(word.size() + 1);
                break;
            }
        }
        fuzz::Check(first.has_value());
        fuzz::Check(*first == description);

        const std::string whole = word + " : " + description;
        try {
            const std::string banner = DictionaryPanel::BannerText(word, description);
            const std::u16string letters = Utf::ToUtf16(banner);
            if (Utf::ToUtf16(whole).size() <= DictionaryPanel::MaxLetters) {
                fuzz::Check(banner == whole);
            } else {
                // Cut whole letters off the end, never half of a pair.
                fuzz::Check(banner.size() >= 3 && banner.substr(banner.size() - 3) == "...");
                fuzz::Check(letters.size() <= DictionaryPanel::CutLetters + 3);
                fuzz::Check(whole.rfind(banner.substr(0, banner.size() - 3), 0) == 0);
            }
        } catch (const std::invalid_argument&) {
            // Not UTF-8: the banner refuses it and the game logs it.
            bool utf8 = true;
            try {
                Utf::ToUtf16(whole);
            } catch (const std::invalid_argument&) {
                utf8 = false;
            }
            fuzz::Check(!utf8);
        }
    }
    return 0;
}
