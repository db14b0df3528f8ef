/*
 * Checks push notifications, remotely configured levels and the rule that one Analytics lives at a
 * time. Some tests run the whole game over sandbox services, set up by JSON and files in the data
 * folder, and read the outcome from the event record, the log, the settings or the board. Others
 * use a ServicesScene, whose fakes note their calls and let the test fire the service's callbacks
 * by hand. The URL launcher is shared by the process, so a test that replaces it has to put it
 * back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/system/Log.h"
#include "platform/text/Url.h"
#include "services/Analytics.h"
#include "support/ServicesScene.h"

namespace {

// Reads the services file from the game's assets, so the ids expected by the push test must follow
// any change to that file. A file that cannot be opened gives an empty string and no error of its
// own.
std::string ShippedServices() {
    std::ifstream in(std::filesystem::path(TILECROSS_ASSETS_DIR) / "config/services.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Joins the event record into one text for searching. The newline after each record keeps a search
// string from matching across two of them.
std::string EventsText(const SceneHarness& h) {
    std::string all;
    for (const std::string& line : EventLog::ReadLines(h.dataDir() / EventLog::FileName)) {
        all += line + "\n";
    }
    return all;
}

}  // namespace

TEST(PushTest, TheIdsComeFromTheSettingsAndAreNeverRecordedNorLogged) {
    Log::Capture log;
    SceneHarness h(SceneHarness::With([](auto& o) {
        o.assets = {{"config/services.json", ShippedServices()}};
    }));
    h.RunFrames(3);
    const Analytics& a = *h.scene->analytics;
    EXPECT_EQ(a.pushAppId, "7c2e5a91-3d04-4b6f-8e21-a90c64f3b2d8");
    EXPECT_EQ(a.pushSenderId, "913047262815");
    const std::string events = EventsText(h);
    // The record tells whether each id is set, not what it is. This is a plain text match, so it
    // also depends on the order of the fields and on there being no spaces between them.
    EXPECT_NE(events.find("\"service\":\"push\",\"call\":\"Start\",\"appIdSet\":true,"
                          "\"senderIdSet\":true"),
              std::string::npos)
        << events;
    EXPECT_EQ(h.engine.settings().GetString("PUSHID"), "sandbox-player");
    for (const std::string& secret : {a.pushAppId, a.pushSenderId}) {
        EXPECT_EQ(events.find(secret), std::string::npos);
        for (const Log::Line& line : log.lines()) {
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
    }
}

TEST(PushTest, RegistrationTagsOnceThePlayerIdIsKnown) {
    ServicesScene s;
    // Drops the calls made while the scene started, so the list compared below holds this test's
    // calls alone.
    s.fakes.calls.lines.clear();
    s.analytics().RegisterPush();
    s.fakes.push->ids("", "token");
    s.analytics().RegisterPush();
    s.fakes.push->ids("player-1", "token");
    // An empty answer after a good one must not wipe the stored id: PUSHID is still player-1 at
    // the end, and the tags go on being sent.
    s.fakes.push->ids("", "");
    s.analytics().RegisterPush();
    s.analytics().UnregisterPush();
    EXPECT_EQ(s.fakes.calls.lines,
              (Lines{"push.RegisterForPushNotifications", "push.RegisterForPushNotifications",
                     "push.SendTag register=1", "push.SendTag register=0"}));
    EXPECT_EQ(s.h.engine.settings().GetString("PUSHID"), "player-1");
}

TEST(PushTest, AnOpenedNotificationOpensOnlyAWebAddress) {
    std::vector<std::string> opened;
    Url::SetLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        std::map<std::string, std::string> data;
        bool opens;
    };
    {
        // Kept in a block of its own so that its Analytics is gone before the harness below
        // creates another, since a second one alive at the same time destroys itself.
        ServicesScene s;
        for (const Case& c :
             {Case{{{"url", "https://tilecross.example/news"}}, true},
              Case{{{"url", "http://tilecross.example/news"}}, true},
              Case{{{"url", "javascript:alert(1)"}}, false},
              Case{{{"url", "file:///etc/passwd"}}, false},
              Case{{{"url", "tilecross://gift"}}, false}, Case{{{"url", ""}}, false},
              Case{{{"url", "https://a.example/ --flag"}}, false},
              Case{{{"link", "https://x"}}, false}, Case{{}, false}}) {
            opened.clear();
            s.fakes.push->opened(IPushService::OpenedNotification{c.data});
            // An empty map has no first element to print, so the message needs its own branch for
            // that case.
            EXPECT_EQ(opened.size(), c.opens ? 1u : 0u)
                << (c.data.empty() ? "" : c.data.begin()->second);
        }
    }

    // The same through the sandbox, which opens the notification of its settings.
    opened.clear();
    SceneHarness h(SceneHarness::With([](auto& o) {
        o.servicesJson =
            "{\"push\": {\"appId\": \"a\", \"senderId\": \"1\", \"openNotification\": "
            "{\"url\": \"https://tilecross.example/weekly\"}}}";
    }));
    h.Seconds(1);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://tilecross.example/weekly"}));
    // The launcher refers to the local list of opened addresses, so it must be removed before that
    // list goes out of scope.
    Url::SetLauncher(nullptr);
}

TEST(RemoteConfigTest, ARemoteLevelReplacesTheShippedOne) {
    for (const bool remote : {false, true}) {
        SCOPED_TRACE(remote ? "with an override" : "without");
        SceneHarness h;
        if (remote) {
            // Written after the harness has made its data folder and before the first Run, so the
            // file is in place when the game starts. The second entry is a number instead of a
            // level text, and it must not spoil the usable entry beside it.
            WriteText(h.dataDir() / "remote_config.json",
                      "{\"brenmo_tr_level_1_2\": \"Uzaktan A,A,R,O ARA,ORA 3 2;1;1,6;2;2\", "
                      "\"brenmo_tr_level_1_9\": 5}");
        }
        h.Run("wait 1\nstart 1 2\nwait 3");
        const auto& state = h.session().ActiveBoardState();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->words,
                  remote ? (std::vector<std::u16string>{u"ARA", u"ORA"})
                         : (std::vector<std::u16string>{u"MASA", u"KAS", u"KEL", u"SAL"}));
        // The key is asked for in both rounds. Without an override the lookup still happens, and
        // the shipped level is used.
        EXPECT_NE(EventsText(h).find("\"call\":\"GetString\",\"key\":\"brenmo_tr_level_1_2\""),
                  std::string::npos);
    }
}

TEST(RemoteConfigTest, AnUnusableFileOrFetchLeavesTheShippedLevels) {
    struct Case {
        const char* services;
        const char* file;
        const char* log;
    };
    // The first two cases spoil the file itself, the others the settings around a valid empty
    // file. Each is paired with a part of the message that tells its cause, so a case cannot pass
    // because of some other failure.
    for (const Case& c : {
             Case{"{}", "[\"not an object\"]", "not a JSON object"},
             Case{"{}", "{\"brenmo_tr_level_1_2\": ", "is refused"},
             Case{"{\"remoteConfig\": {\"fetch\": \"throttled\"}}", "{}", "Fetch throttled until "},
             Case{"{\"remoteConfig\": {\"fetch\": \"error\"}}", "{}", "Fetch failed for unknown"},
             Case{"{\"remoteConfig\": {\"file\": \"../remote_config.json\"}}", "{}",
                  "must be a file name in the data folder"},
         }) {
        SCOPED_TRACE(c.log);
        Log::Capture log;
        SceneHarness h(SceneHarness::With([&](auto& o) { o.servicesJson = c.services; }));
        WriteText(h.dataDir() / "remote_config.json", c.file);
        h.Run("wait 1\nstart 1 2\nwait 3");
        ASSERT_NE(h.session().ActiveBoardState(), nullptr);
        EXPECT_EQ(h.session().ActiveBoardState()->words,
                  (std::vector<std::u16string>{u"MASA", u"KAS", u"KEL", u"SAL"}));
        int found = 0;
        for (const Log::Line& line : log.lines()) {
            // Adds one for each line that contains the text; the rest of a line, such as the time
            // after "until", is left open.
            found += line.text.find(c.log) != std::string::npos;
        }
        EXPECT_GE(found, 1);
    }
}

TEST(AnalyticsInstanceTest, ASecondAnalyticsDestroysItself) {
    SceneHarness h;
    h.RunFrames(1);
    Analytics* first = Analytics::Instance();
    ASSERT_EQ(first, h.scene->analytics.get());
    Ref<SceneObject> second = h.engine.CreateObject("SecondAnalytics");
    second->AddComponent<Analytics>();
    h.RunFrames(1);
    // The Ref reads as null once its object is destroyed, which has happened by the end of the
    // next frame.
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(Analytics::Instance(), first);
}
