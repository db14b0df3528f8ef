#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/scene/SceneKit.h"
#include "data/TimeStamp.h"
#include "platform/core/SceneObject.h"
#include "platform/net/Share.h"
#include "platform/render/Bitmap.h"
#include "platform/system/Log.h"
#include "platform/ui/Text.h"
#include "popups/MessagePopup.h"
#include "support/HarnessQueries.h"
#include "support/SceneHarness.h"
#include "support/SessionTestScene.h"
#include "support/WindowTest.h"

namespace {

// In milliseconds, the unit of the harness clock and of the differences between stamps. For
// example 5 * Day + Hour is 435,600,000, just past the five days after which following or sharing
// is offered again.
constexpr double Hour = 3600000.0;
constexpr double Day = 24 * Hour;
// Both addresses go into the services settings and are later looked up in the log, so sharing the
// constants keeps the two ends equal.
constexpr const char* SocialUrl = "https://social.test/vorbelin";
constexpr const char* RatingUrl = "https://rate.test/tilecross";

using M = MessagePopup;

// A product of the store's settings.
std::string Pack(const std::string& id, bool promotion) {
    // The id is pasted in without escaping, so it must hold no quotes or backslashes. The
    // promotion flag marks the pack that the special offer is about.
    return "{\"id\":\"" + id +
           "\",\"gold\":100,\"priceText\":\"1\",\"price\":1,"
           "\"currency\":\"TRY\",\"promotion\":" +
           (promotion ? "true" : "false") + "}";
}

// What decides the kinds of message on offer.
struct Situation {
    // The middle ground: enough gold for a hint, yet few enough that a video or the promotion may
    // still be offered. The cases below step outside it with 5, 9 and 150.
    int golds = 50;
    int category = 1;
    bool video = false;
    // The scene has a market popup for the promotion to lead to.
    bool market = true;
    // How long ago the player last followed / shared from the popup; none: never.
    std::optional<double> followAgo;
    std::optional<double> shareAgo;
    // Stored as it is in place of a follow stamp, when not empty.
    std::string followText;
    bool rated = false;
    // Ids of bought products, a comma after each, as in "gold_100,gold_offer,". It is stored as it
    // stands under PURCHASES.
    std::string purchases;
    std::string lang = "tr";
};

// The one situation in which only `kind` fits.
Situation Only(int kind, const std::string& lang = "tr") {
    // Each line shuts out the kinds that are not wanted. With 5 gold a hint is out of reach,
    // category 1 has no promotion, a stamp one day old holds back following and sharing, and a
    // rated game is not asked about again. The wanted kind gets the opposite value, so for SHARE
    // the share stamp is missing while the follow stamp stays.
    Situation s;
    s.golds = kind == M::HINT ? 150 : 5;
    s.category = kind == M::PROMOTION ? 2 : 1;
    s.video = kind == M::VIDEO;
    // The cast is needed: nullopt and a plain double have no common type for the conditional
    // operator.
    s.followAgo = kind == M::INSTAGRAM ? std::nullopt : std::optional<double>(Day);
    s.shareAgo = kind == M::SHARE ? std::nullopt : std::optional<double>(Day);
    s.rated = kind != M::RATE;
    s.lang = lang;
    return s;
}

std::string SaveWith(int golds, int category) {
    return "{\"currentGolds\":" + std::to_string(golds) +
           ",\"activeCategory\":" + std::to_string(category) +
           ",\"activeLevelIndex\":0,\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,"
           "\"weeklyLevel\":\"\"}";
}

// The game in the middle of a level of the situation's category, with stand-ins for the
// ads and the analytics services.
class MessageScene {
public:
    explicit MessageScene(const Situation& s, bool window = false)
        : h(SceneHarness::With([&](SceneHarness::Options& o) {
              o.lang = s.lang;
              o.saveText = SaveWith(s.golds, s.category);
              o.window = window;
              o.textTables = true;
              // The scene tests' levels have one English category; the promotion wants a
              // second.
              o.assets = {{"Levels/en/2/0.txt", "Shapes,2"},
                          {"Levels/en/2/1.txt", "Box_Top C,T,A,B CAT,BAT 3 2;1;1,6;2;2"},
                          {"Levels/en/2/2.txt", "Log_Book D,O,G,L DOG,LOG 3 2;1;1,6;2;2"}};
              // The store sells a pack and the one-time pack, as the shipped one does.
              o.servicesJson = std::string("{\"socialProfileUrl\":\"") + SocialUrl +
                               "\",\"ratingUrl\":\"" + RatingUrl + "\",\"store\":{\"products\":[" +
                               Pack("gold_offer", true) + "," + Pack("gold_100", false) + "]}}";
          })) {
        // Both components belong to this scene object; the members are plain pointers to them,
        // good for as long as the harness lives.
        SceneObject& services = *h.engine.CreateObject("Services").get();
        ads = &services.AddComponent<FakeAds>();
        analytics = &services.AddComponent<FakeAnalytics>();
        ads->videoReady = s.video;
        h.session().ads = ads;
        h.session().analytics = analytics;
        // The scene's own market makes way for a stand-in, or for none at all.
        std::erase_if(h.session().popups,
                      [](const PopupInfo& info) { return info.name == "Market"; });
        // The old entry is gone by now, so the name Market stands for one popup at most. With
        // s.market false none is left, and the promotion must drop out of the offer.
        if (s.market) {
            h.session().popups.push_back(
                PopupInfo{"Market",
                          Prefab{"MarketPopup", true, true,
                                 [](SceneObject& root) { root.AddComponent<RecordingPopup>(); }},
                          {}});
        }
        Settings& settings = h.engine.settings();
        // A key is written only when there is something to store, because a missing stamp is how
        // "never followed" looks to the popup. followText comes after it and overwrites the same
        // key.
        if (s.followAgo) {
            settings.SetString("INSTAGRAM", StampAgo(*s.followAgo));
        }
        if (!s.followText.empty()) {
            settings.SetString("INSTAGRAM", s.followText);
        }
        if (s.shareAgo) {
            settings.SetString("SHARE", StampAgo(*s.shareAgo));
        }
        if (s.rated) {
            settings.SetInt("RATE", 1);
        }
        if (!s.purchases.empty()) {
            settings.SetString("PURCHASES", s.purchases);
        }
        // A fixed seed makes the engine's random draws, and so the kinds picked, repeat from run
        // to run.
        h.engine.random().Seed(11);
        h.Run("wait 0.1\nstart " + std::to_string(s.category) + " 1\nwait 3");
    }

    // Counts back from the harness clock at the moment of the call, so the same argument gives a
    // later stamp once the clock has advanced. A negative value lies ahead: -6 * Day is six days
    // in the future.
    std::string StampAgo(double ms) const {
        return std::to_string(TimeStamp::Encode(h.clock->NowMs() - ms));
    }
    MessagePopup& Open() {
        h.session().OpenPopup("Message");
        return Popup();
    }
    // Looks at the topmost popup and needs it to be a message: with nothing open, or with the
    // market on top after a promotion, there is no MessagePopup to refer to. Take a new reference
    // after each opening.
    MessagePopup& Popup() {
        return *h.session().activePopups().back()->GetComponent<MessagePopup>();
    }
    // A panel's index is the number of its kind. Comparing the whole list with {type} therefore
    // proves both that the right panel is on and that the others are off.
    std::vector<int> ShownPanels() {
        std::vector<int> shown;
        const MessagePopup& popup = Popup();
        for (std::size_t i = 0; i < popup.panels.size(); ++i) {
            if (popup.panels[i]->activeSelf()) {
                shown.push_back(static_cast<int>(i));
            }
        }
        return shown;
    }

    SceneHarness h;
    FakeAds* ads = nullptr;
    FakeAnalytics* analytics = nullptr;
};

// The texts each kind shows: the popup's own Turkish words, and their English in English.
struct KindTexts {
    int kind;
    std::string title, description, button1;
};
// Rows are found by their kind, not by position. The test of the first button also walks this
// table for its list of kinds, so a row removed here takes that kind out of both tests.
const std::vector<KindTexts> TurkishTexts = {
    {M::VIDEO, "Hediye Altın", "30 saniye video izleyerek 10 Altın kazanacağını biliyor musun?",
     "Video İzle"},
    {M::INSTAGRAM, "Bizi Takip Et",
     "Instagram @vorbelin hesabından çeşitli ipuçları veriyoruz. İpuçlarını kaçırmamak için "
     "Zumi'yi takip et!",
     "Takip Et"},
    {M::SHARE, "Paylaş", "Uygulamayı arkadaşlarınla paylaşarak yadımlaşabilirsin.", "Paylaş"},
    {M::RATE, "Yıldız Verin", "Bize destek vermek için yıldız vermek ister misin?", "Yıldız Ver"},
    {M::PROMOTION, "Promosyon",
     "İpucu için kullanacağınız altın paketini %90 indirimle alabilirsin.", "Markete Git"},
    {M::HINT, "İpucu", "Bulamadığın kelimeler için ipucu kullanabilirsin.", "İpucu Kullan"},
};
const std::vector<KindTexts> EnglishTexts = {
    {M::VIDEO, "Free Gold", "Did you know you can earn 10 gold by watching a 30-second video?",
     "Watch Video"},
    {M::INSTAGRAM, "Follow Us",
     "We share tips on Instagram at @vorbelin. Follow Zumi so you never miss one!", "Follow"},
    {M::SHARE, "Share", "Share the game with your friends and solve the puzzles together.",
     "Share"},
    {M::RATE, "Rate Us", "Would you like to support us with a rating?", "Rate"},
    {M::PROMOTION, "Special Offer", "You can get a gold pack for your hints at 90% off.",
     "Go to Market"},
    {M::HINT, "Hint", "Stuck on a word? Use a hint to reveal a letter.", "Use a Hint"},
};

}  // namespace

// Lists are compared element by element, so the expected kinds must stand in the order in which
// the popup collects them: video, follow, share, rate, promotion, hint.
TEST(MessagePopupTest, OffersTheKindsThatFitThePlayer) {
    struct Case {
        std::string name;
        Situation s;
        std::vector<int> kinds;
    };
    // Starts from the default player and applies one change, so a case spells out just what
    // differs: otherwise 50 gold, category 1, no video, a market, and nothing followed, shared,
    // rated or bought.
    auto with = [](auto change) {
        Situation s;
        change(s);
        return s;
    };
    const std::vector<Case> cases = {
        {"nothing fits: follow and share",
         with([](Situation& s) {
             // Both stamps are a day old, so neither kind is due. The pair still appears because
             // it is the fallback for an empty offer; elsewhere a pair of exactly these two has to
             // be read that way.
             s.golds = 5;
             s.followAgo = s.shareAgo = Day;
             s.rated = true;
         }),
         {M::INSTAGRAM, M::SHARE}},
        {"150 gold: a hint, no video and no promotion",
         with([](Situation& s) {
             s.golds = 150;
             s.video = true;
             s.category = 2;
         }),
         {M::INSTAGRAM, M::SHARE, M::RATE, M::HINT}},
        {"100 gold: every kind",
         with([](Situation& s) {
             s.golds = 100;
             s.video = true;
             s.category = 2;
         }),
         {M::VIDEO, M::INSTAGRAM, M::SHARE, M::RATE, M::PROMOTION, M::HINT}},
        {"9 gold: no hint",
         with([](Situation& s) {
             // One short of the 10 gold that a hint costs, while video and promotion still fit a
             // player this poor.
             s.golds = 9;
             s.video = true;
             s.category = 2;
         }),
         {M::VIDEO, M::INSTAGRAM, M::SHARE, M::RATE, M::PROMOTION}},
        {"no video ready",
         with([](Situation& s) { s.category = 2; }),
         {M::INSTAGRAM, M::SHARE, M::RATE, M::PROMOTION, M::HINT}},
        {"category 1: no promotion",
         with([](Situation& s) { s.video = true; }),
         {M::VIDEO, M::INSTAGRAM, M::SHARE, M::RATE, M::HINT}},
        {"the one-time pack bought",
         with([](Situation& s) {
             s.category = 2;
             s.purchases = "gold_100,gold_offer,";
         }),
         {M::INSTAGRAM, M::SHARE, M::RATE, M::HINT}},
        {"only packs whose ids merely look like it bought",
         with([](Situation& s) {
             s.category = 2;
             // The second id begins with the one-time pack's own id. A search for "gold_offer" as
             // mere text would match it and wrongly withdraw the promotion, so ids have to be
             // compared whole.
             s.purchases = "gold_promotion_90,gold_offer_old,";
         }),
         {M::INSTAGRAM, M::SHARE, M::RATE, M::PROMOTION, M::HINT}},
        {"no market to lead to",
         with([](Situation& s) {
             s.category = 2;
             s.market = false;
         }),
         {M::INSTAGRAM, M::SHARE, M::RATE, M::HINT}},
        {"a follow 5 days and an hour ago, a share 4 days ago",
         with([](Situation& s) {
             // The two ages lie on either side of the five-day limit. A single kind in the result
             // shows that it is due by itself, since the fallback would bring both.
             s.golds = 5;
             s.followAgo = 5 * Day + Hour;
             s.shareAgo = 4 * Day;
             s.rated = true;
         }),
         {M::INSTAGRAM}},
        {"a share 5 days and an hour ago, a follow 4 days ago",
         with([](Situation& s) {
             s.golds = 5;
             s.followAgo = 4 * Day;
             s.shareAgo = 5 * Day + Hour;
             s.rated = true;
         }),
         {M::SHARE}},
        {"a follow 6 days ahead (the clock was set back)",
         with([](Situation& s) {
             s.golds = 5;
             // A stamp this far ahead counts as run out, so a player whose clock was set back is
             // not shut out of the kind until the clock catches up.
             s.followAgo = -6 * Day;
             s.shareAgo = Day;
             s.rated = true;
         }),
         {M::INSTAGRAM}},
        {"a damaged follow stamp ends the checks",
         with([](Situation& s) {
             // By the other values share, rate, promotion and hint would fit as well. The video is
             // accepted before the stamp is read and survives; reading the stamp fails, and
             // nothing after it is considered.
             s.video = true;
             s.category = 2;
             s.followText = "12ab";
         }),
         {M::VIDEO}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageScene scene(c.s);
        // Started once the scene is up, so the error count below covers the opening alone and not
        // the loading of the level.
        Log::Capture log;
        const MessagePopup& popup = scene.Open();
        EXPECT_EQ(popup.choices, c.kinds);
        EXPECT_NE(std::find(c.kinds.begin(), c.kinds.end(), popup.type), c.kinds.end());
        EXPECT_EQ(scene.ShownPanels(), std::vector<int>{popup.type});
        EXPECT_EQ(log.Count(Log::Level::Error, "MessagePopup.Prepare Exception : "),
                  c.s.followText.empty() ? 0 : 1);
        // Every showing is stamped, whatever is shown.
        const std::int64_t stamp =
            TimeStamp::Parse(scene.h.engine.settings().GetString("MESSAGE", "0"));
        // The clock has not moved since the popup opened, so the difference is exactly zero. This
        // holds for the damaged stamp too: the failed checks do not keep the showing from being
        // recorded.
        EXPECT_DOUBLE_EQ(TimeStamp::MsSince(stamp, *scene.h.clock), 0);
    }
}

// The language is fixed when a harness is built, so each pair of language and kind gets a scene of
// its own. The second button is compared outside the tables because its words are the same for all
// kinds.
TEST(MessagePopupTest, EachKindShowsItsTextsInTheLanguagePlayed) {
    for (const std::string lang : {"tr", "en"}) {
        const bool turkish = lang == "tr";
        for (const KindTexts& t : turkish ? TurkishTexts : EnglishTexts) {
            SCOPED_TRACE(lang + " kind " + std::to_string(t.kind));
            MessageScene scene(Only(t.kind, lang));
            const MessagePopup& popup = scene.Open();
            ASSERT_EQ(popup.type, t.kind);
            EXPECT_EQ(scene.ShownPanels(), std::vector<int>{t.kind});
            EXPECT_EQ(popup.title->text(), t.title);
            EXPECT_EQ(popup.description->text(), t.description);
            EXPECT_EQ(popup.button1->text(), t.button1);
            EXPECT_EQ(popup.button2->text(), turkish ? "Daha Sonra" : "Not Now");
        }
    }
}

TEST(MessagePopupTest, EachOpeningPicksAmongTheFittingKinds) {
    Situation s;
    s.golds = 150;  // follow, share, rate and hint
    MessageScene scene(s);
    std::set<int> seen;
    // Closing without following, sharing or rating changes none of the conditions, so the same
    // four kinds stay on offer. With even odds, 60 openings miss a given kind about 3 times in 100
    // million, and the fixed seed keeps the outcome the same.
    for (int i = 0; i < 60; ++i) {
        const MessagePopup& popup = scene.Open();
        ASSERT_EQ(popup.choices.size(), 4u);
        seen.insert(popup.type);
        scene.h.Run("click close");
    }
    EXPECT_EQ(seen, (std::set<int>{M::INSTAGRAM, M::SHARE, M::RATE, M::HINT}));
}

// One scene per kind. Each effect is checked for all kinds, expected for one and absent for the
// others, so a button that also did another kind's work would fail.
TEST(MessagePopupTest, TheFirstButtonActsOnTheKind) {
    for (const KindTexts& t : TurkishTexts) {
        SCOPED_TRACE("kind " + std::to_string(t.kind));
        MessageScene scene(Only(t.kind));
        SceneHarness& h = scene.h;
        Settings& settings = h.engine.settings();
        const int golds = h.session().CurrentGolds();
        const std::string follow = settings.GetString("INSTAGRAM");
        const std::string share = settings.GetString("SHARE");
        ASSERT_EQ(scene.Open().type, t.kind);
        // Puts an hour between opening and pressing. A stamp taken at the opening would then be
        // 3,600,000 ms old and fail the one-second limit in stampedNow, while the half second
        // waited after the click fits within it.
        h.clock->AdvanceMs(Hour);
        Log::Capture log;
        h.Run("click continue\nwait 0.5");
        const std::vector<std::string> open = OpenPopups(h);
        EXPECT_EQ(std::count(open.begin(), open.end(), "Message"), 0);
        auto opened = [&](const std::string& url) {
            // Headless runs have no browser: the opener logs the address it would open.
            return log.Count(Log::Level::Info, "would open " + url);
        };
        EXPECT_EQ(opened(SocialUrl), t.kind == M::INSTAGRAM ? 1 : 0);
        EXPECT_EQ(opened(RatingUrl), t.kind == M::RATE ? 1 : 0);
        // Stamped at the press, well after the popup opened.
        auto stampedNow = [&](const std::string& key) {
            const double ms =
                TimeStamp::MsSince(TimeStamp::Parse(settings.GetString(key)), *h.clock);
            return ms >= 0 && ms < 1000;
        };
        if (t.kind == M::INSTAGRAM) {
            EXPECT_TRUE(stampedNow("INSTAGRAM"));
        } else {
            EXPECT_EQ(settings.GetString("INSTAGRAM"), follow);
        }
        if (t.kind == M::SHARE) {
            EXPECT_TRUE(stampedNow("SHARE"));
        } else {
            EXPECT_EQ(settings.GetString("SHARE"), share);
        }
        EXPECT_EQ(settings.GetInt("RATE"), 1);  // rated before, or now
        EXPECT_EQ(scene.ads->videos, t.kind == M::VIDEO ? 1 : 0);
        const std::vector<std::string> events = scene.analytics->actions();
        EXPECT_EQ(std::count(events.begin(), events.end(), "InstagramUsed"),
                  t.kind == M::INSTAGRAM ? 1 : 0);
        EXPECT_EQ(open, t.kind == M::PROMOTION ? std::vector<std::string>{"Market"}
                                               : std::vector<std::string>{});
        // A hint takes 10 gold, here from 150 to 140, and uncovers one letter on the board. For
        // the video the gold stays at 5: the press itself pays nothing.
        EXPECT_EQ(h.session().CurrentGolds(), t.kind == M::HINT ? golds - 10 : golds);
        EXPECT_EQ(h.session().ActiveBoardState()->hintLettersShown.size(),
                  t.kind == M::HINT ? 1u : 0u);
        if (t.kind == M::SHARE) {
            const std::optional<Share::Shared> shared = Share::last();
            ASSERT_TRUE(shared.has_value());
            ASSERT_TRUE(shared->file.has_value());
            EXPECT_EQ(*shared->file, h.cacheDir() / "shared img.png");
            EXPECT_TRUE(std::filesystem::exists(*shared->file));
        }
    }
}

TEST(MessagePopupTest, FollowAndRateLeaveTheOfferOnceUsed) {
    MessageScene scene(Only(M::RATE));
    Settings& settings = scene.h.engine.settings();
    // Shared a day ago at every opening, so that sharing stays out of the offer.
    auto open = [&] {
        settings.SetString("SHARE", scene.StampAgo(Day));
        // Returns a copy of the list, so the result can still be compared whatever becomes of the
        // popup.
        return scene.Open().choices;
    };
    ASSERT_EQ(open(), std::vector<int>{M::RATE});
    scene.h.Run("click continue");
    // Rated for good, and followed a day ago: nothing fits but the fallback.
    EXPECT_EQ(open(), (std::vector<int>{M::INSTAGRAM, M::SHARE}));
    scene.h.Run("click close");

    settings.DeleteKey("INSTAGRAM");
    // A missing key means never followed, so following is due and stands alone. Below, the pair
    // with sharing means the opposite: nothing is due and the fallback is shown.
    ASSERT_EQ(open(), std::vector<int>{M::INSTAGRAM});
    scene.h.Run("click continue");
    // Followed just now: back after five days, not after four.
    scene.h.clock->AdvanceMs(4 * Day);
    EXPECT_EQ(open(), (std::vector<int>{M::INSTAGRAM, M::SHARE}));
    scene.h.Run("click close");
    // Together with the four days before, 5 days and 1 hour since the press: over the limit, so
    // following is back on its own merits.
    scene.h.clock->AdvanceMs(Day + Hour);
    EXPECT_EQ(open(), std::vector<int>{M::INSTAGRAM});
}

TEST(MessagePopupTest, TheSecondButtonOnlyCloses) {
    MessageScene scene(Only(M::INSTAGRAM));
    SceneHarness& h = scene.h;
    scene.Open();
    // Everything the first button could touch is noted before the click and must be the same after
    // it; the click sound is the one thing to change. The letter board must also be unlocked
    // again, or the level could not be played on.
    const std::string stamped = h.engine.settings().GetString("MESSAGE");
    const int clicks = h.sounds->Count("Click");
    const std::vector<std::string> events = scene.analytics->actions();
    Log::Capture log;
    h.Run("click close\nwait 0.5");
    EXPECT_TRUE(OpenPopups(h).empty());
    EXPECT_FALSE(h.engine.settings().HasKey("INSTAGRAM"));
    EXPECT_EQ(h.engine.settings().GetString("MESSAGE"), stamped);
    EXPECT_EQ(h.sounds->Count("Click"), clicks + 1);
    EXPECT_EQ(log.Count(Log::Level::Info, "would open"), 0);
    EXPECT_EQ(scene.analytics->actions(), events);
    EXPECT_FALSE(h.scene->letterBoard->locked());
}

// The button of the game screen opens the message; its stamp keeps the button away for the
// next two hours of levels.
TEST(MessagePopupTest, TheMessageButtonOpensItAndItsStampHoldsTheNextOneBack) {
    MessageScene scene(Only(M::HINT));
    SceneHarness& h = scene.h;
    UIScreenGame& game = *h.scene->gameScreen;
    // The constructor has already waited 3 seconds in the level, which makes 33 in all, the same
    // wait as after the later starts.
    h.Run("wait 30");
    ASSERT_TRUE(game.messageButton->activeSelf());
    h.Run("click Message");
    EXPECT_FALSE(game.messageButton->activeSelf());
    EXPECT_EQ(OpenPopups(h), std::vector<std::string>{"Message"});
    EXPECT_EQ(h.sounds->Count("Click"), 1);
    h.Run("click close");

    h.Run("start 1 3\nwait 33");
    EXPECT_FALSE(game.messageButton->activeSelf()) << "shown under two hours ago";
    // Added to the time already played since the message was stamped, this takes its age past two
    // hours. A new level is then started, as the button is looked for within a level.
    h.clock->AdvanceMs(2 * Hour);
    h.Run("start 1 4\nwait 33");
    EXPECT_TRUE(game.messageButton->activeSelf());
}

namespace {

// Where a popup's pieces are, in design units.
struct Look {
    std::string name;
    Vector2 panel;  // size; the panel is centred
    // Centres in design units, unlike the panel, which has a size alone; the samples spread evenly
    // to both sides of them.
    Vector2 picture, pictureSize;
    Vector2 title;
};

// The pixel under a design point of a 540 x 960 window.
Color At(const render::Bitmap& shot, Vector2 design) {
    // Scales to the shot's size and drops the fraction. The point must lie inside the design area:
    // x equal to DesignWidth would already give the column past the last one.
    return shot.GetPixel(static_cast<int>(design.x * shot.width() / scene::DesignWidth),
                         static_cast<int>(design.y * shot.height() / scene::DesignHeight));
}

bool IsPanel(Color c) {
    // The upper limit on blue keeps pure white from passing for the cream of the panel.
    return c.r > 0.95f && c.g > 0.92f && c.b > 0.86f && c.b < 0.97f;
}

// The shot shows the popup: its cream panel where it belongs over the darkened game, its
// picture and its orange title.
void ExpectPopupShown(const render::Bitmap& shot, const Look& look) {
    SCOPED_TRACE(look.name);
    // A failed size check leaves this helper only; the calling test goes on and still closes the
    // popup.
    ASSERT_EQ(shot.width(), 540);
    ASSERT_EQ(shot.height(), 960);
    const float left = scene::DesignWidth / 2 - look.panel.x / 2;
    const float right = scene::DesignWidth / 2 + look.panel.x / 2;
    const float top = scene::DesignHeight / 2 - look.panel.y / 2;
    const float bottom = scene::DesignHeight / 2 + look.panel.y / 2;
    for (float y : {top + 90, scene::DesignHeight / 2, bottom - 60}) {
        EXPECT_TRUE(IsPanel(At(shot, {left + 24, y}))) << "panel's left edge at " << y;
        EXPECT_TRUE(IsPanel(At(shot, {right - 24, y}))) << "panel's right edge at " << y;
        const Color outside = At(shot, {left - 30, y});
        EXPECT_LT(outside.r + outside.g + outside.b, 1.5f) << "darkened game left of " << y;
    }
    int picture = 0, title = 0;
    // A grid of about 17 by 17 points over the middle 80% of each area. Any colour other than the
    // panel's counts for the picture, while the title needs its orange; its letters are thin, so a
    // few hits out of some 289 suffice.
    for (float dy = -0.4f; dy <= 0.4f; dy += 0.05f) {
        for (float dx = -0.4f; dx <= 0.4f; dx += 0.05f) {
            const Color p = At(shot, {look.picture.x + dx * look.pictureSize.x,
                                      look.picture.y + dy * look.pictureSize.y});
            picture += IsPanel(p) ? 0 : 1;
            const Color t = At(shot, {look.title.x + dx * 600, look.title.y + dy * 100});
            title += t.r > 0.75f && t.g > 0.35f && t.g < 0.6f && t.b < 0.3f ? 1 : 0;
        }
    }
    EXPECT_GT(picture, 60) << "the picture";
    EXPECT_GT(title, 3) << "the title";
}

// Only `kind` fits, in a scene already running.
void Settle(MessageScene& scene, int kind) {
    const Situation s = Only(kind);
    Settings& settings = scene.h.engine.settings();
    scene.h.session().SetCurrentGolds(s.golds);
    scene.h.session().SetActiveCategoryId(s.category);
    scene.ads->videoReady = s.video;
    // Stamps left by the kind shown before must go first, as a missing key is what makes following
    // or sharing due. RATE is written either way for the same reason. The language of the
    // situation is not applied: the scene keeps the one it was built with.
    settings.DeleteKey("INSTAGRAM");
    settings.DeleteKey("SHARE");
    if (s.followAgo) {
        settings.SetString("INSTAGRAM", scene.StampAgo(*s.followAgo));
    }
    if (s.shareAgo) {
        settings.SetString("SHARE", scene.StampAgo(*s.shareAgo));
    }
    settings.SetInt("RATE", s.rated ? 1 : 0);
}

}  // namespace

// Runs in a real window; CI runs it under Xvfb with TILECROSS_REQUIRE_WINDOW=1, elsewhere it
// is skipped when no window can be opened. The shots are kept in the build folder.
TEST(MessagePopupTest, WindowScreenshotsOfEachPopupInBothLanguages) {
    TILECROSS_NEED_DISPLAY();
    // Names for the files, indexed by kind, so they must keep the order of the popup's constants.
    // A kind without a name here would make at() throw.
    const std::vector<const char*> kinds = {"video", "follow",    "share",
                                            "rate",  "promotion", "hint"};
    for (const std::string lang : {"tr", "en"}) {
        Situation start = Only(M::HINT, lang);
        MessageScene scene(start, true);
        SceneHarness& h = scene.h;
        TILECROSS_NEED_WINDOW(h.display);
        // Draws two frames so that the popup is on screen, then saves the shot before checking it,
        // which leaves a picture to look at when a check fails. Closing at the end gives the next
        // popup a clear game to open over.
        auto shoot = [&](const std::string& name, const Look& look) {
            h.RunFrames(2);
            const render::Bitmap shot = h.display.Capture();
            SaveScreenshot(shot, "popups", name + "_" + lang);
            ExpectPopupShown(shot, look);
            h.session().ClosePopup();
        };
        // One window serves all kinds of a language; Settle changes the player between openings
        // instead of building a new scene.
        for (int kind = 0; kind < M::KindCount; ++kind) {
            Settle(scene, kind);
            ASSERT_EQ(scene.Open().type, kind);
            shoot(std::string("message_") + kinds.at(static_cast<std::size_t>(kind)),
                  {"message", {880, 1240}, {540, 670}, {380, 280}, {540, 450}});
        }
        h.session().OpenPopup("Reward");
        shoot("reward", {"reward", {800, 880}, {540, 820}, {220, 220}, {540, 630}});
        h.session().OpenPopup("Push");
        shoot("push", {"push", {800, 1000}, {540, 745}, {200, 200}, {540, 570}});
        h.session().OpenPopup("Vote");
        shoot("vote", {"vote", {840, 1060}, {540, 730}, {400, 240}, {540, 540}});
        h.session().OpenPopup("PurchasePopup");
        h.Seconds(2.1f);
        shoot("purchase", {"purchase", {860, 1160}, {540, 720}, {320, 300}, {540, 490}});
    }
}
