#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/text/JsonNode.h"
#include "server/AttributionStore.h"
#include "server/ServerConfig.h"
#include "server/WeeklySeason.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"

// The real game program against the real server program, both on the real clock.
namespace {
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The committed season of `lang`, starting on the Monday of this week (UTC), so that today
// is in its first week whatever the date.
void WriteSeasonOfThisWeek(const std::filesystem::path& folder, const std::string& lang) {
    using namespace std::chrono;
    const sys_days today = floor<days>(system_clock::now());
    const sys_days monday = today - (weekday(today) - Monday);
    const year_month_day date(monday);
    char start[32];
    std::snprintf(start, sizeof start, "start %04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    std::istringstream lines(ReadText(std::filesystem::path(TILECROSS_SOURCE_DIR) / ".." /
                                      "assets" / "weekly" / (lang + ".txt")));
    std::ofstream out(folder / (lang + ".txt"));
    for (std::string line; std::getline(lines, line);) {
        out << (line.starts_with("start ") ? std::string(start) : line) << "\n";
    }
}

// The value the game keeps under `key` in its settings file.
std::string Setting(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* read = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &read,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(read, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(read) == SQLITE_ROW) {
                value = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
            }
        }
        sqlite3_finalize(read);
    }
    sqlite3_close(db);
    return value;
}
}  // namespace

TEST(GameAgainstServerTest, TheGameTakesThisWeeksPuzzleAndItsTokenFromTheServer) {
    TempFolder serverFolder, seasons, game;
    for (const char* lang : {"tr", "en"}) {
        WriteSeasonOfThisWeek(seasons.path(), lang);
    }
    ServerProcess server(serverFolder, {"--season-dir", seasons.path().string()});
    ASSERT_GT(server.Port(), 0) << ReadText(serverFolder / "server.log");

    // A player past the first levels, who has not had a weekly puzzle yet.
    std::ofstream(game / "save.dat")
        << "{\"currentGolds\":100,\"activeCategory\":1,\"activeLevelIndex\":3,"
           "\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
    std::ofstream(game / "services.json")
        << "{\"endpointBaseUrl\": \"http://127.0.0.1:" << server.Port() << "\"}";
    // Frames run as fast as the game draws them; the answers come on the real clock.
    std::ofstream(game / "play.txt") << "wait 20\n";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string dir = game.path().string();
        const std::string script = (game / "play.txt").string();
        const std::string log = (game / "game.log").string();
        freopen(log.c_str(), "w", stderr);
        execl(TILECROSS_BINARY, TILECROSS_BINARY, "--headless", "--lang", "tr", "--data-dir",
              dir.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(game / "game.log");
    server.Terminate();
    ASSERT_EQ(server.Wait(), 0);

    // The week's puzzle is in the save, as the server gave it.
    const WeeklySeason season = WeeklySeason::Load(seasons / "tr.txt");
    const JsonNode save = JsonNode::Parse(ReadText(game / "save.dat"));
    EXPECT_EQ(save["lastWeeklyIndex"].AsInt(), 1) << ReadText(game / "game.log");
    EXPECT_EQ(save["weeklyLevel"].Value(), season.At(std::chrono::system_clock::now())->level);

    // The game keeps the one token the server handed out, and what it reported since is
    // recorded against it.
    ServerConfig config;
    config.dataDir = serverFolder.path();
    const auto store = AttributionStore::Open(config);
    ASSERT_EQ(store->TokenCount(), 1) << ReadText(serverFolder / "server.log");
    const std::string token = Setting(game / "settings.sqlite", "token_tr");
    EXPECT_EQ(token.size(), 32u);
    for (const AttributionStore::Action& action : store->Actions()) {
        EXPECT_EQ(action.token, token) << action.action;
        EXPECT_EQ(action.application, "brenmo_tr");
    }
    const std::string log = ReadText(serverFolder / "server.log");
    EXPECT_NE(log.find("path=\"/brenmo\" status=200"), std::string::npos) << log;
}
