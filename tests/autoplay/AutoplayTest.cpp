#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/FileIO.h"
#include "platform/storage/Settings.h"
#include "platform/text/JsonNode.h"
#include "support/TempFolder.h"

// Every shipped level of a language, played by the game's own autoplayer (the script command
// play-through) from a first start on an empty data folder, in the game binary built for
// playing; then the save file, the balance and the words found are checked against what the
// level files and the game's rules give.

namespace {

namespace fs = std::filesystem;

// The game's reward rules: a level pays 5 gold a category number, at most 15; every fourth
// level of a category (index 3, 7, ...) hides one egg a category number, at most 3, each
// paying 1 to 9.
int LevelReward(int categoryId) {
    return std::min(5 * categoryId, 15);
}
int Eggs(int categoryId, int levelIndex) {
    return levelIndex % 4 == 3 ? std::min(categoryId, 3) : 0;
}

struct Level {
    int categoryId = 0;
    int levelIndex = 0;
    std::vector<std::string> words;
};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The levels of `lang` as the level files list them: category folders 1, 2, ... each with
// "name,count" in 0.txt and one level line "name letters words ..." in 1.txt to count.txt.
std::vector<Level> ShippedLevels(const fs::path& assets, const std::string& lang) {
    std::vector<Level> levels;
    for (int category = 1;; ++category) {
        const fs::path folder = assets / "Levels" / lang / std::to_string(category);
        if (!fs::exists(folder / "0.txt")) {
            break;
        }
        const std::string head = ReadText(folder / "0.txt");
        const int count = std::stoi(head.substr(head.rfind(',') + 1));
        for (int n = 1; n <= count; ++n) {
            std::istringstream line(ReadText(folder / (std::to_string(n) + ".txt")));
            std::string name, letters, words;
            line >> name >> letters >> words;
            Level level{category, n - 1, {}};
            std::istringstream list(words);
            for (std::string word; std::getline(list, word, ',');) {
                level.words.push_back(word);
            }
            levels.push_back(std::move(level));
        }
    }
    return levels;
}

// A folder in memory when there is one: the game flushes its save file and settings store
// after every found word, which on a disk costs more than the game's frames.
fs::path ScratchParent() {
    std::error_code error;
    if (fs::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0) {
        return "/dev/shm";
    }
    return fs::temp_directory_path();
}

// What the autoplayer logged of each level: the ids and the balance as the finish popup
// opened, before its reward.
struct Played {
    int categoryId;
    int levelIndex;
    int golds;
};

std::vector<Played> PlayedLevels(const std::string& log) {
    static const std::regex line(R"(play-through: level (\d+) of category (\d+) done, gold (\d+))");
    std::vector<Played> played;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
         ++it) {
        played.push_back({std::stoi((*it)[2]), std::stoi((*it)[1]), std::stoi((*it)[3])});
    }
    return played;
}

std::string Tail(const std::string& text, std::size_t lines) {
    std::size_t pos = text.size();
    for (std::size_t i = 0; i <= lines && pos != std::string::npos && pos > 0; ++i) {
        pos = text.rfind('\n', pos - 1);
    }
    return pos == std::string::npos ? text : text.substr(pos + 1);
}

void PlayEveryLevel(const std::string& lang) {
    const fs::path assets = TILECROSS_ASSETS_DIR;
    const std::vector<Level> levels = ShippedLevels(assets, lang);
    ASSERT_FALSE(levels.empty());
    const int startingGolds =
        JsonNode::Parse(ReadText(assets / "config" / "game.json"))["startingGolds"].AsInt();

    const TempFolder scratch(ScratchParent());
    const fs::path data = scratch / "data";
    fs::create_directories(data);
    std::ofstream(data / "services.json") << R"({"serviceSandboxes": true})";
    // The advertisements as a new player meets them: the sandbox's test network fills every
    // interstitial, which the autoplayer closes by its card's close button.
    std::ofstream(scratch / "play.txt")
        << "wait 0.5\nclick " << lang << "\nclick Confirm\nwait 1\nplay-through " << levels.size()
        << "\n";
    const std::string command = std::string("env -u TILECROSS_DATA_DIR ") +
                                TILECROSS_AUTOPLAY_GAME + " --headless --seed 7 --data-dir " +
                                data.string() + " --script " + (scratch / "play.txt").string() +
                                " --dump-state " + (scratch / "state.json").string() + " 2>" +
                                (scratch / "log.txt").string();
    const int status = std::system(command.c_str());
    const std::string log = FileIO::ReadAll(scratch / "log.txt").value_or("");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the game stopped (" << status << "):\n"
        << Tail(log, 30);

    // Every level once, in the order of the categories.
    const std::vector<Played> played = PlayedLevels(log);
    ASSERT_EQ(played.size(), levels.size()) << Tail(log, 30);
    int golds = startingGolds;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const Level& level = levels[k];
        SCOPED_TRACE("level " + std::to_string(level.levelIndex) + " of category " +
                     std::to_string(level.categoryId));
        ASSERT_EQ(played[k].categoryId, level.categoryId);
        ASSERT_EQ(played[k].levelIndex, level.levelIndex);
        // The balance grew by the eggs of this level alone since the last reward.
        const int eggs = Eggs(level.categoryId, level.levelIndex);
        const int eggGold = played[k].golds - golds;
        EXPECT_GE(eggGold, eggs);
        EXPECT_LE(eggGold, 9 * eggs);
        golds = played[k].golds + LevelReward(level.categoryId);
    }

    // The save file: the last category done, no board left in play, the balance of the rewards.
    const std::string saveName = lang == "tr" ? "save.dat" : "save_" + lang + ".dat";
    const JsonNode save = JsonNode::Parse(ReadText(data / saveName));
    EXPECT_EQ(save["currentGolds"].AsInt(), golds);
    EXPECT_EQ(save["activeCategory"].AsInt(), levels.back().categoryId);
    EXPECT_EQ(save["activeLevelIndex"].AsInt(), levels.back().levelIndex + 1);
    EXPECT_EQ(save["savedBoardStates"].Count(), 0u);

    // The settings store knows every word found, and the language chosen.
    const Settings settings(data / Settings::FileName);
    EXPECT_EQ(settings.GetString("LANG"), lang);
    const std::string found = settings.GetString("FoundWords_" + lang);
    int missing = 0;
    for (const Level& level : levels) {
        for (const std::string& word : level.words) {
            if (found.find("," + word + ",") == std::string::npos && ++missing <= 5) {
                ADD_FAILURE() << word << " of level " << level.levelIndex << " of category "
                              << level.categoryId << " is not among the words found";
            }
        }
    }
    EXPECT_EQ(missing, 0);

    // After the language's first ten finished levels an interstitial may cover a finish
    // popup, three minutes at least after the last one; each one shown was closed, and the
    // play went on.
    const std::string events = FileIO::ReadAll(data / "events.jsonl").value_or("");
    const auto times = [&](const std::string& text) {
        std::vector<long long> at;
        std::istringstream lines(events);
        for (std::string line; std::getline(lines, line);) {
            if (line.find(text) != std::string::npos) {
                at.push_back(static_cast<long long>(JsonNode::Parse(line)["t"].AsDouble()));
            }
        }
        return at;
    };
    const std::vector<long long> shown = times(R"("name":"InterstitialAdOpenedEvent")");
    EXPECT_GE(shown.size(), 1u) << "no interstitial in " << levels.size() << " levels";
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GE(shown[i] - shown[i - 1], 180000) << "interstitials " << i << " and " << i + 1;
    }
    EXPECT_EQ(times(R"("name":"InterstitialAdClosedEvent")").size(), shown.size());

    // The game ends at rest on the main screen, with nothing left to play.
    const JsonNode state = JsonNode::Parse(ReadText(scratch / "state.json"));
    EXPECT_EQ(state["screen"].Value(), "main");
    EXPECT_EQ(state["currentGolds"].AsInt(), golds);
}

}  // namespace

TEST(AutoplayTest, EveryTurkishLevelFromAFirstStart) {
    PlayEveryLevel("tr");
}

TEST(AutoplayTest, EveryEnglishLevelFromAFirstStart) {
    PlayEveryLevel("en");
}
