#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BlockedWords.h"
#include "Categories.h"
#include "Level.h"

// `levelgen validate`: checks every shipped level of the languages through the game's
// own loaders (see CheckLevel for the rules).
namespace levelgen {

struct ValidateOptions {
    TextLoader load;  // the assets: "Levels/tr/1/0" and also "config/characters.json"
    // By language, upper case: words never asked nor used in a description, and the rude
    // ones among them, which no board may let a player trace (three letters or more).
    std::map<std::string, std::set<std::u16string>> blocked;
    std::map<std::string, std::set<std::u16string>> rude;
    std::vector<std::string> langs{"tr", "en"};
    int minCategories = 16;      // the content minimum of each language
    int minLevels = 25;          // ... and of each category
    int repeatGap = kRepeatGap;  // levels before an answer may come back
    // Whether each language must have its season of weekly puzzles ("weekly/<lang>").
    bool weekly = true;
};

struct Report {
    std::vector<std::string> errors;  // each names the file it is about
    int categories = 0;
    int levels = 0;
    int weeks = 0;                                                     // weekly puzzles checked
    std::map<std::string, std::map<std::u16string, int>> answerWords;  // uses by language
};

Report Validate(const ValidateOptions& options);

// What is wrong with one parsed level (empty when nothing is). `tutorial` holds the
// paths that words 1 and 2 must follow, if any.
std::vector<std::string> CheckLevel(const LevelInfo& info, const std::string& lang,
                                    const std::set<std::u16string>& blocked,
                                    const BlockedWords& onBoard, const std::vector<Path>* tutorial);

// Reads "PATH" as DIR/PATH.txt, or DIR/PATH when the last part of PATH has an extension.
TextLoader DirectoryLoader(const std::filesystem::path& dir);

}  // namespace levelgen
