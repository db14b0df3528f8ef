#include "Generator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "Alphabet.h"
#include "BlockedWords.h"
#include "Crossword.h"
#include "Difficulty.h"
#include "Level.h"
#include "Rng.h"
#include "TileGrid.h"
#include "Tutorial.h"

namespace levelgen {
namespace {

// The most letters a level of side n may ask for: every tile used, and not so many
// shared tiles that the board turns into a maze.
int MaxLetters(int n) {
    switch (n) {
        case 2:
            return 6;
        case 3:
            return 14;
        case 4:
            return 24;
        case 5:
            return 37;
        default:
            return 52;
    }
}

double BandWeight(int band) {
    return band == 1 ? 6.0 : band == 2 ? 3.0 : band == 3 ? 1.0 : 0.5;
}

bool Contains(const std::u16string& a, const std::u16string& b) {
    return a.find(b) != std::u16string::npos || b.find(a) != std::u16string::npos;
}

class LanguageGenerator {
public:
    LanguageGenerator(const GenerateOptions& options, std::string lang,
                      const std::vector<CategorySpec>& categories)
        : options_(options),
          lang_(std::move(lang)),
          categories_(categories),
          vocab_(LoadVocabulary(options.root, lang_)),
          blockedOnBoard_(UntraceableWords(vocab_.blocked, vocab_.rude)),
          alphabet_(Alphabet(lang_)) {
        for (const auto& w : vocab_.words) {
            uses_[w.word] = 0;
            bands_[w.word] = w.band;
            // By the word alone, so that a new description moves no other word.
            if (Rng::Mix(0, U8(w.word)) % kReserveEvery == 0) {
                reserved_.insert(w.word);
            }
        }
        std::istringstream in(ReadFile(options.root / "tools/levelgen/tutorial.tsv"));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream f(line);
            std::string lang, a, b;
            int level = 0;
            if (line.empty() || line[0] == '#' || !(f >> lang >> level >> a >> b)) {
                continue;
            }
            if (lang == lang_) {
                fixedTutorials_[level] = {Upper(U16(a), lang_), Upper(U16(b), lang_)};
                for (const auto& w : fixedTutorials_[level]) {
                    if (vocab_.blocked.count(w) != 0 || vocab_.described.count(w) == 0) {
                        throw std::runtime_error(lang_ + ": the tutorial word " + U8(w) +
                                                 " is blocked or has no description");
                    }
                }
            }
        }
    }

    void Run(Files& files) {
        int global = 0;  // the level's number in the whole game, from 0
        for (const auto& spec : categories_) {
            const auto started = std::chrono::steady_clock::now();
            const std::string dir = "Levels/" + lang_ + "/" + std::to_string(spec.id) + "/";
            files[dir + "0.txt"] =
                spec.Name(lang_) + "," + std::to_string(options_.levelsPerCategory);
            const int tutorials = spec.id == 1 ? static_cast<int>(TutorialLevels(lang_).size()) : 0;
            const auto usesBefore = uses_;
            const auto lastBefore = lastLevel_;
            std::vector<Level> levels = MakeCategory(spec, tutorials, global);
            const double mean = Harden(spec, tutorials, global, levels);
            curve_.push_back(mean);
            // The levels go from the easiest to the hardest by the difficulty measure; the
            // tutorial levels keep their places.
            std::stable_sort(levels.begin() + tutorials, levels.end(),
                             [this](const Level& a, const Level& b) {
                                 return Measure(a, bands_).score < Measure(b, bands_).score;
                             });
            uses_ = usesBefore;
            lastLevel_ = lastBefore;
            for (int j = 0; j < options_.levelsPerCategory; ++j, ++global) {
                Level& level = levels[static_cast<std::size_t>(j)];
                level.name = spec.Name(lang_) + " " + std::to_string(j + 1);
                for (const auto& w : level.words) {
                    ++uses_[w];
                    lastLevel_[w] = global;
                }
                files[dir + std::to_string(j + 1) + ".txt"] = FormatLevelLine(level);
                shippedSets_.insert(WordSet(level.words));
                shippedBoards_.insert(level.board.tiles);
            }
            if (options_.log) {
                *options_.log << lang_ << " category " << spec.id << " (" << spec.Name(lang_)
                              << "): " << options_.levelsPerCategory << " levels, mean difficulty "
                              << mean << "; failed tries: words " << failures_[0] << ", crossword "
                              << failures_[1] << ", board " << failures_[2] << ", blocked "
                              << failures_[3] << "; " << hardened_ << " levels made again harder; "
                              << std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - started)
                                     .count()
                              << " ms" << std::endl;
                std::fill(std::begin(failures_), std::end(failures_), 0);
                hardened_ = 0;
            }
        }
        if (options_.log) {
            int distinct = 0;
            for (const auto& [w, n] : uses_) {
                distinct += n > 0 ? 1 : 0;
            }
            *options_.log << lang_ << ": " << distinct << " distinct answer words of "
                          << vocab_.words.size() << " in the vocabulary" << std::endl;
        }
    }

    // The season of weekly puzzles, made after the levels so that it can keep clear of them:
    // no week has the words or the board of a shipped level or of another week, and no
    // word is asked twice in the season. The gap rule of the levels does not apply.
    void RunSeason(const SeasonSpec& season, Files& files) {
        std::string text = "# Weekly puzzles (" + lang_ +
                           "): week 1 begins at 00:00 UTC of the start date, each next week "
                           "seven days later.\n# Made by `levelgen generate` from "
                           "tools/levelgen/weekly.tsv (see tools/README.md).\nstart " +
                           season.start + "\n";
        std::set<std::u16string> usedInSeason;
        const int count = static_cast<int>(categories_.size());
        // The words no level asks: those kept for the season and those the levels left.
        std::set<std::u16string> unasked;
        for (const auto& [w, n] : uses_) {
            if (n == 0) {
                unasked.insert(w);
            }
        }
        for (int week = 0; week < season.weeks; ++week) {
            Rng rng(Rng::Mix(options_.seed, lang_ + "/weekly/" + std::to_string(week + 1)));
            const int around = SeasonCategory(week, count);
            std::optional<Level> level;
            // Each step tries kWeekTries levels: a try that comes out too easy or repeats a
            // level asks a letter more; one that cannot be made from these words, a letter
            // fewer. A step that makes none goes on with the category a row up: a smaller
            // board is easier to lay out from the rarer words no level asks, and their rarity
            // keeps it hard.
            for (int step = 0; step <= kWeekSteps && !level; ++step) {
                const int from = std::max(0, std::min(count - 1, around + season.ahead) - step);
                level =
                    MakeWeek(categories_[static_cast<std::size_t>(from)], season.extra,
                             curve_[static_cast<std::size_t>(around)], usedInSeason, unasked, rng);
            }
            if (!level) {
                throw std::runtime_error(lang_ + ": week " + std::to_string(week + 1) +
                                         " cannot be made harder than category " +
                                         std::to_string(around + 1) + " from words no level asks");
            }
            level->name = season.Name(lang_);
            for (const auto& w : level->words) {
                ++uses_[w];
                usedInSeason.insert(w);
            }
            shippedSets_.insert(WordSet(level->words));
            shippedBoards_.insert(level->board.tiles);
            text += FormatLevelLine(*level) + "\n";
        }
        files["weekly/" + lang_ + ".txt"] = text;
    }

    // A week made like the last level of `row`: its board, an answer fewer than its most (as
    // many as the board needs), a band less common and its most letters plus `extra`, from
    // the words no level asks, harder than `above`; nullopt when none comes of kWeekTries.
    std::optional<Level> MakeWeek(CategorySpec spec, int extra, double above,
                                  const std::set<std::u16string>& usedInSeason,
                                  const std::set<std::u16string>& unasked, Rng& rng) {
        spec.id = 0;
        const int fill = (spec.side * spec.side + spec.maxLetters - 1) / spec.maxLetters;
        spec.minWords = spec.maxWords =
            std::max({spec.minWords, spec.maxWords - 1, std::min(fill, spec.maxWords)});
        spec.maxBand = std::min(kMaxBand, spec.maxBand + 1);
        const int most = std::min(spec.maxWords * spec.maxLetters, MaxLetters(spec.side));
        const int least = std::max(spec.minWords * spec.minLetters, spec.side * spec.side);
        const int base = spec.maxAsked + extra;
        for (int tries = 0, more = 0; tries < kWeekTries; ++tries) {
            spec.minAsked = spec.maxAsked = std::clamp(base + more, least, most);
            Level made;
            try {
                made = MakeLevel(spec, 0, 1, 0, usedInSeason, rng, 0, &unasked, kWeekAttempts);
            } catch (const std::runtime_error&) {
                more = std::max(more - 1, -kFewerLetters);
                continue;
            }
            if (shippedSets_.count(WordSet(made.words)) == 0 &&
                shippedBoards_.count(made.board.tiles) == 0 &&
                Measure(made, bands_).score > above) {
                return made;
            }
            ++more;
        }
        return std::nullopt;
    }

private:
    static constexpr int kMaxBand = 4;           // the least common band an answer may have
    static constexpr int kFewerLetters = 3;      // how far a level may fall short of its letters
    static constexpr int kHardenRounds = 60;     // levels a category too easy may make again
    static constexpr int kHardenAttempts = 150;  // draws of words for each of them
    static constexpr int kWeekTries = 10;        // levels a week tries from one category row
    static constexpr int kWeekSteps = 8;         // ... and rows up it goes before it gives up
    static constexpr int kWeekAttempts = 60;     // draws of words for each of those levels
    // One described word in kReserveEvery is kept for the weekly season: no level asks it.
    static constexpr std::uint64_t kReserveEvery = 8;

    // The levels of one category in the order they were made. `global` is the number of
    // its first level in the whole game.
    std::vector<Level> MakeCategory(const CategorySpec& spec, int tutorials, int global) {
        std::vector<Level> levels;
        std::set<std::u16string> usedInCategory;
        for (int j = 0; j < options_.levelsPerCategory; ++j) {
            Rng rng(Rng::Mix(options_.seed,
                             lang_ + "/" + std::to_string(spec.id) + "/" + std::to_string(j)));
            std::optional<Level> made;
            if (j < tutorials) {
                made =
                    MakeTutorial(TutorialLevels(lang_)[static_cast<std::size_t>(j)], global, rng);
            }
            // A level that cannot be made asks a letter less, as long as the category's range
            // allows: the levels are ordered by difficulty afterwards, so nothing else moves.
            for (int fewer = 0; !made; ++fewer) {
                try {
                    made = MakeLevel(spec, j - tutorials, options_.levelsPerCategory - tutorials,
                                     global, usedInCategory, rng, fewer);
                } catch (const std::runtime_error&) {
                    if (fewer >= kFewerLetters) {
                        throw;
                    }
                }
            }
            Level level = std::move(*made);
            for (const auto& w : level.words) {
                ++uses_[w];
                usedInCategory.insert(w);  // no word twice in a category
            }
            levels.push_back(std::move(level));
        }
        return levels;
    }

    // A category must be on average harder than the one before. While it is not, its
    // easiest level is made again like its last one, asking a letter more for every five
    // levels made again so far (as far as the words and the board allow) and, after two, from
    // words a band less common, until the mean is above. Returns the mean.
    double Harden(const CategorySpec& spec, int tutorials, int global, std::vector<Level>& levels) {
        double mean = MeanDifficulty(levels, tutorials);
        const int made = options_.levelsPerCategory - tutorials;
        for (int round = 0; !curve_.empty() && mean <= curve_.back(); ++round) {
            if (round == kHardenRounds) {
                throw std::runtime_error(lang_ + ": category " + std::to_string(spec.id) +
                                         " stays no harder than the one before (" +
                                         std::to_string(mean) + ", " +
                                         std::to_string(curve_.back()) + ")");
            }
            std::size_t easiest = static_cast<std::size_t>(tutorials);
            for (std::size_t j = easiest; j < levels.size(); ++j) {
                if (Measure(levels[j], bands_).score < Measure(levels[easiest], bands_).score) {
                    easiest = j;
                }
            }
            std::set<std::u16string> used;
            for (std::size_t j = 0; j < levels.size(); ++j) {
                if (j != easiest) {
                    used.insert(levels[j].words.begin(), levels[j].words.end());
                }
            }
            Rng rng(Rng::Mix(options_.seed, lang_ + "/" + std::to_string(spec.id) + "/harder/" +
                                                std::to_string(round)));
            // From the third round on, a band less common too.
            CategorySpec rarer = spec;
            rarer.maxBand = std::min(kMaxBand, spec.maxBand + (round >= 2 ? 1 : 0));
            std::optional<Level> harder;
            for (int more = 1 + round / 5; !harder && more > 0; --more) {
                try {
                    harder = MakeLevel(rarer, made - 1, made, global, used, rng, -more, nullptr,
                                       kHardenAttempts);
                } catch (const std::runtime_error&) {
                }
            }
            if (!harder ||
                Measure(*harder, bands_).score <= Measure(levels[easiest], bands_).score) {
                continue;
            }
            for (const auto& w : levels[easiest].words) {
                --uses_[w];
            }
            for (const auto& w : harder->words) {
                ++uses_[w];
            }
            levels[easiest] = std::move(*harder);
            mean = MeanDifficulty(levels, tutorials);
            ++hardened_;
        }
        return mean;
    }

    double MeanDifficulty(const std::vector<Level>& levels, int tutorials) const {
        double sum = 0;
        for (std::size_t j = static_cast<std::size_t>(tutorials); j < levels.size(); ++j) {
            sum += Measure(levels[j], bands_).score;
        }
        return levels.size() > static_cast<std::size_t>(tutorials)
                   ? sum / static_cast<double>(levels.size() - static_cast<std::size_t>(tutorials))
                   : 0;
    }

    static std::vector<std::u16string> WordSet(std::vector<std::u16string> words) {
        std::sort(words.begin(), words.end());
        return words;
    }

    // Levels 1 and 2 of category 1: the words lie along the tutorial hand's paths.
    Level MakeTutorial(const TutorialLevel& tut, int global, Rng& rng) {
        std::vector<std::pair<double, std::vector<std::u16string>>> options;
        const int n = 2;  // the tutorial hand's paths are drawn on a 2 x 2 board
        const auto fixed = fixedTutorials_.find(tut.level);
        // Fixed tutorial words need not be on the word list (a word of two letters is not).
        std::vector<WordEntry> fixedEntries;
        if (fixed != fixedTutorials_.end()) {
            for (const auto& w : fixed->second) {
                fixedEntries.push_back({w, 1, ""});
            }
        }
        const std::vector<WordEntry>& candidates =
            fixed != fixedTutorials_.end() ? fixedEntries : vocab_.words;
        for (const auto& a : candidates) {
            if ((a.band != 1 && fixed == fixedTutorials_.end()) ||
                a.word.size() != tut.paths[0].size()) {
                continue;
            }
            for (const auto& b : candidates) {
                if ((b.band != 1 && fixed == fixedTutorials_.end()) ||
                    b.word.size() != tut.paths[1].size() || a.word == b.word ||
                    !Free(a.word, global) || !Free(b.word, global)) {
                    continue;
                }
                if (fixed != fixedTutorials_.end() &&
                    (a.word != fixed->second[0] || b.word != fixed->second[1])) {
                    continue;
                }
                TileGrid board{n, std::u16string(static_cast<std::size_t>(n * n), u'\0')};
                bool ok = true;
                const std::vector<std::u16string> words{a.word, b.word};
                for (std::size_t i = 0; i < 2 && ok; ++i) {
                    for (std::size_t k = 0; k < words[i].size() && ok; ++k) {
                        char16_t& t = board.tiles[static_cast<std::size_t>(tut.paths[i][k])];
                        ok = t == u'\0' || t == words[i][k];
                        t = words[i][k];
                    }
                }
                if (ok && board.tiles.find(u'\0') == std::u16string::npos &&
                    !blockedOnBoard_.FirstTraceable(board)) {
                    const double w = 1.0 / ((1 + uses_[a.word]) * (1 + uses_[a.word]) *
                                            (1 + uses_[b.word]) * (1 + uses_[b.word]));
                    options.push_back({w, words});
                }
            }
        }
        while (!options.empty()) {
            const std::size_t pick = Pick(options, rng);
            const auto words = options[pick].second;
            options.erase(options.begin() + static_cast<long>(pick));
            auto cw = BuildCrossword(words, rng, 40, 4);
            if (!cw) {
                continue;
            }
            Level level;
            level.words = words;
            level.board = {n, std::u16string(static_cast<std::size_t>(n * n), u'\0')};
            for (std::size_t i = 0; i < 2; ++i) {
                for (std::size_t k = 0; k < words[i].size(); ++k) {
                    level.board.tiles[static_cast<std::size_t>(tut.paths[i][k])] = words[i][k];
                }
            }
            level.crossword = *cw;
            level.puzzleDimension = std::max(cw->rows, cw->cols);
            return level;
        }
        throw std::runtime_error(lang_ + ": no words fit the tutorial paths of level " +
                                 std::to_string(tut.level));
    }

    template <class T>
    std::size_t Pick(const std::vector<std::pair<double, T>>& options, Rng& rng) {
        double total = 0;
        for (const auto& o : options) {
            total += o.first;
        }
        double r = static_cast<double>(rng.Next() >> 11) / 9007199254740992.0 * total;
        for (std::size_t i = 0; i < options.size(); ++i) {
            r -= options[i].first;
            if (r < 0) {
                return i;
            }
        }
        return options.size() - 1;
    }

    // A word may come back only when it has not been asked in the last kRepeatGap levels.
    // `global` is the number of the first level of the category being made: its levels are
    // put in order of difficulty once they are all made, so any of them may come first.
    bool Free(const std::u16string& w, int global) const {
        const auto it = lastLevel_.find(w);
        return it == lastLevel_.end() || global - it->second >= kRepeatGap;
    }

    // A word that a level may ask, with what the draw weighs it by.
    struct Candidate {
        const WordEntry* entry;
        int length;
        int uses;
        std::array<std::uint8_t, 32> counts;  // by letter of the alphabet: how often it occurs
    };
    using Pool = std::vector<Candidate>;

    // The words of the vocabulary that level `global` may ask at `maxBand`: not in the
    // category yet, not asked in the last levels of the game. Built once per level and band,
    // since nothing it depends on changes while the level is being made.
    Pool MakePool(const CategorySpec& spec, int maxBand, int global,
                  const std::set<std::u16string>& avoid, const std::set<std::u16string>* only) {
        Pool pool;
        for (const auto& e : vocab_.words) {
            const int len = static_cast<int>(e.word.size());
            const bool own = only ? only->count(e.word) != 0 : reserved_.count(e.word) == 0;
            if (e.band <= maxBand && len >= spec.minLetters && len <= spec.maxLetters && own &&
                avoid.count(e.word) == 0 && (only || Free(e.word, global))) {
                Candidate c{&e, len, uses_[e.word], {}};
                // The word list holds only letters of the alphabet (LoadWordList checks it),
                // which leaves the last counter free: it takes anything else.
                for (char16_t letter : e.word) {
                    ++c.counts[std::min(alphabet_.find(letter), c.counts.size() - 1)];
                }
                pool.push_back(c);
            }
        }
        return pool;
    }

    // How many letters the two words have in common, counted with repeats.
    static int SharedLetters(const Candidate& a, const Candidate& b) {
        int shared = 0;
        for (std::size_t k = 0; k < a.counts.size(); ++k) {
            shared += std::min(a.counts[k], b.counts[k]);
        }
        return shared;
    }

    // `count` words of `pool` that together ask exactly `asked` letters, or nullopt.
    std::optional<std::vector<std::u16string>> PickWords(const CategorySpec& spec, int count,
                                                         int asked, const Pool& pool, Rng& rng) {
        const int n = spec.side;
        std::vector<const Candidate*> chosen;
        int letters = 0;
        std::vector<std::pair<double, const Candidate*>> options;
        for (int i = 0; i < count; ++i) {
            const int left = count - i - 1;
            options.clear();
            for (const Candidate& e : pool) {
                const int len = e.length;
                const int rest = asked - letters - len;
                if (rest < left * spec.minLetters || rest > left * spec.maxLetters) {
                    continue;
                }
                bool fits = true;
                int shared = 0;
                for (const Candidate* c : chosen) {
                    fits = fits && !Contains(c->entry->word, e.entry->word);
                    shared = std::max(shared, SharedLetters(*c, e));
                }
                // A word must cross another in the crossword.
                const int needed = chosen.empty() ? 0 : n == 2 ? len - 1 : 1;
                if (!fits || shared < needed) {
                    continue;
                }
                const double u = 1.0 + e.uses;
                const double s = 1.0 + std::min(shared, 4);
                // Late in the game the words asked least so far are mostly rare ones whose
                // letters cross badly and spell blocked words on a big board; there a milder
                // lean towards them keeps the boards makeable.
                const double fresh = n >= 6 ? u : u * u;
                options.push_back({BandWeight(e.entry->band) * s * s * s / fresh, &e});
            }
            if (options.empty()) {
                return std::nullopt;
            }
            chosen.push_back(options[Pick(options, rng)].second);
            letters += chosen.back()->length;
        }
        std::vector<std::u16string> words;
        for (const Candidate* c : chosen) {
            words.push_back(c->entry->word);
        }
        return words;
    }

    // Level j of the `levels` generated ones of a category (tutorial levels not counted).
    // `fewer`: letters fewer than the even rise asks, down to the least the category asks (a
    // negative one asks more, up to what the words and the board can hold). `only`: the words
    // to draw from (the weekly season's), which the gap rule does not bind; else every word
    // that is not kept for the season.
    Level MakeLevel(const CategorySpec& spec, int j, int levels, int global,
                    const std::set<std::u16string>& used, Rng& rng, int fewer,
                    const std::set<std::u16string>* only = nullptr, int attempts = 1000) {
        const int count = spec.minWords + (spec.maxWords - spec.minWords + 1) * j / levels;
        // The letters asked rise evenly from the first level to the last.
        const int rise =
            spec.minAsked + (spec.maxAsked - spec.minAsked) * j / std::max(1, levels - 1);
        const int asked = std::max(
            spec.minAsked, std::min(rise - fewer, std::max(rise, std::min(count * spec.maxLetters,
                                                                          MaxLetters(spec.side)))));
        if (asked < count * spec.minLetters || asked > count * spec.maxLetters ||
            asked < spec.side * spec.side || asked > MaxLetters(spec.side)) {
            throw std::runtime_error(lang_ + ": category " + std::to_string(spec.id) + ", level " +
                                     std::to_string(j + 1) + ": " + std::to_string(count) +
                                     " words cannot ask " + std::to_string(asked) +
                                     " letters on this board");
        }
        std::map<int, Pool> pools;  // by the least common band allowed
        for (int attempt = 0; attempt < attempts; ++attempt) {
            // The rules on repeats always hold; when words run short, less common bands
            // widen the pool instead.
            // (Not into the wider band 4 unless the category allows it.)
            const int maxBand = std::min(std::max(spec.maxBand, kMaxBand - 1),
                                         spec.maxBand + attempt * 3 / attempts);
            auto pool = pools.find(maxBand);
            if (pool == pools.end()) {
                pool = pools.emplace(maxBand, MakePool(spec, maxBand, global, used, only)).first;
            }
            auto words = PickWords(spec, count, asked, pool->second, rng);
            if (!words) {
                ++failures_[0];
                continue;
            }
            auto cw = BuildCrossword(*words, rng, 30, std::min(10, spec.maxLetters + 2));
            if (!cw) {
                ++failures_[1];
                continue;
            }
            // Several boards for the same words: one may not spell a blocked word.
            for (int r = 0; r < 4; ++r) {
                auto emb =
                    Embed(*words, spec.side, rng, spec.side >= 6 ? 6000 : 3000, &blockedOnBoard_);
                if (!emb) {
                    ++failures_[2];
                } else if (blockedOnBoard_.FirstTraceable(emb->board)) {
                    ++failures_[3];
                } else {
                    return Arrange(*words, *cw, emb->board);
                }
            }
        }
        throw std::runtime_error(lang_ + ": could not make level " + std::to_string(j + 1) +
                                 " of category " + std::to_string(spec.id) + " (" +
                                 std::to_string(count) + " words, " + std::to_string(asked) +
                                 " letters; failed tries: words " + std::to_string(failures_[0]) +
                                 ", crossword " + std::to_string(failures_[1]) + ", board " +
                                 std::to_string(failures_[2]) + ")");
    }

    // Words in reading order of the crossword (by start cell), which is also the grid
    // word order: hints then go round the grid from the top left.
    static Level Arrange(const std::vector<std::u16string>& words, const Crossword& cw,
                         const TileGrid& board) {
        std::vector<Placement> entries = cw.entries;
        std::sort(entries.begin(), entries.end(), [](const Placement& a, const Placement& b) {
            return std::tie(a.row, a.col, a.dir) < std::tie(b.row, b.col, b.dir);
        });
        Level level;
        level.board = board;
        level.crossword.rows = cw.rows;
        level.crossword.cols = cw.cols;
        for (auto p : entries) {
            level.words.push_back(words[static_cast<std::size_t>(p.word)]);
            p.word = static_cast<int>(level.words.size()) - 1;
            level.crossword.entries.push_back(p);
        }
        level.puzzleDimension = std::max(cw.rows, cw.cols);
        return level;
    }

    const GenerateOptions& options_;
    std::string lang_;
    const std::vector<CategorySpec>& categories_;
    Vocabulary vocab_;
    BlockedWords blockedOnBoard_;
    std::u16string alphabet_;
    std::map<std::u16string, int> bands_;  // of every word of the vocabulary
    std::map<std::u16string, int> uses_;
    std::map<std::u16string, int> lastLevel_;  // word -> the last level that asked it
    std::set<std::u16string> reserved_;        // the words kept for the weekly season
    std::vector<double> curve_;                // the mean difficulty of each category made
    int hardened_ = 0;                         // levels made again to keep the curve rising
    std::map<int, std::vector<std::u16string>> fixedTutorials_;  // level -> words 1 and 2
    // The word sets (sorted) and boards of every level made so far, weeks included.
    std::set<std::vector<std::u16string>> shippedSets_;
    std::set<std::u16string> shippedBoards_;
    // Tries that failed for want of words, of a crossword, of a board, of a clean board.
    long failures_[4] = {0, 0, 0, 0};
};

}  // namespace

Vocabulary LoadVocabulary(const std::filesystem::path& root, const std::string& lang) {
    Vocabulary v;
    v.blocked = LoadBlocklist(root / "tools/wordlists/data" / ("blocklist_" + lang + ".txt"), lang);
    v.rude = LoadBlocklist(root / "tools/wordlists/data" / ("rude_" + lang + ".txt"), lang);
    const auto dict = ParseDictionary(ReadFile(root / "assets/Dictionary" / (lang + ".txt")), lang);
    for (const auto& [w, text] : dict) {
        v.described.insert(w);
    }
    for (auto& e : LoadWordList(root / "assets/Words" / (lang + ".txt"), lang)) {
        if (dict.count(e.word) != 0 && v.blocked.count(e.word) == 0) {
            v.words.push_back(std::move(e));
        }
    }
    return v;
}

Files Generate(const GenerateOptions& options) {
    const auto categories = LoadCategories(options.root / "tools/levelgen/categories.tsv");
    const SeasonSpec season = LoadSeason(options.root / "tools/levelgen/weekly.tsv");
    // The languages do not share anything: each is made on its own thread, into its own
    // files and log, and they are put together in a fixed order.
    struct Part {
        Files files;
        std::exception_ptr error;
    };
    // Progress lines go out as they come, one whole line at a time.
    std::mutex logMutex;
    struct LineLog : std::stringbuf {
        LineLog(std::ostream* out, std::mutex& m) : out_(out), m_(m) {}
        int sync() override {
            std::lock_guard<std::mutex> lock(m_);
            *out_ << str() << std::flush;
            str("");
            return 0;
        }
        std::ostream* out_;
        std::mutex& m_;
    };
    std::vector<Part> parts(options.langs.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < options.langs.size(); ++i) {
        CheckLanguage(options.langs[i]);
        threads.emplace_back([&, i] {
            try {
                GenerateOptions own = options;
                LineLog buf(options.log, logMutex);
                std::ostream log(&buf);
                own.log = options.log ? &log : nullptr;
                LanguageGenerator generator(own, options.langs[i], categories);
                generator.Run(parts[i].files);
                generator.RunSeason(season, parts[i].files);
            } catch (...) {
                parts[i].error = std::current_exception();
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    Files files;
    for (auto& part : parts) {
        if (part.error) {
            std::rethrow_exception(part.error);
        }
        files.merge(part.files);
    }
    files.merge(MakeCharacters(categories));
    return files;
}

}  // namespace levelgen
