/*
 * Runs the game against local servers that answer badly, slowly or with an untrusted certificate,
 * and checks that the weekly puzzle and the attribution token stay as they were. Each test builds
 * the server first, then the log capture, then the game pointed at the server's address. It runs
 * frames until both requests are out, lets them finish, and compares the saved state, the token
 * setting and the error lines. Frames are stepped by hand with short real sleeps between them,
 * because the requests progress in real time while the game's clock moves per frame.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/system/Log.h"
#include "services/Analytics.h"
#include "support/HostileServer.h"
#include "support/SceneHarness.h"
#include "support/TempFolder.h"

namespace {
using Mode = HostileServer::Mode;

// One answer that both requests would take: a new weekly puzzle and an attribution token.
const std::string kTakenAnswer =
    "{\"id\":9,\"level\":\"Hafta A,B,C,D AB,AC 2 0;1;2,0;2;1\",\"prize\":50,\"token\":\"tok\"}";
// A player far enough on for the weekly request to be sent.
const std::string kSave =
    "{\"currentGolds\":100,\"activeCategory\":1,\"activeLevelIndex\":3,"
    "\"savedBoardStates\":[],\"lastWeeklyIndex\":4,\"weeklyLevel\":\"\"}";
// Well below the 8 s that RunUntilAnswered allows by default, so a request that gets no usable
// answer times out before the test gives up on it.
constexpr long kTimeoutMs = 1500;

std::string Services(const std::string& baseUrl) {
    return "{\"endpointBaseUrl\": \"" + baseUrl + "\"}";
}

// The game against a hostile endpoint, with short request timeouts.
struct HostileGame {
    explicit HostileGame(const std::string& baseUrl)
        : h(SceneHarness::With([&](auto& o) {
              o.saveText = kSave;
              o.servicesJson = Services(baseUrl);
          })) {
        // The weekly request and the attribution request go through separate web clients, so each
        // needs the short timeout.
        h.session().web().SetTimeoutMs(kTimeoutMs);
        h.scene->analytics->web().SetTimeoutMs(kTimeoutMs);
    }
    // Adds up both clients: 2 means that both requests are still out, 0 that both are over.
    std::size_t Pending() {
        return h.session().web().PendingCount() + h.scene->analytics->PendingAttributions();
    }
    // Frames, with a little real time each, until both requests are over.
    bool RunUntilAnswered(double limitSeconds = 8) {
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(static_cast<int>(limitSeconds * 1000));
        // With nothing pending this ends at once and returns true, so a caller must first make
        // sure that the requests were sent. The limit is real time: the default 8 becomes 8000 ms
        // on the steady clock.
        while (Pending() > 0) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            h.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A few more frames, so that a late effect of an answer can show before the caller
        // compares states.
        h.RunFrames(3);
        return true;
    }
    std::string Token() { return h.engine.settings().GetString("token_tr"); }

    SceneHarness h;
};

// No byte of a hostile answer reaches the log: every line is printable text.
void ExpectPrintable(const Log::Capture& log) {
    for (const Log::Capture::Line& line : log.lines()) {
        for (const char c : line.text) {
            // Plain char may be signed, and a byte such as 0xC3 would then compare as negative. As
            // unsigned it is 195 and fails the upper bound; tabs and line breaks fail the lower
            // one.
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte >= 0x20 && byte < 0x7f) << "in the log line: " << line.text;
        }
    }
}

// Both texts must stand in the same error line. The tests pass the reason as one and the request
// with its address as the other, so a count of 1 also shows that the failure was reported once and
// not repeated.
int CountWith(const Log::Capture& log, const std::string& a, const std::string& b) {
    int count = 0;
    for (const Log::Capture::Line& line : log.lines()) {
        if (line.level == Log::Level::Error && line.text.find(a) != std::string::npos &&
            line.text.find(b) != std::string::npos) {
            ++count;
        }
    }
    return count;
}
}  // namespace

TEST(HostileEndpointTest, NoHostileAnswerChangesTheGame) {
    struct Case {
        const char* name;
        Mode mode;
        const char* error;  // in the error line of both requests
    };
    for (const Case c : {
             Case{"garbage", Mode::Garbage, ""},
             Case{"garbage body", Mode::GarbageBody, ""},
             Case{"truncated body", Mode::Truncated, "ERROR: "},
             Case{"10 MB body with its length", Mode::HugeDeclared,
                  "ERROR: response body larger than 262144 bytes"},
             Case{"10 MB body without a length", Mode::HugeStream,
                  "ERROR: response body larger than 262144 bytes"},
             Case{"reset connection", Mode::Reset, "ERROR: "},
             Case{"redirect to another host", Mode::Redirect,
                  "ERROR: HTTP 302: redirect not followed"},
         }) {
        SCOPED_TRACE(c.name);
        // Where the redirect points: a host that would hand out the puzzle.
        HostileServer elsewhere(Mode::Good, kTakenAnswer);
        const std::string location =
            "http://localhost:" + std::to_string(elsewhere.port()) + "/brenmo?lang=tr";
        HostileServer server(c.mode, kTakenAnswer, location, true);
        // Captured from before the game exists, so lines logged during its construction are
        // included. Locals are destroyed in reverse order, which ends the game before the capture
        // and both servers.
        Log::Capture log;
        HostileGame game(server.BaseUrl());
        // Both requests are out and held: the state as it is before any answer.
        for (int i = 0; i < 300 && server.requests().size() < 2; ++i) {
            game.h.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(server.requests().size(), 2u);
        // Lets the scene settle, so that the snapshot does not differ later merely because
        // start-up was still going on.
        game.h.RunFrames(30);
        const std::string before = game.h.StateText();

        server.Release();
        ASSERT_TRUE(game.RunUntilAnswered());
        EXPECT_EQ(game.h.StateText(), before);
        EXPECT_EQ(game.h.session().LastWeeklyIndex(), 4);
        EXPECT_EQ(game.h.session().WeeklyLevel(), "");
        EXPECT_TRUE(game.h.session().SavedBoardStates().empty());
        EXPECT_EQ(game.Token(), "");
        EXPECT_TRUE(elsewhere.requests().empty());
        EXPECT_EQ(CountWith(log, c.error, "(weekly request to " + server.BaseUrl() + "/brenmo)"),
                  1);
        EXPECT_EQ(CountWith(log, c.error,
                            "(attribution request to " + server.BaseUrl() + "/attribution)"),
                  1);
        ExpectPrintable(log);
    }
}

TEST(HostileEndpointTest, ADrippedAnswerNeverHoldsAFrameAndEndsAtTheTimeout) {
    HostileServer server(Mode::Drip, kTakenAnswer);
    Log::Capture log;
    HostileGame game(server.BaseUrl());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 300 && !server.dripping(); ++i) {
        game.h.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(server.dripping());
    const std::string before = game.h.StateText();
    // While bytes trickle in, the frames go on and both requests stay out.
    const double gameTime = game.h.engine.time().time;
    for (int i = 0; i < 10; ++i) {
        game.h.RunFrames(1);
        EXPECT_EQ(game.Pending(), 2u);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    // Ten frames are 10/30 s of game time, one thirtieth each, although the sleeps alone took at
    // least 300 ms of real time. The game's clock follows the frames and not the slow answer.
    EXPECT_NEAR(game.h.engine.time().time - gameTime, 10.0 / 30, 1e-6);

    ASSERT_TRUE(game.RunUntilAnswered());
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Measured from before the requests went out: 1.5 s of timeout plus 3 s of slack for start-up
    // and slow machines, so 4.5 s in total.
    EXPECT_LT(waited, kTimeoutMs / 1000.0 + 3);
    EXPECT_EQ(game.h.session().LastWeeklyIndex(), 4);
    EXPECT_EQ(game.h.session().WeeklyLevel(), "");
    EXPECT_TRUE(game.h.session().SavedBoardStates().empty());
    EXPECT_EQ(game.Token(), "");
    // Only the frames went on: the state is as it was when the drip began, but for time.
    EXPECT_EQ(game.h.State()["lastWeeklyIndex"].AsInt(),
              JsonNode::Parse(before)["lastWeeklyIndex"].AsInt());
    EXPECT_EQ(CountWith(log, "ERROR: ", "(weekly request to " + server.BaseUrl() + "/brenmo)"), 1);
    EXPECT_EQ(
        CountWith(log, "ERROR: ", "(attribution request to " + server.BaseUrl() + "/attribution)"),
        1);
    ExpectPrintable(log);
}

TEST(HostileEndpointTest, AnUntrustedCertificateIsRefused) {
    TempFolder folder;
    UntrustedTlsServer server(folder.path());
    Log::Capture log;
    HostileGame game(server.BaseUrl());
    // The server never has to answer here, so the wait is for the requests to be pending and not
    // for the server to have seen them.
    for (int i = 0; i < 30 && game.Pending() < 2; ++i) {
        game.h.RunFrames(1);
    }
    ASSERT_EQ(game.Pending(), 2u);
    ASSERT_TRUE(game.RunUntilAnswered());
    EXPECT_EQ(game.h.session().LastWeeklyIndex(), 4);
    EXPECT_EQ(game.h.session().WeeklyLevel(), "");
    EXPECT_TRUE(game.h.session().SavedBoardStates().empty());
    EXPECT_EQ(game.Token(), "");
    // The word in the error line shows that the certificate was the reason, and not some other
    // connection failure.
    EXPECT_EQ(CountWith(log, "certificate", "(weekly request to " + server.BaseUrl() + "/brenmo)"),
              1);
    EXPECT_EQ(CountWith(log, "certificate",
                        "(attribution request to " + server.BaseUrl() + "/attribution)"),
              1);
    ExpectPrintable(log);
}
