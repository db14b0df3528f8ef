/*
 * Turns the text of a word list into one sorted block of upper-case UTF-8 and answers membership
 * by binary search in it. Parse takes the first field of each line through Fields, upper-cases it,
 * then sorts, drops duplicates and packs the words. Contains depends on that byte order, so it
 * converts its key to UTF-8 before comparing.
 */
#include "data/WordList.h"

#include "platform/text/TextFields.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

std::vector<std::string_view> WordList::Fields(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
        line.remove_suffix(1);
    }
    if (line.empty() || line.front() == '#') {
        return {};
    }
    std::vector<std::string_view> fields = TextFields::Split(line, '\t');
    // The word may still carry the spaces (or a stray carriage return) that came before a tab.
    while (!fields.front().empty() &&
           (fields.front().back() == ' ' || fields.front().back() == '\r')) {
        fields.front().remove_suffix(1);
    }
    return fields;
}

WordList WordList::Parse(std::string_view text, std::string_view languageCode) {
    std::string all;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;  // start, length in `all`
    for (std::string_view line : TextFields::Split(text, '\n')) {
        const std::vector<std::string_view> fields = Fields(line);
        // A line such as spaces followed by a tab has fields, but its word is trimmed to nothing.
        if (fields.empty() || fields.front().empty()) {
            continue;
        }
        std::u16string word;
        try {
            word = Utf::ToUpper(Utf::ToUtf16(fields.front()), languageCode);
        } catch (const std::invalid_argument&) {
            continue;  // not text: it can never match a board's letters
        }
        // The length is taken after upper-casing and in UTF-16 units, the same measure Contains
        // applies to its key.
        if (word.size() >= MinLetters) {
            const std::string utf8 = Utf::ToUtf8(word);
            // Offsets are kept instead of views because `all` still grows, and a reallocation
            // would leave views dangling.
            spans.emplace_back(static_cast<std::uint32_t>(all.size()),
                               static_cast<std::uint32_t>(utf8.size()));
            all += utf8;
        }
    }
    auto view = [&all](const std::pair<std::uint32_t, std::uint32_t>& s) {
        return std::string_view(all).substr(s.first, s.second);
    };
    std::sort(spans.begin(), spans.end(),
              [&](const auto& a, const auto& b) { return view(a) < view(b); });
    // unique drops only neighbours, so the sort must come first. "masa" and "Masa" both became
    // "MASA" and leave one entry.
    spans.erase(std::unique(spans.begin(), spans.end(),
                            [&](const auto& a, const auto& b) { return view(a) == view(b); }),
                spans.end());
    WordList list;
    list.text_.reserve(std::accumulate(spans.begin(), spans.end(), std::size_t{0},
                                       [](std::size_t n, const auto& s) { return n + s.second; }));
    list.starts_.reserve(spans.size());
    for (const auto& s : spans) {
        list.starts_.push_back(static_cast<std::uint32_t>(list.text_.size()));
        list.text_ += view(s);
    }
    return list;
}

// A word ends where the next begins, the last one at the end of text_. With "ARIBAL" and starts 0
// and 3, At(1) is "BAL". `i` must be below size().
std::string_view WordList::At(std::size_t i) const {
    const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
    return std::string_view(text_).substr(starts_[i], end - starts_[i]);
}

bool WordList::Contains(const std::u16string& word) const {
    if (word.size() < MinLetters || starts_.empty()) {
        return false;
    }
    std::string key;
    try {
        key = Utf::ToUtf8(word);
    } catch (const std::invalid_argument&) {
        return false;  // a lone surrogate: no word of the list
    }
    const std::string_view wanted = key;
    // The word, if present, lies in [lo, hi). `mid` has been compared already, so both branches
    // leave it out and the range shrinks at every step.
    std::size_t lo = 0, hi = starts_.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const std::string_view w = At(mid);
        if (w == wanted) {
            return true;
        }
        if (w < wanted) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return false;
}
