/*
 * Checks the game's content for each language and gathers what is wrong as texts in a Report
 * instead of stopping at the first finding. Validate drives the work: it reads files through
 * options.load, turns each level file into a LevelInfo and hands it to CheckLevel, which applies
 * the rules a level can be judged by alone. The levels are then kept as Seen records, from which
 * CheckLanguageRules judges repeats and difficulty and fills the curve in the figures. CheckSeason
 * measures the weekly puzzles against that curve, so it has to run afterwards. Descriptions are
 * checked against the answer words collected on the way, and the mascot files come last, once for
 * all languages.
 */
#include "Validator.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <optional>
#include <sstream>

#include "Alphabet.h"
#include "BlockedWords.h"
#include "Categories.h"
#include "ContentInputs.h"
#include "Generator.h"
#include "Tutorial.h"
#include "data/Utilities.h"

namespace levelgen {
namespace {

std::string Quote(const std::u16string& w) {
    return "\"" + U8(w) + "\"";
}

// Rounds for messages only; the checks compare the unrounded scores. So 4.96 and 5.04 both print
// as 5.0, and a message may show two equal figures for scores that differ.
std::string Score(double d) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", d);
    return text;
}

// The longest run that is still accepted: the eighth category of the same shape in a row passes,
// the ninth is reported.
constexpr int kSameShapeRun = 8;

// The words of a description, upper case, for the blocklist check.
std::vector<std::u16string> Tokens(const std::string& text, const std::string& lang) {
    // The text is raised to upper case before it is split, because InAlphabet accepts upper-case
    // letters. Any character it refuses ends the current word, and several such characters in a
    // row add no empty words, since only a non-empty `cur` is stored.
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
    // The last word may have no separator after it, so it is stored here.
    if (!cur.empty()) {
        out.push_back(cur);
    }
    return out;
}

}  // namespace

// The loader keeps its own copy of `dir`, so it may outlive the argument. A path without an
// extension gets ".txt": "Levels/en/1/0" reads "Levels/en/1/0.txt", while a path that has an
// extension is used as it stands. A file that cannot be opened gives nullopt, but an empty one
// gives an empty string, so callers can tell the two apart.
TextLoader DirectoryLoader(const std::filesystem::path& dir) {
    return [dir](const std::string& path) -> std::optional<std::string> {
        std::filesystem::path file = dir / path;
        if (!file.has_extension()) {
            file += ".txt";
        }
        // Binary mode leaves the line ends as they are in the file; CheckSeason strips the '\r'
        // itself.
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
}

std::vector<std::string> CheckLevel(const LevelInfo& info, const std::string& lang,
                                    const std::set<std::u16string>& blocked,
                                    const BlockedWords& onBoard,
                                    const std::vector<Path>* tutorial) {
    // The checks run in two stages. The first looks at the letters and the word list, beginning
    // with what FromLevelInfo found; the second searches the board and is reached only when the
    // first found nothing. An empty result means the level is sound, and callers measure its
    // difficulty only then.
    ReadLevel read = FromLevelInfo(info);
    std::vector<std::string> errors = read.errors;
    const Level& level = read.level;
    if (info.name.empty()) {
        errors.push_back("the level has no name");
    }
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
    // The searches below would fail again for the same cause: a word with a foreign letter, say,
    // could not be traced either. Returning here reports the cause without its consequences.
    if (!errors.empty()) {
        return errors;
    }
    bool allTraceable = true;
    for (const auto& w : level.words) {
        // One path is enough to know that the word can be traced, so the limit of 1 ends the
        // search early.
        if (FindPaths(level.board, w, 1).empty()) {
            errors.push_back("word " + Quote(w) + " cannot be traced on the letter board");
            allTraceable = false;
        }
    }
    // Words that can each be traced may still leave a tile unused together, so this is a check of
    // its own. FindCovering also fails when a single word has no path, which the loop above has
    // already reported; the flag prevents a second message for it.
    if (allTraceable && !FindCovering(level.board, level.words)) {
        errors.push_back("no tracing of the words uses every tile of the letter board");
    }
    if (const auto w = onBoard.FirstTraceable(level.board)) {
        errors.push_back("the blocked word " + Quote(*w) + " can be traced on the board");
    }
    for (const auto& e : CheckCrossword(level.words, level.crossword.entries)) {
        errors.push_back("crossword: " + e);
    }
    if (tutorial) {
        // Path i belongs to word i, so the order of the words in a tutorial level matters, not
        // just which words it has. The tiles are joined for the message, {0, 2, 1} becoming
        // "0-2-1".
        for (std::size_t i = 0; i < tutorial->size(); ++i) {
            std::string path;
            for (int t : (*tutorial)[i]) {
                path += (path.empty() ? "" : "-") + std::to_string(t);
            }
            // The size is tested first, so that a level with fewer words than tutorial paths is
            // reported and `level.words[i]` is not read past its end.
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
    // Also the key of this level in the `texts` map, which holds its line and letters.
    std::string file;
    int category = 0;
    // Distances between repeated answers are differences of this number, so it runs on from one
    // category to the next.
    int global = 0;  // number in the whole game of the language, from 0
    bool tutorial = false;
    std::vector<std::u16string> words;
    Difficulty difficulty;
    int side = 0;  // 0 while the level is not sound enough to be measured
};

// Returns a reference, so a language without bands needs an empty map that outlives the call; the
// static one serves for that. The options are const, which is why the lookup uses find and not
// operator[].
const std::map<std::u16string, int>& Bands(const ValidateOptions& options,
                                           const std::string& lang) {
    static const std::map<std::u16string, int> none;
    const auto it = options.bands.find(lang);
    return it == options.bands.end() ? none : it->second;
}

// As with Bands, a language without a list gets a static empty set, and its accepted words then
// count as none.
const std::set<std::u16string>& Accepted(const ValidateOptions& options, const std::string& lang) {
    static const std::set<std::u16string> none;
    const auto it = options.accepted.find(lang);
    return it == options.accepted.end() ? none : it->second;
}

// The common words that can be traced on a board (its answers aside), and how many of them
// the extra-word list accepts.
void MeasureExtraWords(const TileGrid& board, const std::vector<std::u16string>& answers,
                       const BlockedWords* common, const std::set<std::u16string>& accepted,
                       Figures& figures) {
    // Without a list of common words the board is not counted at all, so the figures stay at what
    // they were.
    if (common == nullptr) {
        return;
    }
    ++figures.boards;
    for (const auto& w : common->AllTraceable(board)) {
        // An answer is no extra word, so it enters neither count. That keeps commonAccepted a part
        // of commonTraceable, and their quotient between 0 and 1.
        if (std::find(answers.begin(), answers.end(), w) != answers.end()) {
            continue;
        }
        ++figures.commonTraceable;
        figures.commonAccepted += accepted.count(w) != 0 ? 1 : 0;
    }
}

// The letters asked rise through each category; no answer comes twice in a category, nor
// within kRepeatGap levels of the game; no two levels are the same line, the same words or
// the same board.
void CheckLanguageRules(const std::vector<Seen>& levels,
                        const std::map<std::string, std::pair<std::string, std::string>>& texts,
                        const ValidateOptions& options, std::vector<std::string>& errors,
                        std::vector<std::string>& warnings, Figures& figures) {
    const int gap = options.repeatGap;
    std::vector<CategoryCurve>& curve = figures.curve;
    // Each map leads from a text to the first level file that had it.
    std::map<std::string, std::string> lines, boards, wordSets;
    for (const auto& lv : levels) {
        // `at` throws for a file that is not in `texts`, so whoever adds a level to `levels` must
        // add its texts too, as Validate does.
        const auto& [line, letters] = texts.at(lv.file);
        // Sorting a copy makes the key independent of the order in which the words are asked: CAT,
        // ACT and ACT, CAT both give "ACT,CAT,". The comma keeps word borders apart, so AB, C does
        // not match A, BC.
        std::vector<std::u16string> sorted = lv.words;
        std::sort(sorted.begin(), sorted.end());
        std::string key;
        for (const auto& w : sorted) {
            key += U8(w) + ",";
        }
        // The address of the map tells which of the three texts is compared and how the message
        // names it. As emplace leaves an existing entry alone, a third copy is reported against
        // the first file, not the second.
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
    // The latest level that asked each word. These pointers, like those in `byCategory`, point
    // into `levels`, which must not change while they are in use.
    std::map<std::u16string, const Seen*> last;
    std::map<int, std::vector<const Seen*>> byCategory;
    for (const auto& lv : levels) {
        byCategory[lv.category].push_back(&lv);
        for (const auto& w : lv.words) {
            const auto it = last.find(w);
            ++figures.slots;
            // Counts an answer asked before anywhere in the language's levels, including repeats
            // far enough apart to be allowed.
            figures.repeatSlots += it != last.end() ? 1 : 0;
            if (it != last.end()) {
                if (it->second->category == lv.category) {
                    // The same category is refused at any distance, so the gap matters only
                    // between categories. With a gap of 30, a word of level 10 is reported in
                    // level 35 (25 levels later) but may return in level 40.
                    errors.push_back(lv.file + ": " + Quote(w) + " was already asked in " +
                                     it->second->file + ", in the same category");
                } else if (lv.global - it->second->global < gap) {
                    errors.push_back(lv.file + ": " + Quote(w) + " comes back only " +
                                     std::to_string(lv.global - it->second->global) +
                                     " levels after " + it->second->file + " (at least " +
                                     std::to_string(gap) + ")");
                }
            }
            // Set after the comparison, since the word would otherwise be compared with its own
            // level. Overwriting the entry makes the next distance count from the nearest earlier
            // use.
            last[w] = &lv;
        }
    }
    // The difficulty never falls inside a category and ends higher than it starts; each
    // category's mean is above the one before; no more than kSameShapeRun categories in a
    // row share the board size and the number of answers.
    std::optional<CategoryCurve> before;
    // How many categories up to the current one share its shape, itself included.
    int run = 0;
    // The map is ordered by id, so `before` is the nearest lower category that had a measured
    // level.
    for (const auto& [id, list] : byCategory) {
        const Seen* first = nullptr;
        const Seen* prev = nullptr;
        CategoryCurve c;
        c.id = id;
        int n = 0;
        for (const Seen* lv : list) {
            if (lv->tutorial || lv->side == 0) {
                continue;  // the tutorial levels follow the tutorial hand, not the curve
            }
            const double d = lv->difficulty.score;
            // Equal scores pass here; only a fall is reported. `prev` is the last level that was
            // measured, so skipped ones do not break the comparison.
            if (prev && d < prev->difficulty.score) {
                errors.push_back(lv->file + ": difficulty " + Score(d) + ", less than the " +
                                 Score(prev->difficulty.score) + " of " + prev->file);
            }
            first = first ? first : lv;
            prev = lv;
            c.side = lv->side;
            const int words = lv->difficulty.words;
            // The first measured level sets the minimum, so that the starting value of the field
            // cannot take part in it.
            c.minWords = n == 0 ? words : std::min(c.minWords, words);
            c.maxWords = std::max(c.maxWords, words);
            // The means hold plain sums until the division after the loop.
            c.mean += d;
            c.meanAsked += lv->difficulty.asked;
            c.meanRarity += lv->difficulty.rarity;
            c.meanTurns += lv->difficulty.turns;
            ++n;
        }
        // With nothing measured there is no mean to compare. The category adds no point to the
        // curve and leaves `before` and `run` untouched, so the next one is compared across it.
        if (n == 0) {
            continue;
        }
        // Catches a flat category: scores of 3.0, 3.0, 3.0 never fall, yet they do not rise
        // either. A category with one measured level has first == prev and is exempt.
        if (prev != first && prev->difficulty.score <= first->difficulty.score) {
            errors.push_back(prev->file + ": the difficulty does not rise through the category (" +
                             Score(first->difficulty.score) + " in " + first->file + ", " +
                             Score(prev->difficulty.score) + " here)");
        }
        c.first = first->difficulty.score;
        c.last = prev->difficulty.score;
        // The exit for n == 0 above keeps this from dividing by zero, and it must come before
        // push_back, which stores a copy of `c`.
        for (double* m : {&c.mean, &c.meanAsked, &c.meanRarity, &c.meanTurns}) {
            *m /= n;
        }
        curve.push_back(c);
        // Where the content does not hold the curve to these rules yet, what breaks them is
        // told as warnings.
        std::vector<std::string>& curveErrors = options.curve ? errors : warnings;
        // An equal mean is reported as well. The first measured category has no `before` and is
        // free.
        if (before && c.mean <= before->mean) {
            curveErrors.push_back(prev->file + ": category " + std::to_string(id) +
                                  " is on average no harder than category " +
                                  std::to_string(before->id) + " (" + Score(c.mean) + ", " +
                                  Score(before->mean) + ")");
        }
        // The board size of a category is that of its last measured level, while the answers are
        // compared by their smallest and largest number.
        const bool same = before && before->side == c.side && before->minWords == c.minWords &&
                          before->maxWords == c.maxWords;
        // A change of shape starts again at 1, as the current category is the first of its own
        // run. Every category past the limit gets a message, so a run of ten gives two.
        run = same ? run + 1 : 1;
        if (run > kSameShapeRun) {
            curveErrors.push_back(prev->file + ": more than " + std::to_string(kSameShapeRun) +
                                  " categories in a row have the same board size and answers");
        }
        before = c;
    }
}

// Takes the words by value, so that sorting them leaves the caller's order alone.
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
// Each week asks no word that a level asks, and is harder than the average level of the
// category that a player who began with the season is likely at by then (the categories
// spread evenly over the weeks).
void CheckSeason(const std::string& path, const std::string& text, const std::string& lang,
                 const std::set<std::u16string>& blocked, const BlockedWords& onBoard,
                 const std::vector<Seen>& levels,
                 const std::map<std::string, std::pair<std::string, std::string>>& texts,
                 const ValidateOptions& options, const BlockedWords* common, Report& report) {
    // The curve in these figures is read further down, so CheckLanguageRules must have filled it
    // for this language.
    Figures& figures = report.figures[lang];
    std::map<std::u16string, std::string> levelWords;
    for (const auto& lv : levels) {
        for (const auto& w : lv.words) {
            // A word asked in several levels stays with the first of them, which is the one the
            // message names.
            levelWords.emplace(w, lv.file);
        }
    }
    std::vector<std::string> weekLines;
    std::map<std::string, std::string> lines, boards, wordSets;
    // The maps start with the levels and then take in each week, so one lookup finds a repeat of
    // either.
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
        // getline removes only the '\n', so a file with Windows line ends would leave a '\r' in
        // the line and spoil the date and the comparison of lines.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Blank lines and those beginning with '#' are not counted, so a week's number is its
        // place among the level lines, not in the file.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (!started) {
            // "start " has six characters, so the date begins at index 6; substr runs only once
            // the prefix is known to be there. Without a valid start line the season is given up
            // and no week is checked.
            if (line.rfind("start ", 0) != 0 || !IsDate(line.substr(6))) {
                report.errors.push_back(path + ": the season must begin with \"start YYYY-MM-DD\"");
                return;
            }
            started = true;
            continue;
        }
        ++week;
        ++report.weeks;
        weekLines.push_back(line);
    }
    week = 0;
    for (const std::string& line : weekLines) {
        // The number advances before the line is parsed, so a week that cannot be read still takes
        // its place and the later ones keep their numbers.
        const std::string where = path + ": week " + std::to_string(++week);
        LevelInfo info;
        try {
            info = Utilities::CreateLevelInfo(0, line);
        } catch (const std::exception& e) {
            report.errors.push_back(where + ": " + e.what());
            continue;
        }
        const auto errors = CheckLevel(info, lang, blocked, onBoard, nullptr);
        for (const auto& e : errors) {
            report.errors.push_back(where + ": " + e);
        }
        for (const auto& w : info.words) {
            ++report.answerWords[lang][w];  // so that each needs a description too
            // Unlike answers in the levels, a weekly word is refused however far away the level
            // is.
            if (const auto it = levelWords.find(w); it != levelWords.end()) {
                ++figures.weeklyInLevels;
                (options.curve ? report.errors : report.warnings)
                    .push_back(where + ": " + Quote(w) + " is an answer of " + it->second + " too");
            }
        }
        // Only a sound week is measured, but the comparison of texts further down runs for unsound
        // ones too.
        if (errors.empty()) {
            const Level level = FromLevelInfo(info).level;
            const double d = Measure(level, Bands(options, lang)).score;
            figures.weekly.push_back(d);
            MeasureExtraWords(level.board, level.words, common, Accepted(options, lang), figures);
            const auto& curve = figures.curve;
            // The curve is empty when no level of the language could be measured, and there is
            // then no category to compare with.
            if (!curve.empty()) {
                // SeasonCategory is given the week counted from 0, and its result is used as an
                // index into the curve, not as a category id. The two differ when a category was
                // left out of the curve, so the message takes the id from `around`.
                const auto& around = curve[static_cast<std::size_t>(
                    SeasonCategory(week - 1, static_cast<int>(curve.size())))];
                if (d <= around.mean) {
                    (options.curve ? report.errors : report.warnings)
                        .push_back(where + ": difficulty " + Score(d) + ", no harder than the " +
                                   Score(around.mean) + " of category " +
                                   std::to_string(around.id));
                }
            }
        }
        // The three arrays run in parallel: entry k of each belongs to the same comparison, so
        // they must be changed together.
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

// Each language goes through the same steps: its categories and levels, the rules across them, the
// season, the extra words and the descriptions. Findings are added to the report and the work goes
// on where it can, so one run shows as many of them as possible.
Report Validate(const ValidateOptions& options) {
    Report report;
    // The ids of all languages together, so that a mascot file they share is checked once.
    std::set<int> allIds;
    for (const auto& lang : options.langs) {
        const std::string root = "Levels/" + lang + "/";
        const auto blockedIt = options.blocked.find(lang);
        const std::set<std::u16string> none;
        // Binds to the list or to `none` without a copy; `none` lives as long as this pass of the
        // loop, and so does every use of `blocked`.
        const auto& blocked = blockedIt == options.blocked.end() ? none : blockedIt->second;
        const auto rudeIt = options.rude.find(lang);
        // Built once per language for the boards, from both lists. Answers, extra words and
        // descriptions are checked against `blocked` alone.
        const BlockedWords onBoard(
            UntraceableWords(blocked, rudeIt == options.rude.end() ? none : rudeIt->second));
        Figures& figures = report.figures[lang];
        std::optional<BlockedWords> common;
        if (const auto it = options.common.find(lang); it != options.common.end()) {
            common.emplace(it->second);
        }
        // Null when the language has no list of common words. MeasureExtraWords then counts
        // nothing, and the check of the accepted share is skipped.
        const BlockedWords* commonWords = common ? &*common : nullptr;
        // The extra-word list accepts no blocked word.
        for (const auto& w : Accepted(options, lang)) {
            if (blocked.count(w) != 0) {
                report.errors.push_back("Words/" + lang + ": the blocked word " + Quote(w) +
                                        " would count as an extra word");
            }
        }
        if (blockedIt == options.blocked.end()) {
            report.errors.push_back(root + ": no blocklist for \"" + lang + "\"");
        }
        std::vector<Seen> seen;
        std::map<std::string, std::pair<std::string, std::string>> texts;  // line, letters
        int global = 0;
        int id = 1;
        // Ends at the first id without a "/0" file, so afterwards `id` is that missing number. A
        // category file that cannot be read is passed over with `continue` and does not end the
        // loop.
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
                // The number after the first comma is the level count: "Name,25" gives 25. stoi
                // throws when it finds no number, which is reported like a failure of the loader.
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
            // Files are numbered from 1, `n` from 0. `global` advances in the loop header, so a
            // missing or unreadable level still takes its number and the distances between the
            // others stay right. The fixed bound stops a senseless count from running on.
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
                // The entry is chosen by its place in the list, so the entries must stand in level
                // order from level 1 without a gap.
                if (id == 1 && n < static_cast<int>(tutorials.size())) {
                    tutorial = &tutorials[static_cast<std::size_t>(n)].paths;
                }
                const auto errors = CheckLevel(info, lang, blocked, onBoard, tutorial);
                for (const auto& e : errors) {
                    report.errors.push_back(file + ": " + e);
                }
                // Words of an unsound level are counted too, so their descriptions are still asked
                // for.
                for (const auto& w : info.words) {
                    ++report.answerWords[lang][w];
                }
                // An unsound level is kept with side 0: its words, line and board still take part
                // in the search for repeats, while the difficulty curve passes over it.
                Seen lv{file, id, global, tutorial != nullptr, info.words, {}, 0};
                if (errors.empty()) {
                    const Level level = FromLevelInfo(info).level;
                    lv.difficulty = Measure(level, Bands(options, lang));
                    lv.side = level.board.n;
                    MeasureExtraWords(level.board, level.words, commonWords,
                                      Accepted(options, lang), figures);
                }
                seen.push_back(std::move(lv));
                texts[file] = {*text, U8(info.letters)};
                ++report.levels;
            }
            // Looks only at the next number: with a count of 20, file 21 must not exist.
            if (options.load(folder + "/" + std::to_string(count + 1))) {
                report.errors.push_back(folder + "/" + std::to_string(count + 1) +
                                        ": a level file past the level count of the category");
            }
        }
        // Needs the levels of the whole language, and has to come before CheckSeason, which reads
        // the curve it fills.
        CheckLanguageRules(seen, texts, options, report.errors, report.warnings, figures);
        if (options.weekly) {
            const std::string season = "weekly/" + lang;
            if (const auto text = options.load(season)) {
                CheckSeason(season, *text, lang, blocked, onBoard, seen, texts, options,
                            commonWords, report);
            } else {
                report.errors.push_back(season + ": missing");
            }
        }
        // Taken after the season, so that the weekly answers are included.
        figures.distinctAnswers = static_cast<int>(report.answerWords[lang].size());
        // Guards the division. The shares are fractions and turned into percent for the message
        // only: 45 accepted of 60 is 0.75, which a minimum of 0.8 reports as 75.0 % against 80.0
        // %.
        if (figures.commonTraceable > 0) {
            const double share =
                static_cast<double>(figures.commonAccepted) / figures.commonTraceable;
            const auto min = options.minAcceptedShare.find(lang);
            if (min != options.minAcceptedShare.end() && share < min->second) {
                report.errors.push_back("Words/" + lang + ": the extra-word list accepts " +
                                        Score(share * 100) +
                                        " % of the common words the boards "
                                        "let a player trace, fewer than " +
                                        Score(min->second * 100) + " %");
            }
        }
        const int categories = id - 1;
        // Tells a gap from the real end. If 13 is the first missing id, there are 12 categories,
        // and 14 to 33 are tried; each one found is reported, since the loop above did not reach
        // it.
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
            // Only the checks of descriptions are left for this language, so moving on to the next
            // one skips nothing else.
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
            // size() counts bytes, so a letter outside ASCII takes up more than one of the 200 in
            // UTF-8.
            if (text.size() > 200) {
                report.errors.push_back(dictPath + ": the description of " + Quote(w) +
                                        " is too long");
            }
            for (const auto& t : Tokens(text, lang)) {
                // From three letters on, a word that merely begins with the answer counts as well:
                // CATS gives CAT away, and so would CATTLE. A two-letter answer has to match
                // whole, as too many unrelated words begin with the same two letters.
                if (t == w || (w.size() >= 3 && t.rfind(w, 0) == 0)) {
                    report.errors.push_back(dictPath + ": the description of " + Quote(w) +
                                            " gives the word away");
                }
                if (blocked.count(t) != 0) {
                    report.errors.push_back(dictPath + ": the description of " + Quote(w) +
                                            " uses the blocked word " + Quote(t));
                }
            }
        }
    }
    // Every category id has its mascot file, with its look and both animations.
    for (int id : allIds) {
        const std::string file = CharactersFile(id);
        const auto characters = options.load(file);
        if (!characters) {
            report.errors.push_back(file + ": missing");
            continue;
        }
        // A plain text search, so the file must be written with exactly this spacing. The comma
        // after the number keeps id 3 from being found in 30.
        if (characters->find("\"id\": " + std::to_string(id) + ",") == std::string::npos) {
            report.errors.push_back(file + ": no look of category " + std::to_string(id));
        }
        for (const char* kind : {"_Start", "_Idle"}) {
            const std::string name = "Character_" + std::to_string(id) + kind;
            if (characters->find("\"name\": \"" + name + "\"") == std::string::npos) {
                report.errors.push_back(file + ": no animation " + name);
            }
        }
    }
    return report;
}

}  // namespace levelgen
