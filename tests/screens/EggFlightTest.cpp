#include <gtest/gtest.h>

#include <string>

#include "board/GoldEgg.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "support/SceneHarness.h"

// Gold eggs brought in by the scene's own gold panel, with the scene's own clips: its "Go"
// is shorter than an egg's flight.

namespace {

// A player at category 4, level index 3 (three eggs), with gold for every hint.
SceneHarness::Options EggLevel() {
    return SceneHarness::With([](SceneHarness::Options& o) {
        o.saveText =
            "{\"currentGolds\":1000,\"activeCategory\":4,\"activeLevelIndex\":3,"
            "\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
    });
}

// Eggs on their way from the panel to their cells.
int EggsInFlight(const SceneHarness& h) {
    int flying = 0;
    const Transform& place = *h.scene->goldPanel->eggPlace;
    for (std::size_t i = 0; i < place.childCount(); ++i) {
        const auto* egg = place.GetChild(i).gameObject().GetComponent<GoldEgg>();
        flying += egg != nullptr && egg->going ? 1 : 0;
    }
    return flying;
}

struct CellEggs {
    int hidden = 0;  // in cells whose letter is still hidden
    int shown = 0;   // in cells whose letter is shown: such an egg never opens
};

CellEggs EggsInCells(const SceneHarness& h) {
    CellEggs eggs;
    for (const auto& cell : h.scene->wordGrid->cells()) {
        const SceneObject* object = cell ? cell->gridTileObject.get() : nullptr;
        if (object != nullptr && object->GetComponent<WordLetterTile>()->HasEgg()) {
            ++(cell->displayed ? eggs.shown : eggs.hidden);
        }
    }
    return eggs;
}

// Runs frames; while an egg flies, the letter board must stay locked and the panel busy.
void RunWatchingFlights(SceneHarness& h, int frames, int& unlockedInFlight) {
    for (int i = 0; i < frames; ++i) {
        h.RunFrames(1);
        if (EggsInFlight(h) > 0 &&
            (!h.scene->letterBoard->locked() || !h.scene->goldPanel->panelActive())) {
            ++unlockedInFlight;
        }
    }
}

// Starts the egg level and runs until the first egg has left the panel.
void StartUntilTheFirstEggFlies(SceneHarness& h, unsigned seed) {
    h.RunFrames(1);
    h.engine.random().Seed(seed);
    h.Run("start 4 3");
    for (int i = 0; i < 30 * 10 && EggsInFlight(h) == 0; ++i) {
        h.RunFrames(1);
    }
    ASSERT_EQ(EggsInFlight(h), 1);
    ASSERT_EQ(h.session().ActiveBoardState()->eggIndexes.size(), 3u);
}

int HiddenCells(const SceneHarness& h) {
    int hidden = 0;
    for (const auto& cell : h.scene->wordGrid->cells()) {
        hidden += cell && !cell->displayed ? 1 : 0;
    }
    return hidden;
}

}  // namespace

TEST(EggFlightTest, TheBoardUnlocksOnlyAfterTheLastEggHasLanded) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        SceneHarness h(EggLevel());
        StartUntilTheFirstEggFlies(h, seed);
        int unlockedInFlight = 0;
        int landedFrame = -1;
        int unlockedFrame = -1;
        for (int frame = 0; frame < 30 * 5 && unlockedFrame < 0; ++frame) {
            RunWatchingFlights(h, 1, unlockedInFlight);
            if (landedFrame < 0 && EggsInCells(h).hidden == 3) {
                landedFrame = frame;
            }
            if (!h.scene->letterBoard->locked()) {
                unlockedFrame = frame;
            }
        }
        EXPECT_EQ(unlockedInFlight, 0);
        ASSERT_GE(landedFrame, 0);
        EXPECT_GE(unlockedFrame, landedFrame);
        EXPECT_FALSE(h.scene->goldPanel->panelActive());
        EXPECT_EQ(h.sounds->Count("Purchased"), 0);
    }
}

TEST(EggFlightTest, AnEggWhoseCellAHintShowedOpensAndPaysInsteadOfLanding) {
    struct Case {
        const char* name;
        int hints;  // -1: until every letter is shown
    };
    for (const Case c : {Case{"five hints", 5}, Case{"every letter", -1}}) {
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            SceneHarness h(EggLevel());
            StartUntilTheFirstEggFlies(h, seed);
            int unlockedInFlight = 0;
            int hints = 0;
            while ((c.hints < 0 ? HiddenCells(h) > 0 : hints < c.hints) && hints < 20) {
                h.Run("click Hint");
                ++hints;
                RunWatchingFlights(h, 0, unlockedInFlight);
            }
            for (int i = 0; i < 30 * 20 && h.scene->goldPanel->panelActive(); ++i) {
                RunWatchingFlights(h, 1, unlockedInFlight);
            }
            ASSERT_FALSE(h.scene->goldPanel->panelActive());
            EXPECT_EQ(unlockedInFlight, 0);

            const CellEggs eggs = EggsInCells(h);
            EXPECT_EQ(eggs.shown, 0) << "an egg sits in a shown cell and will never open";
            const int paid = h.sounds->Count("Purchased");
            EXPECT_EQ(eggs.hidden + paid, 3);
            const int gold = h.session().CurrentGolds() - (1000 - 10 * hints);
            EXPECT_GE(gold, paid);
            EXPECT_LE(gold, 9 * paid);
            if (c.hints < 0) {
                // Every cell shown is every word found: the level is done and its finish
                // popup keeps the board.
                EXPECT_EQ(paid, 3);
                h.Seconds(GameManager::FinishBeatSeconds + 0.1f);
                EXPECT_TRUE(h.session().HasPopup());
                EXPECT_TRUE(h.scene->letterBoard->locked());
            } else {
                EXPECT_FALSE(h.scene->letterBoard->locked());
            }
        }
    }
}
