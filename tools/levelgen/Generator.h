#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Categories.h"
#include "ContentInputs.h"

// `levelgen generate`: the shipped levels of both languages, made from the committed word
// lists, descriptions, blocklists and category table with a seed. Pure and deterministic:
// the same inputs and seed give the same bytes.
namespace levelgen {

// Files relative to assets/ ("Levels/tr/1/0.txt") and their bytes.
using Files = std::map<std::string, std::string>;

// The answer words a language may use: on the word list, described in
// assets/Dictionary/<lang>.txt, and not blocked.
struct Vocabulary {
    std::vector<WordEntry> words;
    std::set<std::u16string> blocked;    // never an answer
    std::set<std::u16string> rude;       // the crude ones among them
    std::set<std::u16string> described;  // every word of assets/Dictionary/<lang>.txt
};
Vocabulary LoadVocabulary(const std::filesystem::path& root, const std::string& lang);

struct GenerateOptions {
    std::filesystem::path root;  // the repository: assets/ and tools/ below it
    std::uint64_t seed = 0;
    int levelsPerCategory = 25;
    std::vector<std::string> langs{"tr", "en"};
    std::ostream* log = nullptr;  // progress lines, or none
};

// Every level and category file of the languages, the weekly seasons and the mascot files.
// Throws std::runtime_error when a level cannot be made from the inputs.
Files Generate(const GenerateOptions& options);

// The mascot files, one a category id (CharactersFile): its look and its animations
// "Character_N_Start" and "Character_N_Idle", as JSON (see tools/README.md).
Files MakeCharacters(const std::vector<CategorySpec>& categories);
// "config/characters/N.json", relative to assets/.
std::string CharactersFile(int categoryId);

}  // namespace levelgen
