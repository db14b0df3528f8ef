#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/scene/SceneKit.h"
#include "app/scene/ToastBuilder.h"
#include "components/Toast.h"
#include "localization/ShareMessage.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/net/Share.h"
#include "platform/render/FontCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "support/SceneHarness.h"
#include "support/ScopedEnv.h"

namespace {

// The game with the shipped text tables, on a window of `height` pixels for 540 across,
// without referrals, so that the top bar's share opens the share sheet.
struct ToastScene {
    explicit ToastScene(const std::string& lang, int height = 960)
        : h(SceneHarness::With([&](SceneHarness::Options& o) {
              o.lang = lang;
              o.height = height;
              o.textTables = true;
              o.servicesJson = "{\"referral\": {\"sessionError\": \"offline\"}}";
          })) {
        Share::SetClipboard(nullptr);  // as on a desktop without a clipboard
    }
    Toast& toast() const { return *Toast::instance(); }
    RectTransform& root() const { return *toast().gameObject().rectTransform(); }
    const ui::CanvasGroup& group() const {
        return *toast().gameObject().GetComponent<ui::CanvasGroup>();
    }
    const ui::Text& label() const {
        return *toast().messageTransform->gameObject().GetComponent<ui::Text>();
    }
    float plateWidth() const { return toast().backgroundTransform->sizeDelta().x; }
    float plateHeight() const { return toast().backgroundTransform->sizeDelta().y; }
    bool visible() const { return toast().backgroundTransform->gameObject().activeSelf(); }
    SceneHarness h;
};

TEST(ToastSceneTest, TheShareToastRisesAtTheBottomOnAPlateSixtyUnitsWiderThanItsText) {
    for (const char* lang : {"tr", "en"}) {
        SCOPED_TRACE(lang);
        ToastScene s(lang);
        s.h.Run("wait 0.5\nclick Share");  // the top bar's share on the main screen
        EXPECT_EQ(s.label().text(), Language::getText("shareReady"));
        ASSERT_TRUE(s.visible());
        // It starts low and faint and rises as it fades in.
        EXPECT_LT(s.group().alpha(), 0.5f);
        EXPECT_LT(s.root().anchoredPosition().y, scene::ToastShownY);
        s.h.Seconds(0.4f);
        EXPECT_FLOAT_EQ(s.group().alpha(), 1);
        EXPECT_FLOAT_EQ(s.root().anchoredPosition().y, scene::ToastShownY);
        EXPECT_FLOAT_EQ(s.plateWidth(), s.label().preferredWidth() + Toast::PlateMargin);
        EXPECT_FLOAT_EQ(s.label().fittedFontSize(), s.label().fontSize());  // short: full size

        // After its 3 s it sinks and fades within the 1 s hide, then its parts go.
        s.h.Seconds(2.7f);
        EXPECT_LT(s.group().alpha(), 1);
        EXPECT_GT(s.group().alpha(), 0);
        s.h.Seconds(0.5f);
        EXPECT_FLOAT_EQ(s.group().alpha(), 0);
        EXPECT_FLOAT_EQ(s.root().anchoredPosition().y, scene::ToastHiddenY);
        EXPECT_TRUE(s.visible());
        EXPECT_TRUE(s.toast().isShowing());
        s.h.Seconds(0.5f);
        EXPECT_FALSE(s.visible());
        EXPECT_FALSE(s.toast().isShowing());
    }
}

TEST(ToastSceneTest, ALongToastShrinksItsTextAndThePlateFollowsTheTextAsDrawn) {
    for (const auto& [lang, level] : {std::pair{"tr", "1 2"}, std::pair{"en", "1 1"}}) {
        SCOPED_TRACE(lang);
        ToastScene s(lang);
        // The game screen's share says where the picture it kept is; the longest such message
        // names a folder as long as the toast takes ("~/.cache/tilecross" is 18), copied to
        // the clipboard.
        s.h.Run(std::string("wait 0.1\nstart ") + level + "\nwait 3\nclick Share\nwait 0.5");
        EXPECT_EQ(s.label().text(), Language::getText("shareReadyPicture", {"\u2026/cache"}));
        s.h.Seconds(4.5f);
        const std::string folder = "/var/cache/tilecro";
        ASSERT_EQ(folder.size(), ShareMessage::MaxFolderLength);
        s.toast().ShowMessage(ShareMessage::Text({"", "", folder + "/shared img.png", true}), 3);
        s.h.Seconds(0.5f);
        EXPECT_LT(s.label().fittedFontSize(), s.label().fontSize());
        EXPECT_FLOAT_EQ(s.plateWidth(), s.label().fittedWidth() + Toast::PlateMargin);
        // At its full size the text would be wider than the screen.
        EXPECT_GT(s.label().preferredWidth(), scene::DesignWidth);
        EXPECT_LE(s.plateWidth(), scene::ToastWidth);
    }
}

// Every message the game toasts fits the plate at a size still read on a small phone: the
// save file's and the store's, and a share's with the longest folder it names.
TEST(ToastSceneTest, EveryToastFitsAtAReadableSize) {
    for (const char* lang : {"tr", "en"}) {
        SCOPED_TRACE(lang);
        ToastScene s(lang);
        s.h.Run("wait 0.5");
        // The player's own cache folder, as long a one as the toast names whole, and a longer
        // one.
        const ScopedEnv home("HOME", std::string("/home/ada"));
        const std::string folder = "/home/ada/.cache/tilecross";
        ASSERT_EQ(ShareMessage::Folder(folder + "/x.png"), "~/.cache/tilecross");
        std::vector<std::string> messages = {
            ShareMessage::Text({"", "", folder + "/shared img.png", true}),
            ShareMessage::Text({"", "", folder + "/shared img.png", false}),
            ShareMessage::Text({"", "", "/a/very-long-cache-folder-name/x.png", true})};
        for (const char* key :
             {"saveFailed", "saveRestored", "settingsRestored", "storeNoConnection",
              "storeBadProduct", "storeStarting", "storeNotGranted", "storeDone", "storeFailed"}) {
            messages.push_back(Language::getText(key));
        }
        for (const std::string& message : messages) {
            SCOPED_TRACE(message);
            s.toast().ShowMessage(message, 1);
            s.h.Seconds(0.5f);
            EXPECT_GE(s.label().fittedFontSize(), 26);
            EXPECT_LE(s.plateWidth(), scene::ToastWidth);
            s.h.Seconds(2.5f);
        }
    }
}

// A message too long for one line even at the smallest size is broken into lines on a taller
// plate; the next message is one line at the label's own size again.
TEST(ToastSceneTest, AMessageTooLongForOneLineTakesLinesWithinItsLabelThenTheNextHasOne) {
    for (const char* lang : {"tr", "en"}) {
        SCOPED_TRACE(lang);
        ToastScene s(lang);
        s.h.Run("wait 0.5");
        // A message longer than any the game toasts today, which no size fits on one line.
        s.toast().ShowMessage(Language::getText("saveUnusable") + " " +
                                  Language::getText("saveRestored") + " " +
                                  Language::getText("saveFailed"),
                              3);
        s.h.Seconds(0.5f);
        const ui::Text& label = s.label();
        const Rect box = label.rectTransform().rect();
        render::FontCache& fonts = render::FontCache::Shared();
        const int size = label.fittedFontSize();
        const auto lines =
            fonts.BreakLines(label.text(), size, label.wrap() ? static_cast<int>(box.width) : 0);
        for (const std::string& line : lines) {
            EXPECT_LE(fonts.MeasureLine(line, size), box.width) << line;
        }
        // The plate holds the lines.
        EXPECT_LE(static_cast<float>(lines.size()) * static_cast<float>(fonts.LineHeight(size)),
                  s.plateHeight());
        EXPECT_LE(s.plateWidth(), scene::ToastWidth);

        // A short message after it is one line at the label's own size again.
        s.toast().ShowMessage(Language::getText("shareReady"), 3);
        s.h.Seconds(4.5f);
        EXPECT_EQ(label.text(), Language::getText("shareReady"));
        EXPECT_FALSE(label.wrap());
        EXPECT_EQ(label.fittedFontSize(), 46);
        EXPECT_FLOAT_EQ(s.plateWidth(), label.preferredWidth() + Toast::PlateMargin);
        EXPECT_FLOAT_EQ(s.plateHeight(), scene::ToastHeight);
    }
}

TEST(ToastSceneTest, ATallerWindowKeepsTheToastAtItsBottomEdge) {
    ToastScene s("en", 1200);
    s.h.Run("wait 0.5\nclick Share\nwait 0.5");
    const float scale = s.h.scene->canvas->scaleFactor();
    // World units are window pixels, from the bottom.
    EXPECT_NEAR(s.root().position().y, scene::ToastShownY * scale, 0.5f);
    const auto corners = s.toast().backgroundTransform->GetWorldCorners();
    EXPECT_GT(corners[0].y, 0);
    EXPECT_LT(corners[1].y, 200);
}

}  // namespace
