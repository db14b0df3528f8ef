#include <set>

#include "BoardTest.h"
#include "screens/GoldIcon.h"

namespace {

// Three words across a 4 x 4 square: KEDİ, AŞK and KAR.
BoardState ThreeWords() {
    BoardState s;
    s.categoryId = 1;
    s.wordBoardSize = 4;
    s.tileLetters = u"KEDİAŞLMRTUNSOÇZ";
    s.words = {u"KEDİ", u"AŞK", u"KAR"};
    s.puzzles = {"0;1;2", "4;2;2", "8;3;2"};
    s.puzzleDimension = 4;
    s.foundWords = {false, false, false};
    s.version = 1;
    s.eggsShown = true;
    return s;
}

class GoldEggTest : public BoardTest {
protected:
    WordLetterTile& Cell(const std::u16string& word, int letter) {
        return *grid->CellsOf(word)->at(letter)->gridTileObject->GetComponent<WordLetterTile>();
    }
    // Runs frames until `done` holds; the seconds that took, or -1 after `limit` seconds.
    double SecondsUntil(const std::function<bool()>& done, double limit = 10) {
        return loop->SecondsUntil(done, limit);
    }
    static constexpr double OneFrame = FrameLoop::FrameSeconds;
};

TEST_F(GoldEggTest, IncomingEggsLeaveOneAfterAnotherAndThePanelGoesWhenTheLastHasLanded) {
    Play(ThreeWords());
    board->Lock(true);  // as the title overlay leaves it
    std::vector<Ref<WordLetterTile>> cells{&Cell(u"KEDİ", 1), &Cell(u"AŞK", 2), &Cell(u"KAR", 0)};
    const Vector2 home = panel->initialPosition();
    panel->BringGoldEgg(cells);
    EXPECT_TRUE(panel->panelActive());
    EXPECT_EQ(panel->gameObject().rectTransform()->anchoredPosition(), home);
    EXPECT_EQ(characterStarts, 1);
    EXPECT_EQ(panel->incomingEggs(), 3u);
    EXPECT_EQ(panel->animator->currentState(), "Idle");
    Frame();
    EXPECT_EQ(panel->animator->currentState(), "Come");

    // "Come" has ended.
    EXPECT_NEAR(SecondsUntil([&] { return panel->flying(); }), scene::GoldPanelComeSeconds,
                2 * OneFrame);
    std::vector<double> landed(cells.size(), -1);
    double gone = -1;
    bool lockedWhileActive = true;
    const double came = engine->time().time;
    ASSERT_GE(SecondsUntil([&] {
                  const double now = engine->time().time - came;
                  for (std::size_t i = 0; i < cells.size(); ++i) {
                      if (landed[i] < 0 && cells[i]->HasEgg()) {
                          landed[i] = now;
                      }
                  }
                  if (panel->panelActive()) {
                      lockedWhileActive = lockedWhileActive && board->locked();
                  } else if (gone < 0) {
                      gone = now;
                  }
                  return gone >= 0 && landed.back() >= 0;
              }),
              0);
    // 2.0 s to the first departure, 0.2 s between departures, 0.5 s of flight each.
    EXPECT_NEAR(landed[0], 2.5, 2 * OneFrame);
    EXPECT_NEAR(landed[1], 2.7, 2 * OneFrame);
    EXPECT_NEAR(landed[2], 2.9, 2 * OneFrame);
    // "Go" starts once the last egg has landed; the board stays locked until it has ended.
    EXPECT_NEAR(gone, landed.back() + scene::GoldPanelGoSeconds, 2 * OneFrame);
    EXPECT_TRUE(lockedWhileActive);
    EXPECT_FALSE(board->locked());
    EXPECT_EQ(panel->gameObject().rectTransform()->anchoredPosition(),
              (Vector2{home.x, GoldPanel::HiddenY}));
    // Only the cells' own eggs remain; the flying ones are gone.
    Frame();
    EXPECT_EQ(panel->eggPlace->childCount(), 0u);
}

TEST_F(GoldEggTest, NoCellsOnlyUnlocksTheBoard) {
    Play(ThreeWords());
    board->Lock(false);
    panel->BringGoldEgg({});
    EXPECT_FALSE(board->locked());
    EXPECT_FALSE(panel->panelActive());
    session->OpenPopup("Pause");
    panel->BringGoldEgg({});
    EXPECT_TRUE(board->locked());
}

TEST_F(GoldEggTest, AnEggIsSizedToItsCellAndWigglesEveryTenToTwentySeconds) {
    Play(ThreeWords());
    WordLetterTile& cell = Cell(u"AŞK", 1);
    cell.AddGoldEgg();
    SceneObject* egg = cell.egg.get();
    ASSERT_NE(egg, nullptr);
    cell.AddGoldEgg();  // a second egg is not added
    EXPECT_EQ(cell.egg.get(), egg);
    constexpr Vector2 size = scene::GoldEggSize;
    static_assert(size.y > size.x);
    const float s = 0.75f * grid->tileSize() / size.y;  // the taller side decides
    EXPECT_FLOAT_EQ(egg->transform().localScale().x, s);
    EXPECT_FLOAT_EQ(egg->rectTransform()->anchoredPosition().y, -0.5f * s * size.y);
    EXPECT_GE(cell.timer, 10.0f);
    EXPECT_LE(cell.timer, 20.0f);
    auto* animator = egg->GetComponent<GoldEgg>()->animator.get();
    Seconds(cell.timer - 0.1);
    EXPECT_EQ(animator->currentState(), "Idle");
    Seconds(0.2);
    EXPECT_EQ(animator->currentState(), "Wave");
    EXPECT_GE(cell.timer, 9.8f);
}

TEST_F(GoldEggTest, TheEggsOfAFoundWordOpenOneAfterAnotherAndPay) {
    BoardState s = ThreeWords();
    s.foundWords = {true, true, false};
    s.eggIndexes = {{2, 0}, {2, 2}};  // K and R of KAR
    auto state = Play(s);
    // Recorded eggs come back without the panel.
    EXPECT_TRUE(Cell(u"KAR", 0).HasEgg());
    EXPECT_TRUE(Cell(u"KAR", 2).HasEgg());
    EXPECT_FALSE(panel->panelActive());
    session->SetCurrentGolds(0);
    sounds->played.clear();

    DragTiles({0, 4, 8});  // KAR, the last word
    EXPECT_TRUE(panel->panelActive());
    EXPECT_EQ(panel->queuedEggs(), 1u);
    EXPECT_TRUE(board->locked());
    // The letters land while the panel is busy: the board is not finished yet.
    Seconds(0.4);
    EXPECT_NE(session->ActiveBoardState(), nullptr);
    EXPECT_TRUE(session->activePopups().empty());

    // Each egg: 0.5 s to the centre, 0.5 s of opening, 1.5 s until it goes.
    bool lockedThroughout = true;
    const double done = SecondsUntil([&] {
        lockedThroughout = lockedThroughout && board->locked();
        return !panel->panelActive();
    });
    EXPECT_TRUE(lockedThroughout);
    EXPECT_NEAR(done + 0.4 + 3 * OneFrame, 5.0 + GoldPanel::RevealSeconds, 4 * OneFrame);
    EXPECT_EQ(sounds->Count("Purchased"), 2);
    EXPECT_GE(session->CurrentGolds(), 2);
    EXPECT_LE(session->CurrentGolds(), 18);
    // Finished once the panel is idle and the board has been seen a moment; the finish
    // popup keeps the board locked.
    EXPECT_TRUE(session->activePopups().empty());
    Seconds(GameManager::FinishBeatSeconds + 0.1);
    EXPECT_EQ(session->ActiveBoardState(), nullptr);
    ASSERT_EQ(session->activePopups().size(), 1u);
    EXPECT_EQ(session->activePopups()[0]->name(), "FinishPopup");
    EXPECT_EQ(state->eggIndexes.size(), 2u);  // records are never removed
}

TEST_F(GoldEggTest, AHintOpensTheEggOfTheCellItReveals) {
    BoardState s = ThreeWords();
    s.eggIndexes = {{0, 0}};
    s.nextHintIndex = 0;
    Play(s);
    SceneObject* egg = Cell(u"KEDİ", 0).egg.get();
    ASSERT_NE(egg, nullptr);
    session->SetCurrentGolds(10);
    session->DisplayNextHint();
    EXPECT_EQ(panel->openingEgg(), egg);
    EXPECT_TRUE(panel->panelActive());
    EXPECT_EQ(egg->transform().parent(), &panel->transform());
    EXPECT_EQ(Cell(u"KEDİ", 0).timer, 0.0f);
    EXPECT_TRUE(board->locked());
    // The revealed letter is seen with its egg a moment before the panel comes for it.
    const Vector3 inCell = egg->transform().position();
    EXPECT_EQ(panel->gameObject().rectTransform()->anchoredPosition().y, GoldPanel::HiddenY);
    Seconds(GoldPanel::RevealSeconds - 0.1);
    EXPECT_EQ(panel->gameObject().rectTransform()->anchoredPosition().y, GoldPanel::HiddenY);
    EXPECT_EQ(egg->transform().position().y, inCell.y);
    Seconds(0.15);
    EXPECT_EQ(panel->gameObject().rectTransform()->anchoredPosition(), panel->initialPosition());
    Seconds(3);
    EXPECT_FALSE(panel->panelActive());
    EXPECT_FALSE(Cell(u"KEDİ", 0).HasEgg());
    EXPECT_GE(session->CurrentGolds(), 1);
    EXPECT_LE(session->CurrentGolds(), 9);

    // Set up again, the opened egg's cell is shown and gets no egg; the other records do.
    auto state = session->ActiveBoardState();
    state->eggIndexes.emplace_back(1, 1);
    board->Setup(state);
    grid->Setup(state);
    EXPECT_FALSE(Cell(u"KEDİ", 0).HasEgg());
    EXPECT_TRUE(Cell(u"AŞK", 1).HasEgg());
    EXPECT_FALSE(panel->panelActive());
}

TEST_F(GoldEggTest, AnEggOpeningAtThePanelOutlivesANewSetupOfItsBoard) {
    BoardState s = ThreeWords();
    s.eggIndexes = {{0, 0}};
    // Set up again before the opening starts, halfway through, and while the opened egg waits.
    for (double after : {0.0, 0.7, 1.5}) {
        auto state = Play(s);
        session->SetCurrentGolds(10);
        session->DisplayNextHint();
        ASSERT_NE(panel->openingEgg(), nullptr);
        Seconds(after);
        // As a restart does: the cells go back to the pool and are handed out again.
        state->hintLettersShown.clear();
        state->nextHintIndex = 0;
        board->Setup(state);
        grid->Setup(state);
        EXPECT_TRUE(Cell(u"KEDİ", 0).HasEgg()) << "the recorded egg is back, after " << after;
        EXPECT_GE(SecondsUntil([&] { return !panel->panelActive(); }, 4), 0) << after;
        EXPECT_FALSE(board->locked()) << after;
        EXPECT_GE(session->CurrentGolds(), 1) << after;
    }
}

TEST_F(GoldEggTest, ThePanelDoneUnderAPopupLeavesTheBoardToThePopup) {
    BoardState s = ThreeWords();
    s.eggIndexes = {{0, 0}};
    const std::vector<std::function<void()>> busy = {
        [&] {
            session->SetCurrentGolds(10);
            session->DisplayNextHint();  // opens the egg of K
        },
        [&] { panel->BringGoldEgg({&Cell(u"AŞK", 1)}); },
    };
    for (std::size_t i = 0; i < busy.size(); ++i) {
        Play(s);
        busy[i]();
        ASSERT_TRUE(panel->panelActive());
        session->OpenPopup("Pause");
        EXPECT_GE(SecondsUntil([&] { return !panel->panelActive(); }), 0) << i;
        EXPECT_TRUE(board->locked()) << i;
        Tap(8);  // a press through the popup
        EXPECT_TRUE(Selection().empty()) << i;
        session->ClosePopup();
        EXPECT_FALSE(board->locked()) << i;
    }
}

TEST_F(GoldEggTest, ThePayoutIsOneToNine) {
    Ref<SceneObject> object = engine->Instantiate(scene::BuildGoldEggPrefab(), &panel->transform());
    GoldEgg& egg = *object->GetComponent<GoldEgg>();
    EXPECT_EQ(egg.text->text(), "");
    engine->random().Seed(7);
    std::set<int> amounts;
    int before = session->CurrentGolds();
    for (int i = 0; i < 400; ++i) {
        egg.Opened();
        const int paid = std::stoi(egg.text->text().substr(1));
        EXPECT_EQ(egg.text->text()[0], '+');
        EXPECT_EQ(session->CurrentGolds() - before, paid);
        before = session->CurrentGolds();
        amounts.insert(paid);
    }
    EXPECT_EQ(amounts, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(GoldEggTest, ACoinFliesToItsTargetAndGoes) {
    SceneObject& coin = *engine->CreateObject("Coin", &canvas->transform(), true);
    coin.transform().SetPosition({100, 100, 0});
    GoldIcon& icon = coin.AddComponent<GoldIcon>();
    icon.Set({300, 500, 0});
    Frame(7);  // 7/30 s: a little under half the way
    EXPECT_NEAR(coin.transform().position().x, 100 + 200 * (7.0 / 15), 0.5);
    EXPECT_NEAR(coin.transform().position().y, 100 + 400 * (7.0 / 15), 0.5);
    Ref<SceneObject> ref(coin);
    Frame(9);
    EXPECT_FALSE(ref);
}

}  // namespace
