/*
 * Plays the same share twice per language, once from the main screen and once inside a level, and
 * compares both the shared text and the toast with fixed sentences. Each case builds its own scene
 * with that language in its options, then drives it with scripted clicks and waits. The script
 * goes through the harness, the share is read back from Share::last(), and the wording on screen
 * from the live Toast object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "components/Toast.h"
#include "platform/core/SceneObject.h"
#include "platform/net/Share.h"
#include "platform/ui/Text.h"
#include "support/SceneHarness.h"

namespace {

// The game's scene (with the shipped text tables) on a desktop without a clipboard, and
// without referrals, so that the top bar's share opens the share sheet.
struct LocalizedScene {
    explicit LocalizedScene(const std::string& lang)
        : h(SceneHarness::With([&](SceneHarness::Options& o) {
              o.lang = lang;
              o.textTables = true;
              o.servicesJson = "{\"referral\": {\"sessionError\": \"offline\"}}";
          })) {
        Share::SetClipboard(nullptr);  // as on a desktop without a clipboard
    }
    // Reads what the player would see, not what was asked for. The toast instance must exist
    // already, so call this after the scene has run; a toast without a "Message" child gives
    // "(none)", which fails the comparison instead of crashing.
    std::string ToastText() const {
        SceneObject* message = Toast::instance()->gameObject().FindChild("Message");
        return message != nullptr ? message->GetComponent<ui::Text>()->text() : "(none)";
    }
    SceneHarness h;
};

TEST(LocalizedSceneTest, SharesAndTheirToastsSpeakThePlayersLanguage) {
    struct Case {
        const char* lang;
        const char* level;
        const char* downloadApp;
        const char* ready;
        const char* gameHelp;
        const char* readyWithPicture;
    };
    for (const Case& c :
         {Case{"en", "1 1", "I'm playing Tilecross, a word puzzle game. Get it and play with me!",
               "Ready to share", "Can you help me solve this puzzle?",
               "Ready to share - picture in \u2026/cache"},
          Case{"tr", "1 2",
               "Tilecross adlı kelime bulmacasını oynuyorum. Sen de indir, birlikte oynayalım!",
               "Paylaşıma hazır", "Bu bulmacayı çözmeme yardım eder misin?",
               "Paylaşıma hazır - resim \u2026/cache klasöründe"}}) {
        SCOPED_TRACE(c.lang);
        LocalizedScene scene(c.lang);
        // Opened before the first click, so the error count at the end covers the lookups of both
        // shares.
        Log::Capture log;
        scene.h.Run("wait 0.5\nclick Share\nwait 0.5");  // the top bar's share on the main screen
        ASSERT_TRUE(Share::last().has_value());
        EXPECT_EQ(Share::last()->subject, "Tilecross");
        EXPECT_EQ(Share::last()->text, c.downloadApp);
        EXPECT_EQ(scene.ToastText(), c.ready);

        scene.h.Run(std::string("wait 3\nstart ") + c.level + "\nwait 3\nclick Share\nwait 4");
        EXPECT_EQ(Share::last()->text, c.gameHelp);
        EXPECT_EQ(scene.ToastText(), c.readyWithPicture);
        EXPECT_EQ(log.Count(Log::Level::Error, "Language.getText"), 0);
    }
}

}  // namespace
