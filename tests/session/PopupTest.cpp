/*
 * Checks the session's list of open popups, whose last entry is the one on top. Opening a popup
 * locks the letter board and shows the background, and both last until the list is empty. A
 * popup's copy is kept after closing and used again, so each opening has to prepare it anew before
 * it is enabled.
 */
#include "support/SessionTestScene.h"

TEST_F(SessionTest, PopupsStackAndLockTheBoard) {
    GameManager& gm = Build();
    gm.LanguageSet();
    gm.OpenPopup("Pause");
    EXPECT_TRUE(board->locked);
    EXPECT_TRUE(board->lastTrySelected);
    EXPECT_TRUE(background->activeSelf());
    gm.OpenPopup("Market");
    EXPECT_EQ(OpenPopupIds(), (std::vector<std::string>{"PausePopup", "MarketPopup"}));
    EXPECT_TRUE(gm.HasPopup());

    gm.ClosePopup();  // the back key closes the top one first
    EXPECT_EQ(OpenPopupIds(), std::vector<std::string>{"PausePopup"});
    EXPECT_TRUE(board->locked);
    EXPECT_TRUE(background->activeSelf());
    gm.ClosePopup("Pause");
    EXPECT_FALSE(gm.HasPopup());
    EXPECT_FALSE(board->locked);
    EXPECT_FALSE(background->activeSelf());
    gm.ClosePopup();  // nothing open: nothing happens
}

TEST_F(SessionTest, ReopeningReusesTheCopyOnTop) {
    GameManager& gm = Build();
    gm.LanguageSet();
    PopupData first;
    first.Set("title", std::string("one"));
    gm.OpenPopup("Warning", &first);
    // The address is kept to tell a reused copy from a new one.
    const SceneObject* copy = gm.activePopups().back().get();
    EXPECT_EQ(copy->parent(), background.get());
    gm.OpenPopup("Pause");
    PopupData second;
    second.Set("title", std::string("two"));
    gm.OpenPopup("Warning", &second);
    EXPECT_EQ(OpenPopupIds(), (std::vector<std::string>{"PausePopup", "WarningPopup"}));
    // Warning was below Pause. Opening it again moves the same object to the top with the new
    // data, so the background still has two children and the copy has been prepared twice.
    EXPECT_EQ(gm.activePopups().back().get(), copy);
    EXPECT_EQ(PopupOf("Warning").prepared, 2);
    EXPECT_EQ(PopupOf("Warning").title, "two");
    EXPECT_EQ(background->childCount(), 2u);
}

TEST_F(SessionTest, ClosingByIdMatchesPartsOfNames) {
    GameManager& gm = Build();
    gm.LanguageSet();
    gm.OpenPopup("Settings");
    gm.OpenPopup("Market");
    gm.ClosePopup("ting");  // a part of "SettingsPopup", first in the list
    EXPECT_EQ(OpenPopupIds(), std::vector<std::string>{"MarketPopup"});
    gm.ClosePopup("Nope");
    EXPECT_EQ(OpenPopupIds(), std::vector<std::string>{"MarketPopup"});

    gm.OpenPopup("Unknown");  // opens nothing; the open one keeps the board locked
    EXPECT_EQ(OpenPopupIds(), std::vector<std::string>{"MarketPopup"});
    EXPECT_TRUE(board->locked);

    // Closing from inside the popup takes the same list down to empty, with one click sound.
    PopupOf("Market").OnClick("close");
    EXPECT_FALSE(gm.HasPopup());
    EXPECT_EQ(sounds->played, std::vector<std::string>{"Click"});
}

TEST_F(SessionTest, EveryOpeningIsPreparedBeforeThePopupIsEnabled) {
    GameManager& gm = Build();
    gm.LanguageSet();
    // The first popup opens under a hidden background; the second is made while the
    // background is already shown, and its copy must not wake unprepared.
    gm.OpenPopup("Pause");
    gm.OpenPopup("Market");
    // Each entry is the number of preparations done when the popup was enabled. A copy that woke
    // unprepared would record 0.
    EXPECT_EQ(PopupOf("Pause").preparedWhenEnabled, std::vector<int>{1});
    EXPECT_EQ(PopupOf("Market").preparedWhenEnabled, std::vector<int>{1});
    gm.ClosePopup("Market");
    gm.OpenPopup("Market");
    gm.ClosePopup();
    gm.ClosePopup();
    gm.OpenPopup("Market");
    // Market is opened three times on one copy, and each opening prepares it first: 1, 2, 3. Pause
    // keeps its single entry, as opening and closing Market above it does not enable it again.
    EXPECT_EQ(PopupOf("Market").preparedWhenEnabled, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(PopupOf("Pause").preparedWhenEnabled, std::vector<int>{1});
}
