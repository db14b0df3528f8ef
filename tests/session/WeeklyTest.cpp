/*
 * Checks how a game session asks a server for the weekly puzzle and what it keeps of the answer in
 * memory, in the save file and on the badge. A test writes the endpoint and a save, builds the
 * session and calls LanguageSet, which may send the request; frames then run until nothing is
 * pending. WeeklyServer counts requests and answers through the test's lambda, mostly with bodies
 * from Answer, while Progress makes the saves. Tests that build a session in a loop call
 * RestartEngine after each round. The endpoint reader is also checked on its own, without a
 * session.
 */
#include "platform/net/Web.h"
#include "platform/system/Log.h"
#include "platform/text/JsonNode.h"
#include "support/SessionTestScene.h"

namespace {
// The fields are name, letters, words, grid width and placements. A placement is start cell, word
// number from 1 and direction, 2 across or 1 down. On this 2 x 2 grid AB takes cells 0 and 1 and
// AC takes 0 and 2, so they share the A.
const std::string kLevel = "Haftalık A,B,C,D AB,AC 2 0;1;2,0;2;1";

// Text goes in unescaped, so a level must hold no quote or backslash. The prize is a string so
// that a test can send a number that no int could hold.
std::string Answer(int id, const std::string& level = kLevel, const std::string& prize = "50") {
    return "{\"id\":" + std::to_string(id) + ",\"level\":\"" + level + "\",\"prize\":" + prize +
           "}";
}

// Boards are pasted between the brackets as finished JSON objects. An answer's id has to exceed
// lastWeekly to count as new, and with the defaults no weekly puzzle is waiting, so the session
// asks.
std::string Progress(int lastWeekly, const std::string& boards = "",
                     const std::string& weekly = "") {
    return "{\"currentGolds\":7,\"activeCategory\":1,\"activeLevelIndex\":3,"
           "\"savedBoardStates\":[" +
           boards + "],\"lastWeeklyIndex\":" + std::to_string(lastWeekly) + ",\"weeklyLevel\":\"" +
           weekly + "\"}";
}
}  // namespace

// Tests that need a log capture or a shorter timeout between these steps spell them out themselves
// instead of calling AskWith.
class WeeklyTest : public SessionTest {
protected:
    // Sets up the language against `server` and runs frames until its request is over.
    GameManager& AskWith(WeeklyServer& server, const std::string& save) {
        UseEndpoint(server.BaseUrl());
        WriteFile(SavePath(), save);
        GameManager& gm = Build();
        gm.LanguageSet();
        // The count is also zero when no request was sent, so this alone does not prove that the
        // session asked; the tests read server.requests for that.
        EXPECT_TRUE(FramesUntil([&] { return gm.web().PendingCount() == 0; }, 15));
        Frame(2);  // the save routine
        return gm;
    }
};

TEST_F(WeeklyTest, NewPuzzleIsTakenWithoutEggs) {
    WeeklyServer server([](const httplib::Request&, httplib::Response& res) {
        // The prize is far beyond 32 bits, yet it must not stop the puzzle from being taken.
        res.set_content(Answer(5, kLevel, "99999999999999"), "application/json");
    });
    GameManager& gm = AskWith(server, Progress(4));
    EXPECT_EQ(server.requests.load(), 1);
    EXPECT_EQ(gm.LastWeeklyIndex(), 5);
    EXPECT_EQ(gm.WeeklyLevel(), kLevel);
    ASSERT_TRUE(gm.SavedBoardStates().contains("weekly_5"));
    // The flag is already set on a board nobody has opened, which is how a weekly board goes
    // without eggs.
    EXPECT_TRUE(gm.SavedBoardStates().at("weekly_5")->eggsShown);
    EXPECT_TRUE(badge->activeSelf());
    const JsonNode saved = JsonNode::Parse(ReadFile(SavePath()));
    EXPECT_EQ(saved["lastWeeklyIndex"].AsInt(), 5);
    // The index is typed because a plain 0 is also a null pointer constant and could compete with
    // the lookup by key.
    EXPECT_EQ(saved["savedBoardStates"][std::size_t{0}]["categoryId"].AsInt(), -1);

    // The waiting puzzle is played as board -1 with the puzzle's id.
    ASSERT_TRUE(gm.StartLevel(-1, gm.LastWeeklyIndex(), true));
    EXPECT_EQ(topBar->title, "Haftalık");
    gm.ClearWeekly();
    EXPECT_EQ(gm.WeeklyLevel(), "");
    EXPECT_FALSE(badge->activeSelf());
    // Clearing drops the level but keeps the id, so that puzzle 5 does not count as new when the
    // server offers it again.
    EXPECT_EQ(gm.LastWeeklyIndex(), 5);
}

TEST_F(WeeklyTest, KnownPuzzlesChangeNothing) {
    // Against a saved id of 4 these are the equal and the lower case: only a greater id is new.
    // The request still goes out, and just its answer is ignored.
    for (int id : {4, 3}) {
        WeeklyServer server([id](const httplib::Request&, httplib::Response& res) {
            res.set_content(Answer(id), "application/json");
        });
        GameManager& gm = AskWith(server, Progress(4));
        EXPECT_EQ(server.requests.load(), 1);
        EXPECT_EQ(gm.LastWeeklyIndex(), 4);
        EXPECT_EQ(gm.WeeklyLevel(), "");
        EXPECT_TRUE(gm.SavedBoardStates().empty());
        EXPECT_FALSE(badge->activeSelf());
        RestartEngine();
    }
}

TEST_F(WeeklyTest, WaitingPuzzleShowsTheBadgeWithoutAsking) {
    WeeklyServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_content(Answer(9), "application/json");
    });
    // A weekly board is saved with category -1 and the puzzle's id as its level index, so 7 here
    // has to agree with the lastWeeklyIndex given to Progress below.
    const std::string board =
        "{\"categoryId\":-1,\"levelIndex\":7,\"wordBoardSize\":2,\"puzzleDimension\":2,"
        "\"version\":2,\"words\":[\"AB\",\"AC\"],\"puzzles\":[\"0;1;2\",\"0;2;1\"],"
        "\"foundWords\":[false,false],\"tileLetters\":[\"A\",\"B\",\"C\",\"D\"]}";
    GameManager& gm = AskWith(server, Progress(7, board, kLevel));
    // The server would offer the newer puzzle 9, but a waiting puzzle keeps the session from
    // asking at all.
    EXPECT_EQ(server.requests.load(), 0);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(gm.LastWeeklyIndex(), 7);
}

TEST_F(WeeklyTest, BadAnswersChangeNothingAndLogOneLine) {
    struct Case {
        // Not just a label: the loop below looks for "level" in it to choose the expected id, so
        // renaming a case can change what it checks.
        const char* name;
        std::function<void(httplib::Response&)> answer;
        const char* log;
    };
    const std::vector<Case> cases = {
        {"server error", [](httplib::Response& res) { res.status = 500; }, "ERROR: HTTP 500"},
        {"not JSON", [](httplib::Response& res) { res.set_content("<html>", "text/html"); },
         "GameManager.CheckWeekly Exception : "},
        {"too large",
         [](httplib::Response& res) {
             // Leading spaces are legal JSON and a good answer follows them, so size is the only
             // reason to refuse this body.
             res.set_content(std::string(Web::MaxBodyBytes + 1, ' ') + Answer(9), "text/plain");
         },
         "ERROR: response body larger than 262144 bytes"},
        {"slow",
         [](httplib::Response& res) {
             // Sleeps well past the 500 ms timeout set in the loop; the answer itself is good, so
             // only its lateness counts.
             std::this_thread::sleep_for(std::chrono::milliseconds(1500));
             res.set_content(Answer(9), "application/json");
         },
         "ERROR: "},
        {"malformed level",
         [](httplib::Response& res) { res.set_content(Answer(9, "x y"), "a/b"); },
         "GameManager.CheckWeekly Exception : level line has 2 fields"},
        {"level that breaks the grid",
         [](httplib::Response& res) {
             // On the 2 x 2 grid AB starts in the last cell, 3, and its second letter would need
             // cell 4.
             res.set_content(Answer(9, "Bad A,B,C,D AB 2 3;1;2"), "application/json");
         },
         "GameManager.CheckWeekly refused board weekly_9: puzzle entry \"3;1;2\" runs off"},
        // A letter beyond U+FFFF cannot be one tile: its board could never be saved.
        {"level with a letter of two UTF-16 units",
         [](httplib::Response& res) {
             // The four escaped bytes are a single UTF-8 character, which splits into two halves
             // when tiles are cut by UTF-16 unit.
             res.set_content(Answer(9, "Bad \xF0\x9F\x98\x80,B,C,D AB,AC 2 0;1;2,0;2;1"),
                             "application/json");
         },
         "GameManager.CheckWeekly refused board weekly_9: tile 0 holds half of a surrogate"},
        // Boards that would stay in play after every word that can be found is found; a
        // weekly board left waiting stops the questions for newer puzzles.
        {"level with an empty word",
         [](httplib::Response& res) {
             // The empty word keeps its number, so AC is word 3 and the placements name only words
             // 1 and 3.
             res.set_content(Answer(9, "Bad A,B,C,D AB,,AC 2 0;1;2,0;3;1"), "application/json");
         },
         "GameManager.CheckWeekly refused board weekly_9: word 2 is empty"},
        {"level with a word that has no cells",
         [](httplib::Response& res) {
             res.set_content(Answer(9, "Bad A,B,C,D AB,AC 2 0;1;2"), "application/json");
         },
         "GameManager.CheckWeekly refused board weekly_9: word \"AC\" has no cells in the grid"},
        {"level with a word that cannot be traced",
         [](httplib::Response& res) {
             // AA needs two tiles with an A, and the letters hold one.
             res.set_content(Answer(9, "Bad A,B,C,D AB,AA 2 0;1;2,0;2;1"), "application/json");
         },
         "GameManager.CheckWeekly refused board weekly_9: word \"AA\" cannot be traced"},
        {"level whose crossing words hold different letters",
         [](httplib::Response& res) {
             // Both words start in cell 0, where AB wants an A and CD wants a C.
             res.set_content(Answer(9, "Bad A,B,C,D AB,CD 2 0;1;2,0;2;1"), "application/json");
         },
         "refused board weekly_9: words \"AB\" and \"CD\" cross at cell 0 with different"},
        // Ids decide which puzzle is new for good: the greatest 32-bit id would leave no
        // later one, and one beyond 32 bits would read as 0.
        {"id at the 32-bit limit",
         [](httplib::Response& res) { res.set_content(Answer(2147483647), "application/json"); },
         "refused the puzzle: its id \"2147483647\" is not a whole number from 0 to 1000000"},
        {"id beyond 64 bits",
         [](httplib::Response& res) {
             // Written by hand because Answer takes an int. The log has to quote the digits as
             // they were sent, not a converted value.
             res.set_content("{\"id\":99999999999999999999,\"level\":\"" + kLevel + "\"}",
                             "application/json");
         },
         "refused the puzzle: its id \"99999999999999999999\""},
        {"id with a fraction",
         [](httplib::Response& res) {
             // Cutting off the fraction would give 9, which would pass as a new id.
             res.set_content("{\"id\":9.5,\"level\":\"" + kLevel + "\"}", "application/json");
         },
         "refused the puzzle: its id \"9.5\""},
        {"id as a string",
         [](httplib::Response& res) {
             res.set_content("{\"id\":\"9\",\"level\":\"" + kLevel + "\"}", "application/json");
         },
         "refused the puzzle: its id \"9\""},
        {"answer that is not an object",
         [](httplib::Response& res) { res.set_content("[9]", "application/json"); },
         "GameManager.CheckWeekly Exception : the answer is not a JSON object"},
    };
    for (const Case& c : cases) {
        WeeklyServer server(
            [&](const httplib::Request&, httplib::Response& res) { c.answer(res); });
        Log::Capture log;
        UseEndpoint(server.BaseUrl());
        WriteFile(SavePath(), Progress(4));
        GameManager& session = Build();
        session.web().SetTimeoutMs(500);  // stands for the 10 s of the game
        // Drops what Build logged, so that the counts below cover the weekly request alone.
        log.Clear();
        session.LanguageSet();
        EXPECT_TRUE(FramesUntil([&] { return session.web().PendingCount() == 0; }, 15));
        Frame(2);
        // Together the two counts say that there is one error line and that it is the expected
        // one.
        EXPECT_EQ(log.Count(Log::Level::Error), 1) << c.name;
        EXPECT_EQ(log.Count(Log::Level::Error, c.log), 1) << c.name;
        EXPECT_TRUE(session.SavedBoardStates().empty()) << c.name;
        EXPECT_FALSE(badge->activeSelf()) << c.name;
        const bool levelKept = std::string(c.name).find("level") != std::string::npos;
        // A new id whose level cannot be played is remembered, as the loader error leaves it.
        EXPECT_EQ(session.LastWeeklyIndex(), levelKept ? 9 : 4) << c.name;
        // The file must stay byte for byte as it was written, so an id of 9 kept above lives in
        // memory only.
        EXPECT_EQ(ReadFile(SavePath()), Progress(4)) << c.name;
        RestartEngine();
    }
}

TEST_F(WeeklyTest, NoServerOrNoAddressChangesNothing) {
    int port = 0;
    {
        WeeklyServer gone([](const httplib::Request&, httplib::Response&) {});
        // The last colon is the one before the port. Once this block ends the server is gone,
        // leaving an address where nothing should answer.
        port = std::stoi(gone.BaseUrl().substr(gone.BaseUrl().rfind(':') + 1));
    }
    UseEndpoint("http://127.0.0.1:" + std::to_string(port));
    WriteFile(SavePath(), Progress(4));
    Log::Capture log;
    GameManager& gm = Build();
    gm.LanguageSet();
    EXPECT_TRUE(FramesUntil([&] { return gm.web().PendingCount() == 0; }, 15));
    EXPECT_EQ(log.Count(Log::Level::Error, "ERROR: "), 1);
    EXPECT_EQ(gm.LastWeeklyIndex(), 4);

    // In order: no address, plain http to a host that is not local, another scheme, a local
    // address that is really the user part before the host example.com, and a port that is not a
    // number.
    for (const std::string url : {"", "http://example.com", "ftp://127.0.0.1",
                                  "http://127.0.0.1:80@example.com", "http://localhost:x/"}) {
        UseEndpoint(url);
        EXPECT_EQ(GameManager::ReadEndpointBaseUrl(dataDir), "") << url;
    }
    // A space or a control character anywhere (JSON escapes in the file) is refused with one
    // line saying so, whatever the scheme.
    for (const std::string url : {"https://weekly.example/a b", "https://weekly.example\\n",
                                  "https://weekly.example\\t/", "https://we\\u0001ekly.example",
                                  "https://weekly.example/\\u007f", "http://127.0.0.1:8080 "}) {
        UseEndpoint(url);
        // A new capture for each address, so that both counts start from zero.
        Log::Capture refused;
        EXPECT_EQ(GameManager::ReadEndpointBaseUrl(dataDir), "") << url;
        EXPECT_EQ(refused.Count(Log::Level::Error, "has a space or a control character"), 1) << url;
        EXPECT_EQ(refused.lines().size(), 1u) << url;
    }
    // The slash at the end is dropped, while https may name an outside host and plain http is
    // accepted for a local one.
    UseEndpoint("https://weekly.example/");
    EXPECT_EQ(GameManager::ReadEndpointBaseUrl(dataDir), "https://weekly.example");
    UseEndpoint("http://localhost:8080");
    EXPECT_EQ(GameManager::ReadEndpointBaseUrl(dataDir), "http://localhost:8080");
    EXPECT_EQ(Web().timeoutMs(), 10000);
}
