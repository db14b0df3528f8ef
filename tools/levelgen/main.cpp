// levelgen: makes and checks the level content of Tilecross. See tools/README.md.
//
//   levelgen generate [--root DIR] [--seed N] [--check]
//   levelgen validate ASSETS_DIR --blocklists DIR [--min-categories N] [--min-levels N]
//   levelgen show ASSETS_DIR LANG CATEGORY [LEVEL]
//   levelgen words ASSETS_DIR LANG
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>

#include "Alphabet.h"
#include "Generator.h"
#include "Validator.h"
#include "platform/system/CommandLine.h"

#ifndef LEVELGEN_SOURCE_ROOT
// Used when the build defines no source root: `generate` then looks for assets/ and tools/ below
// the current directory, and `validate` for its default blocklists there too.
#define LEVELGEN_SOURCE_ROOT "."
#endif

namespace fs = std::filesystem;
using namespace levelgen;

namespace {

// The seed of a `generate` run without --seed. With --check the comparison is byte for byte, so
// the files on disk match only if they were made with the same seed. The help text of --seed
// repeats the number and has to change along with it.
constexpr std::uint64_t kShippedSeed = 1907;

// The blocklists, rude-word lists and common words of both languages from
// tools/wordlists/data, and the word lists of the assets.
void LoadBlocklists(const fs::path& dir, const fs::path& assets, ValidateOptions& v) {
    // Fills `v` for both languages, whichever ones `v.langs` names. The blocked and rude lists are
    // loaded unconditionally, while the three sets that measure difficulty and extra words depend
    // on the file check below.
    for (const char* lang : {"tr", "en"}) {
        v.blocked[lang] = LoadBlocklist(dir / ("blocklist_" + std::string(lang) + ".txt"), lang);
        v.rude[lang] = LoadBlocklist(dir / ("rude_" + std::string(lang) + ".txt"), lang);
        const fs::path common = dir / ("common_" + std::string(lang) + ".txt");
        const fs::path words = assets / "Words" / (std::string(lang) + ".txt");
        // Both files are needed together. If either is absent, `common`, `accepted` and `bands`
        // stay empty for the language, so even an existing word list adds no bands and the
        // difficulty counts each word as band 1.
        if (fs::exists(common) && fs::exists(words)) {
            v.common[lang] = LoadForms(common, lang);
            v.accepted[lang] = LoadForms(words, lang);
            for (const auto& e : LoadWordList(words, lang)) {
                // Assignment, not insertion: if the list yields a word twice, the later band
                // replaces the earlier one.
                v.bands[lang][e.word] = e.band;
            }
        }
    }
}

// `std::fixed` keeps trailing zeros, so the table cells have the same number of decimals: 3
// becomes "3.0" and 12.34 becomes "12.3".
std::string Fixed(double d, int digits = 1) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(digits) << d;
    return s.str();
}

// The figures of the content, as the Markdown tables that tools/README.md keeps.
void PrintFigures(const Report& report, std::ostream& out) {
    out << "\n| figure | tr | en |\n|---|---|---|\n";
    // Prints one table line by calling `value` on the figures of tr and then en, the order of the
    // header. A language without figures in the report gets "-", so the line keeps its three
    // cells.
    auto row = [&](const std::string& name, auto value) {
        out << "| " << name;
        for (const char* lang : {"tr", "en"}) {
            const auto it = report.figures.find(lang);
            out << " | " << (it == report.figures.end() ? std::string("-") : value(it->second));
        }
        out << " |\n";
    };
    row("boards measured (levels and weeks)",
        [](const Figures& f) { return std::to_string(f.boards); });
    row("common words traceable on a board (mean)", [](const Figures& f) {
        // The cast makes this a floating-point division of two counts, and the test keeps a
        // language with no measured boards from dividing by zero. With 90 words on 40 boards the
        // cell reads 2.2 or 2.3 depending on rounding, not 2.
        return f.boards ? Fixed(static_cast<double>(f.commonTraceable) / f.boards) : "-";
    });
    row("... accepted as extra words", [](const Figures& f) {
        // Starting with 100.0 keeps the whole expression in floating point: 45 accepted of 60
        // traceable gives "75.0 %", where dividing the two counts first would give 0.
        return f.commonTraceable ? Fixed(100.0 * f.commonAccepted / f.commonTraceable) + " %"
                                 : std::string("-");
    });
    row("distinct answers (levels and weeks)",
        [](const Figures& f) { return std::to_string(f.distinctAnswers); });
    row("answer slots of the levels", [](const Figures& f) { return std::to_string(f.slots); });
    row("... that repeat an earlier answer", [](const Figures& f) {
        return f.slots ? Fixed(100.0 * f.repeatSlots / f.slots) + " %" : std::string("-");
    });
    row("weekly answers also asked by a level",
        [](const Figures& f) { return std::to_string(f.weeklyInLevels); });
    row("weekly difficulty, first and last week", [](const Figures& f) {
        return f.weekly.empty() ? std::string("-")
                                : Fixed(f.weekly.front()) + " - " + Fixed(f.weekly.back());
    });
    // Compares each week with the mean of the category that `SeasonCategory` places it at, and
    // keeps the smallest difference. A negative result means that at least one week is easier than
    // the mean of its category.
    row("least margin of a week over its category's mean", [](const Figures& f) {
        double least = 0;
        const int weeks = static_cast<int>(f.weekly.size());
        for (int w = 0; w < weeks && !f.curve.empty(); ++w) {
            // The result of `SeasonCategory` is used directly as an index into the curve, so it
            // must lie between 0 and the curve size minus 1. The loop does not run at all for an
            // empty curve.
            const CategoryCurve& around = f.curve[static_cast<std::size_t>(
                SeasonCategory(w, static_cast<int>(f.curve.size())))];
            const double margin = f.weekly[static_cast<std::size_t>(w)] - around.mean;
            // The first week replaces the initial 0. Otherwise a season whose margins are all
            // positive would report 0. Margins of 3.0, 1.5 and 2.0 leave `least` at 3.0, 1.5 and
            // 1.5.
            least = w == 0 ? margin : std::min(least, margin);
        }
        return weeks > 0 && !f.curve.empty() ? Fixed(least) : std::string("-");
    });
    out << "\nDifficulty per category (asked + 2 x answers + 2 x rarity + turns / 2 + shared "
           "tiles / 2; tutorial levels left out):\n\n"
           "| category | side | answers | tr first - last | tr mean | en first - last | en mean | "
           "tr asked / rarity / turns | en asked / rarity / turns |\n"
           "|---|---|---|---|---|---|---|---|---|\n";
    const auto tr = report.figures.find("tr"), en = report.figures.find("en");
    // A row of the second table needs both languages, so with only one of them the table ends
    // after its header.
    if (tr == report.figures.end() || en == report.figures.end()) {
        return;
    }
    // Rows pair the two curves by position, not by id, and stop at the shorter one. The id, side
    // and answer range are taken from the tr entry. A range of 5 to 5 prints as "5", one of 5 to 7
    // as "5-7".
    for (std::size_t i = 0; i < tr->second.curve.size() && i < en->second.curve.size(); ++i) {
        const CategoryCurve& a = tr->second.curve[i];
        const CategoryCurve& b = en->second.curve[i];
        out << "| " << a.id << " | " << a.side << " | " << a.minWords
            << (a.maxWords != a.minWords ? "-" + std::to_string(a.maxWords) : "") << " | "
            << Fixed(a.first) << " - " << Fixed(a.last) << " | " << Fixed(a.mean) << " | "
            << Fixed(b.first) << " - " << Fixed(b.last) << " | " << Fixed(b.mean) << " | "
            << Fixed(a.meanAsked) << " / " << Fixed(a.meanRarity) << " / " << Fixed(a.meanTurns)
            << " | " << Fixed(b.meanAsked) << " / " << Fixed(b.meanRarity) << " / "
            << Fixed(b.meanTurns) << " |\n";
    }
}

// Returns the exit code of the run: 1 as soon as there is one error, 0 otherwise. Warnings are
// printed and counted but do not change it.
int PrintReport(const Report& report, std::ostream& out, bool figures = false) {
    for (const auto& e : report.errors) {
        out << "error: " << e << "\n";
    }
    for (const auto& w : report.warnings) {
        out << "warning: " << w << "\n";
    }
    out << report.categories << " categories, " << report.levels << " levels, " << report.weeks
        << " weekly puzzles checked, " << report.errors.size() << " errors, "
        << report.warnings.size() << " warnings\n";
    if (figures) {
        PrintFigures(report, out);
    }
    return report.errors.empty() ? 0 : 1;
}

// The returned loader keeps a reference to `files`, not a copy, so the map must outlive it.
TextLoader MapLoader(const Files& files) {
    return [&files](const std::string& path) -> std::optional<std::string> {
        // The keys carry their extension, as the paths on disk do: "Levels/tr/1/0" is looked up as
        // "Levels/tr/1/0.txt", while "config/characters/1.json" is looked up unchanged.
        auto it = files.find(fs::path(path).has_extension() ? path : path + ".txt");
        if (it == files.end()) {
            // Resources the generator does not make (the descriptions) come from disk.
            return std::nullopt;
        }
        return it->second;
    };
}

int Generate(const fs::path& root, std::uint64_t seed, bool check,
             const std::vector<std::string>& langs) {
    GenerateOptions options;
    options.root = root;
    options.seed = seed;
    options.log = &std::cerr;
    if (!langs.empty()) {
        options.langs = langs;
    }
    // With a single argument this calls the library's `Generate`, not the function it stands in.
    // The content is built in memory and nothing on disk is touched yet.
    const Files files = Generate(options);

    // The new content must pass the validator before it is written or compared.
    const TextLoader disk = DirectoryLoader(root / "assets");
    const TextLoader generated = MapLoader(files);
    ValidateOptions v;
    if (!langs.empty()) {
        v.langs = langs;
    }
    // Paths with these three prefixes are answered from the new files alone. One that was not
    // generated counts as absent, even if an older copy exists on disk, so leftovers cannot hide a
    // gap from the validator. The lambda refers to the two loaders above, which must live until
    // `Validate` returns.
    v.load = [&](const std::string& path) {
        const bool made = path.rfind("Levels/", 0) == 0 || path.rfind("weekly/", 0) == 0 ||
                          path.rfind("config/characters/", 0) == 0;
        return made ? generated(path) : disk(path);
    };
    LoadBlocklists(root / "tools/wordlists/data", root / "assets", v);
    // The minimum follows the number of entries in the category table instead of the default of
    // 16, so a category added there must also come out of the generator.
    v.minCategories =
        static_cast<int>(LoadCategories(root / "tools/levelgen/categories.tsv").size());
    // An error ends the run before any file is written, removed or compared. Warnings let it go
    // on.
    if (PrintReport(Validate(v), std::cerr) != 0) {
        std::cerr << "the generated content does not pass the validator\n";
        return 1;
    }

    const fs::path assets = root / "assets";
    int differences = 0;
    // Level files on disk that the generator no longer makes.
    std::vector<fs::path> stale;
    for (const char* lang : {"tr", "en"}) {
        const fs::path dir = assets / "Levels" / lang;
        if (!fs::exists(dir)) {
            continue;
        }
        // The keys of `files` are relative to assets/ and use forward slashes, hence
        // `generic_string`: a file found at assets/Levels/tr/1/0.txt is looked up as
        // "Levels/tr/1/0.txt". Paths are only collected here, because removing entries during the
        // walk could upset the iterator.
        for (const auto& f : fs::recursive_directory_iterator(dir)) {
            if (f.is_regular_file() &&
                files.count(fs::relative(f.path(), assets).generic_string()) == 0) {
                stale.push_back(f.path());
            }
        }
    }
    for (const auto& [rel, bytes] : files) {
        const fs::path file = assets / rel;
        if (check) {
            // Binary mode here and in the write below keeps line endings untranslated, so the
            // comparison sees the exact bytes that were generated.
            std::ifstream in(file, std::ios::binary);
            std::string have((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            // Reading through the buffer iterators leaves the stream flags alone, so a stream that
            // is not good means the open failed. `fs::exists` then tells a missing file from one
            // that is there but could not be opened.
            if (!in.good() && have.empty() && !fs::exists(file)) {
                std::cout << "missing: " << rel << "\n";
                ++differences;
            } else if (have != bytes) {
                std::cout << "differs: " << rel << "\n";
                ++differences;
            }
        } else {
            fs::create_directories(file.parent_path());
            // The temporary stream is flushed and closed at the end of this statement.
            std::ofstream(file, std::ios::binary) << bytes;
        }
    }
    for (const auto& f : stale) {
        if (check) {
            std::cout << "not generated: " << fs::relative(f, assets).generic_string() << "\n";
            ++differences;
        } else {
            fs::remove(f);
        }
    }
    if (check) {
        // The second number also counts files found on disk but not generated, which the first
        // leaves out. Of 400 generated files with 2 changed, plus 1 extra file on disk, this
        // prints 400 compared and 3 differ, and the exit code is 1.
        std::cout << files.size() << " files compared, " << differences << " differ\n";
        return differences == 0 ? 0 : 1;
    }
    std::cout << files.size() << " files written under " << assets.string() << "\n";
    return 0;
}

int Show(const fs::path& assets, const std::string& lang, int id, int only) {
    auto category = LoadCategory(id, lang, DirectoryLoader(assets));
    if (!category) {
        std::cerr << "no category " << id << "\n";
        return 1;
    }
    std::cout << "Category " << id << ": " << category->name << "\n";
    for (const auto& info : category->levelInfos) {
        // `only` counts from 1 and `index` from 0, so asking for level 3 prints index 2. Zero or
        // less prints the whole category. A number beyond the last level prints just the category
        // line.
        if (only > 0 && info.index + 1 != only) {
            continue;
        }
        const ReadLevel read = FromLevelInfo(info);
        std::cout << "\n== " << info.name << " (" << info.words.size() << " words)\n";
        for (std::size_t i = 0; i < read.level.words.size(); ++i) {
            std::cout << (i ? ", " : "  ") << U8(read.level.words[i]);
        }
        std::cout << "\n"
                  << DrawBoard(read.level.board) << "\n"
                  << DrawCrossword(read.level.words, read.level.crossword);
    }
    return 0;
}

// Runs the validator only for the answer words it gathers on the way. Its errors and warnings are
// not printed and do not affect the exit code, and no blocklists are loaded.
int Words(const fs::path& assets, const std::string& lang) {
    ValidateOptions v;
    v.load = DirectoryLoader(assets);
    v.langs = {lang};
    v.minCategories = 0;
    v.minLevels = 0;
    const Report r = Validate(v);
    std::map<std::u16string, std::string> dict;
    // Without a dictionary the map stays empty and each word is listed with "-" as its
    // description.
    if (auto text = v.load("Dictionary/" + lang)) {
        dict = ParseDictionary(*text, lang);
    }
    // `at` throws if the report holds no words for the language, which `main` turns into a message
    // and exit code 2. The order is that of the UTF-16 code units, so a word starting with Ç comes
    // after those starting with Z.
    for (const auto& [w, n] : r.answerWords.at(lang)) {
        auto it = dict.find(w);
        std::cout << U8(w) << "\t" << n << "\t" << (it == dict.end() ? "-" : it->second) << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Makes and checks the level content of Tilecross"};
    CommandLine::AddVersion(app, "levelgen");
    // Exactly one subcommand must be given, which is why `validate`, `show` and `words` can share
    // variables such as `assets` and `lang`.
    app.require_subcommand(1);

    fs::path root = LEVELGEN_SOURCE_ROOT;
    std::uint64_t seed = kShippedSeed;
    bool check = false;
    auto* gen = app.add_subcommand("generate",
                                   "make the shipped levels and weekly seasons of both languages");
    gen->add_option("--root", root, "the repository (assets/ and tools/ below it)");
    gen->add_option("--seed", seed, "the seed; the shipped content uses 1907");
    gen->add_flag("--check", check, "compare with the files on disk instead of writing them");
    std::vector<std::string> langs;
    gen->add_option("--lang", langs, "only these languages (for a quick look; validates less)");

    fs::path assets;
    // The default comes from the source root, not from the assets folder given on the command
    // line.
    fs::path blocklists = fs::path(LEVELGEN_SOURCE_ROOT) / "tools/wordlists/data";
    int minCategories = 16, minLevels = 25;
    auto* val = app.add_subcommand("validate", "check the levels of both languages");
    val->add_option("assets", assets, "the assets folder")->required();
    val->add_option("--blocklists", blocklists, "folder of blocklist_*.txt and rude_*.txt");
    val->add_option("--min-categories", minCategories, "categories each language must have");
    val->add_option("--min-levels", minLevels, "levels each category must have");

    std::string lang;
    int category = 1, level = 0;
    auto* show = app.add_subcommand("show", "print boards and crosswords of a category");
    show->add_option("assets", assets)->required();
    show->add_option("lang", lang)->required();
    show->add_option("category", category)->required();
    show->add_option("level", level);

    auto* words = app.add_subcommand("words", "list the answer words with their descriptions");
    words->add_option("assets", assets)->required();
    words->add_option("lang", lang)->required();

    // The options are bound to the variables above and get their values here, so nothing may read
    // them earlier. A returned value ends the program with that exit code.
    if (const std::optional<int> exit = CommandLine::Parse(app, argc, argv)) {
        return *exit;
    }
    // Exit codes from here on: 0 for success, 1 when content fails a check, differs or is not
    // found, and 2 when an exception ends the command.
    try {
        if (*gen) {
            return Generate(root, seed, check, langs);
        }
        if (*val) {
            ValidateOptions v;
            v.load = DirectoryLoader(assets);
            LoadBlocklists(blocklists, assets, v);
            v.minCategories = minCategories;
            v.minLevels = minLevels;
            return PrintReport(Validate(v), std::cout, true);
        }
        if (*show) {
            return Show(assets, lang, category, level);
        }
        if (*words) {
            return Words(assets, lang);
        }
    } catch (const std::exception& e) {
        std::cerr << "levelgen: " << e.what() << "\n";
        return 2;
    }
    return 0;
}
