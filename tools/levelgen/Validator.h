#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BlockedWords.h"
#include "Categories.h"
#include "Difficulty.h"
#include "Level.h"

// `levelgen validate`: checks every shipped level of the languages through the game's
// own loaders (see CheckLevel for the rules).
namespace levelgen {

struct ValidateOptions {
    TextLoader load;  // the assets: "Levels/tr/1/0" and also "config/characters/1.json"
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
    // By language, upper case: the band of each word of the word list (for the difficulty
    // measure), the words the game accepts as extra words (the whole list, forms included)
    // and the common words of the language that the extra words are measured by. Without
    // them the difficulty counts every word as band 1 and the extra words are not measured.
    std::map<std::string, std::map<std::u16string, int>> bands;
    std::map<std::string, std::set<std::u16string>> accepted;
    std::map<std::string, std::set<std::u16string>> common;
    // The least share of the common words traceable on a board (answers aside) that the
    // extra-word list must accept, by language.
    std::map<std::string, double> minAcceptedShare{{"en", 0.95}, {"tr", 0.90}};
    // Whether each category must be on average harder than the one before, no more than
    // eight in a row may share the board size and number of answers, and each week must ask
    // only words of its own and be harder than the category its players are likely at by
    // then. When false, what breaks these rules is reported as warnings. (Inside a category
    // the difficulty never falls, whatever this says.)
    bool curve = true;
};

// The curve of one category: the difficulty of its levels (tutorial levels left out).
struct CategoryCurve {
    int id = 0;
    int side = 0;
    int minWords = 0, maxWords = 0;
    double first = 0, last = 0, mean = 0;
    double meanAsked = 0, meanRarity = 0, meanTurns = 0;
};

// What the content of one language amounts to.
struct Figures {
    long boards = 0;           // boards whose extra words were measured (levels and weeks)
    long commonTraceable = 0;  // common words traceable on them, answers aside
    long commonAccepted = 0;   // ... of which the extra-word list accepts
    long slots = 0;            // answer slots of the levels
    long repeatSlots = 0;      // ... that repeat an earlier level's answer
    int distinctAnswers = 0;   // different answers of the levels and weeks
    int weeklyInLevels = 0;    // weekly answers that a level asks too
    std::vector<CategoryCurve> curve;
    std::vector<double> weekly;  // difficulty of each week
};

struct Report {
    std::vector<std::string> errors;    // each names the file it is about
    std::vector<std::string> warnings;  // the same, for rules not enforced (curve)
    int categories = 0;
    int levels = 0;
    int weeks = 0;                                                     // weekly puzzles checked
    std::map<std::string, std::map<std::u16string, int>> answerWords;  // uses by language
    std::map<std::string, Figures> figures;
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
