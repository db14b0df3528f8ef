#include "Generator.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "Crossword.h"
#include "LetterBoard.h"
#include "Level.h"
#include "Rng.h"
#include "Text.h"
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
        default:
            return 37;
    }
}

double BandWeight(int band) {
    return band == 1 ? 6.0 : band == 2 ? 3.0 : 1.0;
}

bool Contains(const std::u16string& a, const std::u16string& b) {
    return a.find(b) != std::u16string::npos || b.find(a) != std::u16string::npos;
}

// How many letters the two words have in common, counted with repeats.
int SharedLetters(const std::u16string& a, std::u16string b) {
    int shared = 0;
    for (char16_t c : a) {
        const auto at = b.find(c);
        if (at != std::u16string::npos) {
            b.erase(at, 1);
            ++shared;
        }
    }
    return shared;
}

// A rude word of three letters or more that a player could trace on the board.
std::optional<std::u16string> TraceableBlocked(const LetterBoard& board,
                                               const std::set<std::u16string>& blocked) {
    for (const auto& w : blocked) {
        if (w.size() >= 3 && static_cast<int>(w.size()) <= board.n * board.n &&
            !FindPaths(board, w, 1).empty()) {
            return w;
        }
    }
    return std::nullopt;
}

class LanguageGenerator {
public:
    LanguageGenerator(const GenerateOptions& options, std::string lang,
                      const std::vector<CategorySpec>& categories)
        : options_(options),
          lang_(std::move(lang)),
          categories_(categories),
          vocab_(LoadVocabulary(options.root, lang_)) {
        for (const auto& w : vocab_.words) {
            uses_[w.word] = 0;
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
            }
        }
    }

    void Run(Files& files) {
        for (const auto& spec : categories_) {
            std::set<std::u16string> usedInCategory;
            const std::string dir = "Levels/" + lang_ + "/" + std::to_string(spec.id) + "/";
            files[dir + "0.txt"] =
                spec.Name(lang_) + "," + std::to_string(options_.levelsPerCategory);
            for (int j = 0; j < options_.levelsPerCategory; ++j) {
                Rng rng(Rng::Mix(options_.seed,
                                 lang_ + "/" + std::to_string(spec.id) + "/" + std::to_string(j)));
                Level level = spec.id == 1 && j < static_cast<int>(TutorialLevels(lang_).size())
                                  ? MakeTutorial(TutorialLevels(lang_)[static_cast<std::size_t>(j)],
                                                 spec, rng)
                                  : MakeLevel(spec, j, usedInCategory, rng);
                level.name = spec.Name(lang_) + " " + std::to_string(j + 1);
                for (const auto& w : level.words) {
                    ++uses_[w];
                    usedInCategory.insert(w);
                }
                files[dir + std::to_string(j + 1) + ".txt"] = FormatLevelLine(level);
            }
            if (options_.log) {
                *options_.log << lang_ << " category " << spec.id << " (" << spec.Name(lang_)
                              << "): " << options_.levelsPerCategory
                              << " levels; failed tries: words " << failures_[0] << ", crossword "
                              << failures_[1] << ", board " << failures_[2] << ", blocked "
                              << failures_[3] << "\n";
                std::fill(std::begin(failures_), std::end(failures_), 0);
            }
        }
        if (options_.log) {
            int distinct = 0;
            for (const auto& [w, n] : uses_) {
                distinct += n > 0 ? 1 : 0;
            }
            *options_.log << lang_ << ": " << distinct << " distinct answer words of "
                          << vocab_.words.size() << " in the vocabulary\n";
        }
    }

private:
    // Levels 1 and 2 of category 1: the words lie along the tutorial hand's paths.
    Level MakeTutorial(const TutorialLevel& tut, const CategorySpec& spec, Rng& rng) {
        std::vector<std::pair<double, std::vector<std::u16string>>> options;
        const int n = spec.side;
        const auto fixed = fixedTutorials_.find(tut.level);
        for (const auto& a : vocab_.words) {
            if ((a.band != 1 && fixed == fixedTutorials_.end()) ||
                a.word.size() != tut.paths[0].size()) {
                continue;
            }
            for (const auto& b : vocab_.words) {
                if ((b.band != 1 && fixed == fixedTutorials_.end()) ||
                    b.word.size() != tut.paths[1].size() || a.word == b.word) {
                    continue;
                }
                if (fixed != fixedTutorials_.end() &&
                    (a.word != fixed->second[0] || b.word != fixed->second[1])) {
                    continue;
                }
                LetterBoard board{n, std::u16string(static_cast<std::size_t>(n * n), u'\0')};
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
                    !TraceableBlocked(board, vocab_.rude)) {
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

    std::optional<std::vector<std::u16string>> PickWords(const CategorySpec& spec, int count,
                                                         const std::set<std::u16string>& avoid,
                                                         Rng& rng) {
        const int n = spec.side;
        const int minL = n * n;
        const int maxL = MaxLetters(n);
        std::vector<const WordEntry*> pool;
        for (const auto& e : vocab_.words) {
            const int len = static_cast<int>(e.word.size());
            if (e.band <= spec.maxBand && len >= spec.minLetters && len <= spec.maxLetters &&
                avoid.count(e.word) == 0) {
                pool.push_back(&e);
            }
        }
        std::vector<std::u16string> chosen;
        int letters = 0;
        for (int i = 0; i < count; ++i) {
            const int left = count - i - 1;
            std::vector<std::pair<double, std::u16string>> options;
            for (const WordEntry* ep : pool) {
                const WordEntry& e = *ep;
                const int len = static_cast<int>(e.word.size());
                if (letters + len + left * spec.minLetters > maxL ||
                    letters + len + left * spec.maxLetters < minL) {
                    continue;
                }
                bool fits = true;
                int shared = 0;
                for (const auto& c : chosen) {
                    fits = fits && !Contains(c, e.word);
                    shared = std::max(shared, SharedLetters(c, e.word));
                }
                // A word must cross another in the crossword; on the smallest boards it
                // must also share most of its tiles.
                const int needed = chosen.empty() ? 0 : n == 2 ? len - 1 : 1;
                if (!fits || shared < needed) {
                    continue;
                }
                const double u = 1.0 + uses_[e.word];
                const double s = 1.0 + shared;
                options.push_back({BandWeight(e.band) * s * s / (u * u), e.word});
            }
            if (options.empty()) {
                return std::nullopt;
            }
            chosen.push_back(options[Pick(options, rng)].second);
            letters += static_cast<int>(chosen.back().size());
        }
        return chosen;
    }

    Level MakeLevel(const CategorySpec& spec, int j, const std::set<std::u16string>& used,
                    Rng& rng) {
        const int count =
            spec.minWords + (spec.maxWords - spec.minWords + 1) * j / options_.levelsPerCategory;
        for (int attempt = 0; attempt < 4000; ++attempt) {
            // Words of this category are not asked again in it, unless nothing else fits.
            auto words =
                PickWords(spec, count, attempt < 3000 ? used : std::set<std::u16string>{}, rng);
            if (!words) {
                ++failures_[0];
                continue;
            }
            auto cw = BuildCrossword(*words, rng, 30, std::min(9, spec.maxLetters + 2));
            if (!cw) {
                ++failures_[1];
                continue;
            }
            // Several boards for the same words: one may not spell a blocked word.
            for (int r = 0; r < 6; ++r) {
                auto emb = Embed(*words, spec.side, rng, 25000);
                if (!emb) {
                    ++failures_[2];
                } else if (TraceableBlocked(emb->board, vocab_.rude)) {
                    ++failures_[3];
                } else {
                    return Arrange(*words, *cw, emb->board);
                }
            }
        }
        throw std::runtime_error(lang_ + ": could not make level " + std::to_string(j + 1) +
                                 " of category " + std::to_string(spec.id));
    }

    // Words in reading order of the crossword (by start cell), which is also the grid
    // word order: hints then go round the grid from the top left.
    static Level Arrange(const std::vector<std::u16string>& words, const Crossword& cw,
                         const LetterBoard& board) {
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
    std::map<std::u16string, int> uses_;
    std::map<int, std::vector<std::u16string>> fixedTutorials_;  // level -> words 1 and 2
    // Tries that failed for want of words, of a crossword, of a board, of a clean board.
    long failures_[4] = {0, 0, 0, 0};
};

}  // namespace

Vocabulary LoadVocabulary(const std::filesystem::path& root, const std::string& lang) {
    Vocabulary v;
    v.blocked = LoadBlocklist(root / "tools/wordlists/data" / ("blocklist_" + lang + ".txt"), lang);
    v.rude = LoadBlocklist(root / "tools/wordlists/data" / ("rude_" + lang + ".txt"), lang);
    const auto dict = ParseDictionary(ReadFile(root / "assets/Dictionary" / (lang + ".txt")), lang);
    for (auto& e : LoadWordList(root / "assets/Words" / (lang + ".txt"), lang)) {
        if (dict.count(e.word) != 0 && v.blocked.count(e.word) == 0) {
            v.words.push_back(std::move(e));
        }
    }
    return v;
}

Files Generate(const GenerateOptions& options) {
    const auto categories = LoadCategories(options.root / "tools/levelgen/categories.tsv");
    Files files;
    for (const auto& lang : options.langs) {
        CheckLanguage(lang);
        LanguageGenerator(options, lang, categories).Run(files);
    }
    files["config/characters.json"] = MakeCharacters(categories);
    return files;
}

}  // namespace levelgen
