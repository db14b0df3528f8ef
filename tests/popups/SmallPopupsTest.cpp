#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../screens/SceneHarness.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"
#include "popups/VotePopup.h"
#include "popups/WarningPopup.h"

namespace {

SceneHarness::Options Shipped(const std::string& lang) {
    return SceneHarness::With([&](SceneHarness::Options& o) {
        o.shippedAssets = true;
        o.lang = lang;
    });
}

std::vector<std::string> OpenPopups(const SceneHarness& h) {
    const JsonNode state = h.State();
    std::vector<std::string> ids;
    for (const JsonNode& id : state["popups"]) {
        ids.push_back(id.Value());
    }
    return ids;
}

PopupData Titled(const std::string& title) {
    PopupData data;
    data.Set("title", title);
    return data;
}

// The text of the label `path` ("close/Caption") under the top popup.
std::string TextOf(const SceneHarness& h, const std::vector<std::string>& path) {
    const SceneObject* object = h.session().activePopups().back().get();
    for (const std::string& name : path) {
        object = object != nullptr ? object->FindChild(name) : nullptr;
    }
    const ui::Text* text = object != nullptr ? object->GetComponent<ui::Text>() : nullptr;
    if (text == nullptr) {
        throw std::runtime_error("no label at " + path.back());
    }
    return text->text();
}

}  // namespace

TEST(SmallPopupsTest, WarningShowsItsTitleAndClosesByItsId) {
    SceneHarness h(Shipped("tr"));
    h.RunFrames(1);
    const PopupData first = Titled("Yeni bölümler yolda.");
    const PopupData second = Titled("Henüz yeni bir haftalık bulmaca yok.");
    h.session().OpenPopup("Warning", &first);
    h.session().OpenPopup("Warning", &second);
    ASSERT_EQ(OpenPopups(h), std::vector<std::string>{"Warning"});
    auto* warning = h.session().activePopups().back()->GetComponent<WarningPopup>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text->text(), "Henüz yeni bir haftalık bulmaca yok.");
    EXPECT_EQ(TextOf(h, {"close", "Caption"}), "Tamam");
    // Any other action only clicks.
    const int clicks = h.sounds->Count("Click");
    warning->OnClick("OK");
    EXPECT_EQ(OpenPopups(h), std::vector<std::string>{"Warning"});
    EXPECT_EQ(h.sounds->Count("Click"), clicks + 1);
    h.Run("click close");
    EXPECT_TRUE(OpenPopups(h).empty());
    EXPECT_EQ(h.sounds->Count("Click"), clicks + 2);

    // Under another popup, its button still closes the warning and only the warning.
    h.session().OpenPopup("Warning", &first);
    EXPECT_EQ(warning->text->text(), "Yeni bölümler yolda.");
    h.session().OpenPopup("Vote");
    warning->OnClick("close");
    EXPECT_EQ(OpenPopups(h), std::vector<std::string>{"Vote"});
}

TEST(SmallPopupsTest, WarningWithoutTitleIsRefused) {
    SceneHarness h(Shipped("tr"));
    h.RunFrames(1);
    EXPECT_THROW(h.session().OpenPopup("Warning"), std::invalid_argument);
    PopupData data;
    data.Set("title", 5);
    EXPECT_THROW(h.session().OpenPopup("Warning", &data), std::invalid_argument);
    EXPECT_FALSE(h.session().HasPopup());
}

TEST(SmallPopupsTest, VoteAsksInEachLanguageAndCloses) {
    struct Case {
        std::string lang;
        std::string title;
        std::string close;
    };
    for (const Case& c : {Case{"tr", "Tilecross'u sevdin mi?", "Sonra"},
                          Case{"en", "Enjoying Tilecross?", "Later"}}) {
        SCOPED_TRACE(c.lang);
        SceneHarness h(Shipped(c.lang));
        h.RunFrames(1);
        h.session().OpenPopup("Vote");
        ASSERT_EQ(OpenPopups(h), std::vector<std::string>{"Vote"});
        EXPECT_NE(h.session().activePopups().back()->GetComponent<VotePopup>(), nullptr);
        EXPECT_EQ(TextOf(h, {"Title", "Label"}), c.title);
        EXPECT_FALSE(TextOf(h, {"Text", "Label"}).empty());
        EXPECT_EQ(TextOf(h, {"close", "Caption"}), c.close);
        const int clicks = h.sounds->Count("Click");
        h.Run("click close");
        EXPECT_TRUE(OpenPopups(h).empty());
        EXPECT_EQ(h.sounds->Count("Click"), clicks + 1);
        EXPECT_FALSE(h.scene->letterBoard->locked());
    }
}
