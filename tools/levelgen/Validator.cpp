/*
 * Checks levels, weekly seasons, word descriptions and mascot animations, and gathers what is
 * wrong as lines of text in a Report instead of stopping at the first problem. Validate takes one
 * language at a time: it loads the categories by rising id, runs CheckLevel on each level it can
 * parse, and keeps a Seen record and the texts of it. CheckLanguageRules and CheckSeason then
 * compare those records across the language. The dictionary check comes last for a language
 * because it needs the answer words that the levels and the season have counted.
 */
#include "Validator.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <sstream>

#include "BlockedWords.h"
#include "Categories.h"
#include "Text.h"
#include "Tutorial.h"
#include "WordList.h"
#include "data/Utilities.h"

namespace levelgen {
namespace {

std::string Quote(const std::u16string& w) {
    return "\"" + U8(w) + "\"";
}

// The words of a description, upper case, for the blocklist check.
std::vector<std::u16string> Tokens(const std::string& text, const std::string& lang) {
    // Anything outside the alphabet ends a word, digits, spaces and apostrophes alike: with "en",
    // "a cat's toy" gives A, CAT, S and TOY. Upper casing comes first because InAlphabet knows
    // capitals only.
    std::vector<std::u16string> out;
    std::u16string cur;
    const std::u16string upper = Upper(U16(text), lang);
    for (char16_t c : upper) {
        if (InAlphabet(std::u16string_view(&c, 1), lang)) {
            cur += c;
        } else if (!cur.empty()) {
            out.push_back(cur);
            cur.clear();
        }
    }
    if (!cur.empty()) {
        out.push_back(cur);
    }
    return out;
}

}  // namespace

TextLoader DirectoryLoader(const std::filesystem::path& dir) {
    // The folder is captured by value, so the loader may outlive the argument. Files are read as
    // bytes. One that cannot be opened gives nullopt while an empty one gives an empty string,
    // which lets Validate tell a missing file from a blank one.
    return [dir](const std::string& path) -> std::optional<std::string> {
        std::filesystem::path file = dir / path;
        if (!file.has_extension()) {
            file += ".txt";
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
}

// Works in two stages. The first looks at letters and words and returns if it found anything; the
// second searches the board and checks the crossword, and so works only on input that passed the
// first. Messages carry no file name, which the callers put in front.
std::vector<std::string> CheckLevel(const LevelInfo& info, const std::string& lang,
                                    const std::set<std::u16string>& blocked,
                                    const BlockedWords& onBoard,
                                    const std::vector<Path>* tutorial) {
    ReadLevel read = FromLevelInfo(info);
    std::vector<std::string> errors = read.errors;
    const Level& level = read.level;
    if (info.name.empty()) {
        errors.push_back("the level has no name");
    }
    // InAlphabet is false for an empty text, so a board without tiles is reported here too.
    if (!InAlphabet(level.board.tiles, lang)) {
        errors.push_back("a tile of the letter board is not an upper-case letter of \"" + lang +
                         "\"");
    }
    if (level.words.empty()) {
        errors.push_back("the level has no words");
    }
    std::set<std::u16string> seen;
    for (const auto& w : level.words) {
        if (!InAlphabet(w, lang) || w.size() < 2) {
            errors.push_back("word " + Quote(w) + " is not a word of upper-case letters of \"" +
                             lang + "\"");
        }
        if (!seen.insert(w).second) {
            errors.push_back("word " + Quote(w) + " is asked twice");
        }
        if (blocked.count(w) != 0) {
            errors.push_back("word " + Quote(w) + " is on the blocklist");
        }
    }
    if (!errors.empty()) {
        return errors;
    }
    bool allTraceable = true;
    for (const auto& w : level.words) {
        if (FindPaths(level.board, w, 1).empty()) {
            errors.push_back("word " + Quote(w) + " cannot be traced on the letter board");
            allTraceable = false;
        }
    }
    // A word without a path already rules out a covering, so the search is skipped rather than
    // adding a second message for the same cause.
    if (allTraceable && !FindCovering(level.board, level.words)) {
        errors.push_back("no tracing of the words uses every tile of the letter board");
    }
    if (const auto w = onBoard.FirstTraceable(level.board)) {
        errors.push_back("the rude word " + Quote(*w) + " can be traced on the board");
    }
    for (const auto& e : CheckCrossword(level.words, level.crossword.entries)) {
        errors.push_back("crossword: " + e);
    }
    if (tutorial) {
        // Path i belongs to word i, and the message counts from 1: the path {0, 2, 1} is shown as
        // 0-2-1. The size test comes first in the condition below, because a level with fewer
        // words than paths must not be indexed past its end.
        for (std::size_t i = 0; i < tutorial->size(); ++i) {
            std::string path;
            for (int t : (*tutorial)[i]) {
                path += (path.empty() ? "" : "-") + std::to_string(t);
            }
            if (i >= level.words.size() ||
                !TracesAlong(level.board, level.words[i], (*tutorial)[i])) {
                errors.push_back("word " + std::to_string(i + 1) +
                                 " does not lie along the tutorial path " + path);
            }
        }
    }
    return errors;
}

namespace {

// One level as the whole-language checks see it.
struct Seen {
    std::string file;
    int category = 0;
    int global = 0;  // number in the whole game of the language, from 0
    bool tutorial = false;
    std::vector<std::u16string> words;
};

// The letters asked rise through each category; no answer comes twice in a category, nor
// within kRepeatGap levels of the game; no two levels are the same line, the same words or
// the same board.
void CheckLanguageRules(const std::vector<Seen>& levels,
                        const std::map<std::string, std::pair<std::string, std::string>>& texts,
                        int gap, std::vector<std::string>& errors) {
    // Each map goes from a text to the file where it was first seen. emplace leaves an existing
    // entry alone, so with three equal levels both later ones name the first.
    std::map<std::string, std::string> lines, boards, wordSets;
    for (const auto& lv : levels) {
        const auto& [line, letters] = texts.at(lv.file);
        // The words are sorted so that their order does not matter: levels asking CAT, DOG and
        // DOG, CAT both get the key "CAT,DOG,".
        std::vector<std::u16string> sorted = lv.words;
        std::sort(sorted.begin(), sorted.end());
        std::string key;
        for (const auto& w : sorted) {
            key += U8(w) + ",";
        }
        for (auto* seen : {&lines, &boards, &wordSets}) {
            const std::string& k = seen == &lines ? line : seen == &boards ? letters : key;
            const auto [it, fresh] = seen->emplace(k, lv.file);
            if (!fresh) {
                errors.push_back(lv.file + ": the same " +
                                 std::string(seen == &lines    ? "level line"
                                             : seen == &boards ? "letter board"
                                                               : "set of words") +
                                 " as " + it->second);
            }
        }
    }
    // Holds the latest use of each word. Levels come in game order, category after category, so if
    // a word was used earlier in the same category, its latest use is in that category too, and
    // one entry serves both rules.
    std::map<std::u16string, const Seen*> last;
    std::map<int, std::vector<const Seen*>> byCategory;
    for (const auto& lv : levels) {
        byCategory[lv.category].push_back(&lv);
        for (const auto& w : lv.words) {
            const auto it = last.find(w);
            if (it != last.end()) {
                // Within a category the distance does not matter. Across categories, with a gap of
                // 10, a word asked at level 12 may come back at 22 but not at 21.
                if (it->second->category == lv.category) {
                    errors.push_back(lv.file + ": " + Quote(w) + " was already asked in " +
                                     it->second->file + ", in the same category");
                } else if (lv.global - it->second->global < gap) {
                    errors.push_back(lv.file + ": " + Quote(w) + " comes back only " +
                                     std::to_string(lv.global - it->second->global) +
                                     " levels after " + it->second->file + " (at least " +
                                     std::to_string(gap) + ")");
                }
            }
            last[w] = &lv;
        }
    }
    for (const auto& [id, list] : byCategory) {
        const Seen* first = nullptr;
        const Seen* prev = nullptr;
        auto asked = [](const Seen* s) {
            std::size_t n = 0;
            for (const auto& w : s->words) {
                n += w.size();
            }
            return n;
        };
        for (const Seen* lv : list) {
            if (lv->tutorial) {
                continue;  // the tutorial levels follow the tutorial hand, not the curve
            }
            // Equal neighbours pass here, but the last level must ask for more than the first:
            // totals of 12, 12, 15 pass, 12, 12, 12 fail only in the test after the loop, and 12,
            // 15, 14 fail at the third level.
            if (prev && asked(lv) < asked(prev)) {
                errors.push_back(lv->file + ": asks " + std::to_string(asked(lv)) +
                                 " letters, fewer than the " + std::to_string(asked(prev)) +
                                 " of " + prev->file);
            }
            first = first ? first : lv;
            prev = lv;
        }
        // A category with one level besides the tutorial ones has first and prev equal and nothing
        // to compare; first is null when there is none.
        if (first && prev != first && asked(prev) <= asked(first)) {
            errors.push_back(prev->file + ": the letters asked do not rise through the category (" +
                             std::to_string(asked(first)) + " in " + first->file + ", " +
                             std::to_string(asked(prev)) + " here)");
        }
    }
}

// Takes the list by value, so sorting leaves the caller's order alone. A comma follows each word,
// which keeps AB, C apart from A, BC.
std::string WordSetKey(std::vector<std::u16string> words) {
    std::sort(words.begin(), words.end());
    std::string key;
    for (const auto& w : words) {
        key += U8(w) + ",";
    }
    return key;
}

// The season of weekly puzzles of a language: a "start YYYY-MM-DD" line, then one level
// line a week, each a sound level (the rules of CheckLevel) that repeats no shipped level
// and no other week: not the same line, the same set of words or the same letter board.
void CheckSeason(const std::string& path, const std::string& text, const std::string& lang,
                 const std::set<std::u16string>& blocked, const BlockedWords& onBoard,
                 const std::vector<Seen>& levels,
                 const std::map<std::string, std::pair<std::string, std::string>>& texts,
                 Report& report) {
    // The maps start with the shipped levels and take in each week as it is read, so one pass
    // finds a board or a set of words repeated from either.
    std::map<std::string, std::string> lines, boards, wordSets;
    for (const auto& lv : levels) {
        const auto& [line, letters] = texts.at(lv.file);
        lines.emplace(line, lv.file);
        boards.emplace(letters, lv.file);
        wordSets.emplace(WordSetKey(lv.words), lv.file);
    }
    bool started = false;
    int week = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Text read as bytes keeps the CR of a CRLF line end, which would otherwise become part of
        // the level line.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (!started) {
            if (line.rfind("start ", 0) != 0 || !IsDate(line.substr(6))) {
                report.errors.push_back(path + ": the season must begin with \"start YYYY-MM-DD\"");
                // Without a valid start line the rest of the season is not read, and the message
                // about a season with no puzzle is left out.
                return;
            }
            started = true;
            continue;
        }
        // Weeks count from 1, and a line that fails to parse uses up its number, so later weeks
        // keep the number of their place in the file.
        const std::string where = path + ": week " + std::to_string(++week);
        ++report.weeks;
        LevelInfo info;
        try {
            info = Utilities::CreateLevelInfo(0, line);
        } catch (const std::exception& e) {
            report.errors.push_back(where + ": " + e.what());
            continue;
        }
        for (const auto& e : CheckLevel(info, lang, blocked, onBoard, nullptr)) {
            report.errors.push_back(where + ": " + e);
        }
        for (const auto& w : info.words) {
            ++report.answerWords[lang][w];  // so that each needs a description too
        }
        const std::string keys[] = {line, U8(info.letters), WordSetKey(info.words)};
        const char* what[] = {"level line", "letter board", "set of words"};
        std::map<std::string, std::string>* seen[] = {&lines, &boards, &wordSets};
        for (std::size_t k = 0; k < 3; ++k) {
            const auto [it, fresh] = seen[k]->emplace(keys[k], "week " + std::to_string(week));
            if (!fresh) {
                report.errors.push_back(where + ": the same " + what[k] + " as " + it->second);
            }
        }
    }
    if (week == 0) {
        report.errors.push_back(path + ": no weekly puzzle");
    }
}

}  // namespace

Report Validate(const ValidateOptions& options) {
    Report report;
    // Collected over all languages, so an id that several of them use is checked once against the
    // mascot's animations.
    std::set<int> allIds;
    for (const auto& lang : options.langs) {
        const std::string root = "Levels/" + lang + "/";
        const auto blockedIt = options.blocked.find(lang);
        // Serves a language without a list, and must live as long as blocked, which refers to it
        // in that case.
        const std::set<std::u16string> none;
        const auto& blocked = blockedIt == options.blocked.end() ? none : blockedIt->second;
        const auto rudeIt = options.rude.find(lang);
        const BlockedWords onBoard(rudeIt == options.rude.end() ? none : rudeIt->second);
        if (blockedIt == options.blocked.end()) {
            report.errors.push_back(root + ": no blocklist for \"" + lang + "\"");
        }
        std::vector<Seen> seen;
        std::map<std::string, std::pair<std::string, std::string>> texts;  // line, letters
        int global = 0;
        int id = 1;
        // The loop ends at the first id without a category file, so id is then the first gap and
        // id - 1 the number of categories: with folders 1 to 16 it ends at 17.
        for (;; ++id) {
            const std::string folder = root + std::to_string(id);
            const auto categoryText = options.load(folder + "/0");
            if (!categoryText) {
                break;
            }
            allIds.insert(id);
            ++report.categories;
            // The category file through the game's loader (it is given no level files, so
            // that one bad level line does not hide the others, which are read one by one).
            std::optional<CategoryInfo> category;
            int count = 0;
            try {
                category = LoadCategory(id, lang, [&](const std::string& path) {
                    return path == folder + "/0" ? categoryText : std::nullopt;
                });
                // The level count follows the first comma. stoi throws when no number is there,
                // which reports the category and moves on to the next id.
                count = std::stoi(categoryText->substr(categoryText->find(',') + 1));
            } catch (const std::exception& e) {
                report.errors.push_back(folder + "/0: " + e.what());
                continue;
            }
            if (category->name.empty() || category->name.size() > 40) {
                report.errors.push_back(folder + "/0: the category needs a short name");
            }
            if (count < options.minLevels) {
                report.errors.push_back(folder + ": " + std::to_string(count) +
                                        " levels, fewer than " + std::to_string(options.minLevels));
            }
            // Both counters move on when a level is skipped, so distances between the levels
            // around it stay right. The limit of 100000 keeps a wildly wrong count from running
            // almost without end.
            for (int n = 0; n < count && n < 100000; ++n, ++global) {
                const std::string file = folder + "/" + std::to_string(n + 1);
                const auto text = options.load(file);
                if (!text) {
                    report.errors.push_back(file + ": the level file is missing");
                    continue;
                }
                LevelInfo info;
                try {
                    info = Utilities::CreateLevelInfo(n, *text);
                } catch (const std::exception& e) {
                    report.errors.push_back(file + ": " + e.what());
                    continue;
                }
                const auto& tutorials = TutorialLevels(lang);
                const std::vector<Path>* tutorial = nullptr;
                // Tutorial paths apply to the first category only and are matched by position, not
                // by their level field: n is 0 for level 1, which takes the first entry.
                if (id == 1 && n < static_cast<int>(tutorials.size())) {
                    tutorial = &tutorials[static_cast<std::size_t>(n)].paths;
                }
                for (const auto& e : CheckLevel(info, lang, blocked, onBoard, tutorial)) {
                    report.errors.push_back(file + ": " + e);
                }
                for (const auto& w : info.words) {
                    ++report.answerWords[lang][w];
                }
                // Kept even if CheckLevel found errors, so that the comparisons across the
                // language see each level that could be parsed.
                seen.push_back({file, id, global, tutorial != nullptr, info.words});
                texts[file] = {*text, U8(info.letters)};
                ++report.levels;
            }
            // With a count of 25 this looks for level 26; files further on are not looked for.
            if (options.load(folder + "/" + std::to_string(count + 1))) {
                report.errors.push_back(folder + "/" + std::to_string(count + 1) +
                                        ": a level file past the level count of the category");
            }
        }
        CheckLanguageRules(seen, texts, options.repeatGap, report.errors);
        if (options.weekly) {
            const std::string season = "weekly/" + lang;
            if (const auto text = options.load(season)) {
                CheckSeason(season, *text, lang, blocked, onBoard, seen, texts, report);
            } else {
                report.errors.push_back(season + ": missing");
            }
        }
        const int categories = id - 1;
        // Looks up to 20 ids past the gap for categories the loop above could not reach: with 1, 2
        // and 4 present, id is 3 and category 4 is reported.
        for (int later = id + 1; later <= id + 20; ++later) {
            if (options.load(root + std::to_string(later) + "/0")) {
                report.errors.push_back(root + std::to_string(later) +
                                        ": category ids are not consecutive (" +
                                        std::to_string(id) + " is missing)");
            }
        }
        if (categories < options.minCategories) {
            report.errors.push_back(root + ": " + std::to_string(categories) +
                                    " categories, fewer than " +
                                    std::to_string(options.minCategories));
        }
        // Every answer word has a short, clean description.
        const std::string dictPath = "Dictionary/" + lang;
        const auto dictText = options.load(dictPath);
        if (!dictText) {
            report.errors.push_back(dictPath + ": missing");
            continue;
        }
        std::map<std::u16string, std::string> dict;
        try {
            dict = ParseDictionary(*dictText, lang);
        } catch (const std::exception& e) {
            report.errors.push_back(e.what());
            continue;
        }
        for (const auto& [w, uses] : report.answerWords[lang]) {
            if (dict.count(w) == 0) {
                report.errors.push_back(dictPath + ": no description of " + Quote(w));
            }
        }
        for (const auto& [w, text] : dict) {
            // The size is in UTF-8 bytes, so a letter such as ş takes two of the 200.
            if (text.size() > 200) {
                report.errors.push_back(dictPath + ": the description of " + Quote(w) +
                                        " is too long");
            }
            for (const auto& t : Tokens(text, lang)) {
                if (blocked.count(t) != 0) {
                    report.errors.push_back(dictPath + ": the description of " + Quote(w) +
                                            " uses the blocked word " + Quote(t));
                }
            }
        }
    }
    // The mascot has both animations of every category id.
    const auto characters = options.load("config/characters.json");
    if (!characters) {
        report.errors.push_back("config/characters.json: missing");
    } else {
        for (int id : allIds) {
            for (const char* kind : {"_Start", "_Idle"}) {
                const std::string name = "Character_" + std::to_string(id) + kind;
                // This is a plain text search, not a JSON parse, so the file must have exactly one
                // space after the colon. The closing quote keeps a longer name from matching.
                if (characters->find("\"name\": \"" + name + "\"") == std::string::npos) {
                    report.errors.push_back("config/characters.json: no animation " + name);
                }
            }
        }
    }
    return report;
}

}  // namespace levelgen
