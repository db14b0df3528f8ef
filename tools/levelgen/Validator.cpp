#include "Validator.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <sstream>

#include "Text.h"
#include "Tutorial.h"
#include "WordList.h"

namespace levelgen {
namespace {

std::string Quote(const std::u16string& w) {
    return "\"" + U8(w) + "\"";
}

// The words of a description, upper case, for the blocklist check.
std::vector<std::u16string> Tokens(const std::string& text, const std::string& lang) {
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

std::vector<std::string> CheckLevel(const LevelInfo& info, const std::string& lang,
                                    const std::set<std::u16string>& blocked,
                                    const std::set<std::u16string>& rude,
                                    const std::vector<Path>* tutorial) {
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
    if (allTraceable && !FindCovering(level.board, level.words)) {
        errors.push_back("no tracing of the words uses every tile of the letter board");
    }
    for (const auto& w : rude) {
        if (w.size() >= 3 && !FindPaths(level.board, w, 1).empty()) {
            errors.push_back("the rude word " + Quote(w) + " can be traced on the board");
        }
    }
    for (const auto& e : CheckCrossword(level.words, level.crossword.entries)) {
        errors.push_back("crossword: " + e);
    }
    if (tutorial) {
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

Report Validate(const ValidateOptions& options) {
    Report report;
    std::set<int> allIds;
    for (const auto& lang : options.langs) {
        const std::string root = "Levels/" + lang + "/";
        const auto blockedIt = options.blocked.find(lang);
        const std::set<std::u16string> none;
        const auto& blocked = blockedIt == options.blocked.end() ? none : blockedIt->second;
        const auto rudeIt = options.rude.find(lang);
        const auto& rude = rudeIt == options.rude.end() ? none : rudeIt->second;
        if (blockedIt == options.blocked.end()) {
            report.errors.push_back(root + ": no blocklist for \"" + lang + "\"");
        }
        int id = 1;
        for (;; ++id) {
            std::optional<CategoryInfo> category;
            const std::string folder = root + std::to_string(id);
            try {
                category = LoadCategory(id, lang, options.load);
            } catch (const std::exception& e) {
                report.errors.push_back(folder + ": " + e.what());
                continue;
            }
            if (!category) {
                break;
            }
            allIds.insert(id);
            ++report.categories;
            if (category->name.empty() || category->name.size() > 40) {
                report.errors.push_back(folder + "/0: the category needs a short name");
            }
            const int count = static_cast<int>(category->levelInfos.size());
            if (count < options.minLevels) {
                report.errors.push_back(folder + ": " + std::to_string(count) +
                                        " levels, fewer than " + std::to_string(options.minLevels));
            }
            for (int n = 0; n < count; ++n) {
                const LevelInfo& info = category->levelInfos[static_cast<std::size_t>(n)];
                const std::string file = folder + "/" + std::to_string(info.index + 1);
                if (info.index != n) {
                    report.errors.push_back(folder + "/" + std::to_string(n + 1) +
                                            ": the level file is missing");
                }
                const auto& tutorials = TutorialLevels(lang);
                const std::vector<Path>* tutorial = nullptr;
                if (id == 1 && info.index < static_cast<int>(tutorials.size())) {
                    tutorial = &tutorials[static_cast<std::size_t>(info.index)].paths;
                }
                for (const auto& e : CheckLevel(info, lang, blocked, rude, tutorial)) {
                    report.errors.push_back(file + ": " + e);
                }
                for (const auto& w : info.words) {
                    ++report.answerWords[lang][w];
                }
                ++report.levels;
            }
            if (options.load(folder + "/" + std::to_string(count + 1))) {
                report.errors.push_back(folder + "/" + std::to_string(count + 1) +
                                        ": a level file past the level count of the category");
            }
        }
        const int categories = id - 1;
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
                if (characters->find("\"name\": \"" + name + "\"") == std::string::npos) {
                    report.errors.push_back("config/characters.json: no animation " + name);
                }
            }
        }
    }
    return report;
}

}  // namespace levelgen
