/*
 * Ties the popup ids written in the sources to the popups the scene offers, then opens and closes
 * each of those in a running scene. The ids come from reading the source tree as text, one line at
 * a time, so TILECROSS_SOURCE_DIR must point at the sources when the tests run. The other two
 * tests press buttons through a SceneHarness: the balance has to open the market, and the bar's
 * share button has to open either the gift popup or a plain share. Each harness runs for a moment
 * before popups or buttons are looked at.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/input/EventSystem.h"
#include "platform/net/Share.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "session/Popup.h"
#include "session/PopupData.h"
#include "support/SceneHarness.h"

namespace {

// An empty id marks an argument that could not be resolved. The place reads path:line, followed by
// the constant in brackets or, if unresolved, by a colon and the raw argument.
struct Opening {
    std::string id;
    std::string where;
};

std::vector<std::filesystem::path> Sources() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TILECROSS_SOURCE_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) {
            files.push_back(entry.path());
        }
    }
    return files;
}

// Every popup id the game's sources open: the first argument of each OpenPopup( call, a
// string literal or a named string constant (GiftPopupId, PurchasePopup::Id). A name is
// looked up in the class its qualifier names, else in the calling file's own class, else
// anywhere it has one value. Any other argument is returned with an empty id.
std::vector<Opening> OpeningsInSources() {
    // Captures up to the first comma or closing bracket, quotes included: OpenPopup("Vote", &data)
    // gives "Vote" with its quotes. An argument that starts on the next line is captured as empty
    // and so ends without an id.
    const std::regex call(R"re(OpenPopup\(\s*([^,)]*))re");
    // The re delimiter is needed because the pattern holds a bracket followed by a quote, which
    // would end a plain raw string.
    const std::regex literal(R"re(^"([^"]*)"$)re");
    const std::regex constant(R"re(constexpr const char\*\s+(\w+)\s*=\s*"([^"]*)")re");
    // Values by file stem (the class) and name, and every value of each name.
    std::map<std::pair<std::string, std::string>, std::string> byClass;
    // A set, so that a name such as Id with different values in two classes is seen as ambiguous
    // and not resolved by name alone.
    std::map<std::string, std::set<std::string>> byName;
    struct Call {
        std::string argument, stem, where;
    };
    // Calls are only collected here and resolved after the last file, since a constant may stand
    // in a file that is visited later.
    std::vector<Call> calls;
    for (const std::filesystem::path& file : Sources()) {
        const std::string stem = file.stem().string();
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch named;
            if (std::regex_search(line, named, constant)) {
                byClass[{stem, named[1].str()}] = named[2].str();
                byName[named[1].str()].insert(named[2].str());
            }
            for (auto it = std::sregex_iterator(line.begin(), line.end(), call);
                 it != std::sregex_iterator(); ++it) {
                // Searching backwards from position 0 can only match at the very start, so this is
                // a starts-with test.
                const std::string argument = (*it)[1].str();
                // Declarations name the parameter's type.
                if (argument.rfind("const std::string&", 0) != 0) {
                    // The path is relative to the source root, which lets the test below recognise
                    // session/Session.h by its prefix.
                    calls.push_back(
                        {argument, stem,
                         std::filesystem::relative(file, TILECROSS_SOURCE_DIR).string() + ":" +
                             std::to_string(number)});
                }
            }
        }
    }
    std::vector<Opening> found;
    for (const Call& c : calls) {
        std::smatch id;
        if (std::regex_match(c.argument, id, literal)) {
            found.push_back({id[1].str(), c.where});
            continue;
        }
        // PurchasePopup::Id splits at the last colons into owner PurchasePopup and name Id.
        const std::size_t colons = c.argument.rfind("::");
        const std::string name =
            colons == std::string::npos ? c.argument : c.argument.substr(colons + 2);
        // A header and its .cpp share a stem, so an unqualified constant declared in X.h is found
        // for a call in X.cpp.
        const std::string owner =
            colons == std::string::npos ? c.stem : c.argument.substr(0, colons);
        std::string value;
        if (const auto own = byClass.find({owner, name}); own != byClass.end()) {
            value = own->second;
        } else if (const auto any = byName.find(name);
                   any != byName.end() && any->second.size() == 1) {
            value = *any->second.begin();
        }
        found.push_back({value, c.where + (value.empty() ? ": " : " (") + c.argument +
                                    (value.empty() ? "" : ")")});
    }
    return found;
}

}  // namespace

TEST(PopupListTest, EveryPopupTheCodeOpensIsInTheScene) {
    SceneHarness h(SceneHarness::With([](auto& o) { o.textTables = true; }));
    h.Run("wait 0.1");
    std::set<std::string> inScene;
    for (const PopupInfo& info : h.session().popups) {
        inScene.insert(info.name);
        EXPECT_NE(info.popup.name.find(info.name), std::string::npos)
            << info.name << ": popups close by name, so the template's must hold its id";
    }
    // This fixed list does not depend on the source scan, so a popup missing from the scene fails
    // here even if no call to it was recognised.
    for (const char* id :
         {"Finish", "Pause", "Settings", "Tutorial", "Warning", "Reward", "Push", "PurchasePopup",
          "Message", "Dictionary", "Vote", "Market", "GiftPopup"}) {
        EXPECT_TRUE(inScene.contains(id)) << id;
    }
    std::set<std::string> opened;
    for (const Opening& o : OpeningsInSources()) {
        // The session's own forwarding passes the caller's id on.
        if (o.id.empty() && o.where.starts_with("session/Session.h")) {
            continue;
        }
        EXPECT_FALSE(o.id.empty()) << o.where << ": open popups by a literal id or a named one";
        opened.insert(o.id);
        if (inScene.contains(o.id)) {
            continue;
        }
        ADD_FAILURE() << "\"" << o.id << "\" opened at " << o.where
                      << " is not in the scene's popups";
    }
    // Two ids known to be opened prove that the scan found calls; with an empty result the loop
    // above would pass without checking a thing.
    EXPECT_TRUE(opened.contains("Tutorial"));
    EXPECT_TRUE(opened.contains("Finish"));

    // Each popup of the scene opens on top, with the data its openers give, and closes.
    PopupData data;
    // One set of data serves all the popups, so it holds the union of the keys they may ask for.
    data.Set("ActiveCategoryId", 1);
    data.Set("ActiveLevelIndex", 0);
    data.Set("startCategoryId", 1);
    data.Set("startLevelIndex", 0);
    data.Set("title", std::string("Başlık"));
    data.Set("price", 10);
    for (const std::string& id : inScene) {
        SCOPED_TRACE(id);
        h.session().OpenPopup(id, &data);
        // Must be an ASSERT, as the next lines call back(), which is undefined on an empty list.
        ASSERT_FALSE(h.session().activePopups().empty());
        EXPECT_NE(h.session().activePopups().back()->name().find(id), std::string::npos);
        EXPECT_TRUE(h.session().activePopups().back()->activeInHierarchy());
        // A frame passes with the popup open, so its per-frame code runs on this data before it is
        // closed.
        h.RunFrames(1);
        h.session().ClosePopup(id);
        EXPECT_FALSE(h.session().HasPopup());
    }
}

TEST(PopupListTest, EveryServiceButtonShowsAndTheBalanceOpensTheMarket) {
    SceneHarness h(SceneHarness::With([](auto& o) { o.textTables = true; }));
    h.Run("wait 0.1\nstart 1 2\nwait 3");
    ui::EventSystem* events = ui::EventSystem::current();
    ASSERT_NE(events, nullptr);
    // The store, the ads and the referral service are in the scene, so each of their
    // buttons shows.
    for (const char* name :
         {"Hint", "Dictionary", "Share", "Pause", "Market", "Gold", "Gift", "Video"}) {
        EXPECT_NE(events->FindButton(name), nullptr) << name;
    }
    const SceneObject* gold = h.scene->topBar->gameObject().FindChild("Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_TRUE(gold->activeInHierarchy());
    EXPECT_EQ(h.scene->topBar->goldText->text(), "100");
    // A press on the balance opens the market with a click.
    const int clicks = h.sounds->Count("Click");
    // The tap command below is given design coordinates, so the button's screen position is
    // converted first.
    const Vector2 at = Input::ScreenToDesign(gold->GetComponent<ui::Button>()->ScreenCenter());
    h.Run("tap " + std::to_string(at.x) + " " + std::to_string(at.y));
    ASSERT_TRUE(h.session().HasPopup());
    EXPECT_NE(h.session().activePopups().back()->name().find("Market"), std::string::npos);
    EXPECT_EQ(h.sounds->Count("Click"), clicks + 1);
}

TEST(PopupListTest, TheTopBarShareOpensTheGiftOnlyWithReferrals) {
    for (const bool referrals : {false, true}) {
        SCOPED_TRACE(referrals ? "referrals run" : "the referral session failed");
        SceneHarness h(SceneHarness::With([&](auto& o) {
            o.textTables = true;
            if (!referrals) {
                o.servicesJson = "{\"referral\": {\"sessionError\": \"offline\"}}";
            }
        }));
        int shares = 0;
        // The callback holds a reference to this turn's counter, so it is removed at the end of
        // the turn, before the counter goes out of scope. The checks in between are EXPECTs, which
        // do not return early, so that line is reached.
        Share::SetNotifier([&](const Share::Shared& shared) {
            ++shares;
            EXPECT_EQ(shared.text, Language::getText("downloadApp"));
        });
        h.Run("wait 0.1\nclick Share");
        EXPECT_EQ(h.session().HasPopup(), referrals);
        if (referrals) {
            EXPECT_EQ(h.session().activePopups().back()->name(), "GiftPopup");
        }
        // The two outcomes exclude each other: with referrals the popup opens and nothing is
        // shared yet, without them the app text is shared once.
        EXPECT_EQ(shares, referrals ? 0 : 1);
        Share::SetNotifier(nullptr);
    }
}
