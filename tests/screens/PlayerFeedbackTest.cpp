#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/SceneHarness.h"

namespace {

struct CellLooks {
    int hinted = 0, found = 0;
};

CellLooks Looks(const SceneHarness& h) {
    CellLooks looks;
    for (const auto& cell : h.scene->wordGrid->cells()) {
        if (!cell) {
            continue;
        }
        const WordLetterTile* tile = cell->gridTileObject->GetComponent<WordLetterTile>();
        const ui::Text* label = tile->LetterLabel();
        switch (tile->look()) {
            case WordLetterTile::Look::Hinted:
                ++looks.hinted;
                EXPECT_EQ(label->color(), tile->hintedColor);
                EXPECT_EQ(tile->background->sprite().name(), tile->hiddenSprite);
                break;
            case WordLetterTile::Look::Found:
                ++looks.found;
                EXPECT_EQ(label->color(), tile->foundColor);
                EXPECT_EQ(tile->background->sprite().name(), tile->foundSprite);
                break;
            case WordLetterTile::Look::Hidden:
                EXPECT_TRUE(label->text().empty());
                break;
        }
    }
    return looks;
}

}  // namespace

// A bought letter and a found word look different, in play and when the board is set up
// again after a restart (a found word then looks as the tiles that flew in).
TEST(PlayerFeedbackTest, HintedAndFoundLettersLookDifferentAlsoOnARestoredBoard) {
    TempFolder folder;
    const auto dataDir = folder / "data";
    {
        SceneHarness h;
        // The 4 x 4 board (MASA, KAS, KEL, SAL): a hint, then KEL found by a drag.
        h.Run("wait 0.1\nstart 1 2\nwait 3\nclick Hint\nwait 1\ndrag-tiles 0 1 2\nwait 2");
        EXPECT_EQ(Looks(h).hinted, 1);
        h.session().FlushSaves();
        std::filesystem::copy(h.dataDir(), dataDir, std::filesystem::copy_options::recursive);
    }
    SceneHarness again(SceneHarness::Options{}, &dataDir);
    again.Run("wait 0.1\nstart 1 2\nwait 3");
    const CellLooks restored = Looks(again);
    EXPECT_EQ(restored.found, 3) << "KEL's three cells";
    EXPECT_EQ(restored.hinted, 1) << "MASA's first letter, bought";
}

// The balance counts up as the coins land, not before.
TEST(PlayerFeedbackTest, TheGoldCounterCountsUpAsTheCoinsLand) {
    SceneHarness h;
    h.Run("wait 0.5");
    const ui::Text& shown = *h.scene->topBar->goldText;
    const int before = h.session().CurrentGolds();
    h.session().AddGold(10, {100, 100, 0});
    h.RunFrames(1);
    EXPECT_EQ(h.session().CurrentGolds(), before + 10);
    EXPECT_EQ(shown.text(), std::to_string(before)) << "no coin has landed yet";
    int last = before;
    bool rising = false;
    for (int frame = 0; frame < 30; ++frame) {
        h.RunFrames(1);
        const int now = std::stoi(shown.text());
        EXPECT_GE(now, last);
        rising = rising || (now > before && now < before + 10);
        last = now;
    }
    EXPECT_TRUE(rising) << "the count passes through the values between";
    EXPECT_EQ(shown.text(), std::to_string(before + 10));
}

// While the game screen slides in, the bar already shows the game's buttons.
TEST(PlayerFeedbackTest, DuringASlideTheBarShowsTheComingScreensButtons) {
    SceneHarness h;
    h.Run("wait 0.5");
    TopBarController& bar = *h.scene->topBar;
    EXPECT_TRUE(bar.categoryButton->activeSelf());
    EXPECT_FALSE(bar.pauseButton->activeSelf());
    h.Run("click Continue");
    h.RunFrames(2);
    EXPECT_FALSE(bar.categoryButton->activeSelf());
    EXPECT_TRUE(bar.pauseButton->activeSelf());
}
