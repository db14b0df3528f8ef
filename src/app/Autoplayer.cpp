/*
 * Plays the game by polling it: Play and Settle call Act again and again, and each call looks at
 * the game afresh, then makes one input or lets one frame pass. Act decides from the top down,
 * popups before screens, and hands over to the function for what it finds. The Step that comes
 * back tells the loop whether to look again or stop. No plan is kept between looks, only the
 * counts of misses in a row, the levels finished and waitingFor_, which tells a timeout what the
 * last look was waiting for.
 */
#include "app/Autoplayer.h"

#include <optional>

#include "app/GameScene.h"
#include "app/ScriptCommands.h"
#include "app/ScriptInput.h"
#include "app/ScriptRunner.h"
#include "app/ScriptTarget.h"
#include "board/LetterBoard.h"
#include "data/BoardState.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/EventSystem.h"
#include "platform/system/Log.h"
#include "platform/text/Utf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "popups/FinishPopup.h"
#include "screens/ProgressRing.h"
#include "screens/UIScreenController.h"
#include "screens/UIScreenMain.h"
#include "session/GameManager.h"
#include "session/UIScreen.h"

namespace {

// The first of `names` that is an active, interactable button inside `root`, the topmost
// (last drawn) of that name.
const ui::Button* ButtonIn(const SceneObject& root, std::initializer_list<const char*> names) {
    // The order of the names outranks the drawing order: with {"close", "OK"}, a usable "close" is
    // returned even when an "OK" is drawn above it. Null can also mean that the button exists but
    // is not interactable yet, so callers wait on it before giving up.
    const std::vector<ui::Button*> buttons = root.GetComponentsInChildren<ui::Button>();
    for (const char* name : names) {
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            if ((*it)->gameObject().name() == name && (*it)->IsInteractable()) {
                return *it;
            }
        }
    }
    return nullptr;
}

// The close button of `cover`, whatever covers the game: a popup's "close", an
// advertisement's "AdClose" (it shows once the advertisement lets the player go). The
// nearest one wins: inside the cover first, then inside each of its parents in turn, so that
// a popup's close under an advertisement's card is never taken for the card's own.
const ui::Button* CoverClose(const ui::EventSystem& events, const SceneObject* cover) {
    // The scopes widen one parent at a time, so a wider one is searched only when the narrower
    // held no usable close button. A null cover searches nothing and gives null.
    for (const SceneObject* scope = cover; scope != nullptr; scope = scope->parent()) {
        const std::vector<ui::Button*> buttons = scope->GetComponentsInChildren<ui::Button>();
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            const std::string& name = (*it)->gameObject().name();
            // A close button that is itself covered is passed over, because a tap at its place
            // would land on something else.
            if ((name == "close" || name == "AdClose") && (*it)->IsInteractable() &&
                ScriptInput::CoveredBy(events, **it).empty()) {
                return *it;
            }
        }
    }
    return nullptr;
}

std::string LevelName(int categoryId, int levelIndex) {
    return "level " + std::to_string(levelIndex) + " of category " + std::to_string(categoryId);
}

}  // namespace

void Autoplayer::Play(int count) {
    if (scene_.engine == nullptr || !scene_.gameManager) {
        throw ScriptError("there is no game to play");
    }
    // Held by reference, because the loops measure against it while frames run; a copy would stand
    // still and the timeout could never fire.
    const Time& time = scene_.engine->time();
    for (int played = 0; played < count; ++played) {
        const double start = time.time;
        missedDrags_ = 0;
        missedStarts_ = 0;
        // Acted and Waited both just mean another look. Only the press of a finish popup's
        // continue gives Finished here, so each round of the outer loop is one level.
        while (Act(false) != Step::Finished) {
            // Tested before the timeout, since App::RunFrames runs no frames after a quit: game
            // time would stop and this loop would never end.
            if (scene_.engine->quitRequested()) {
                Fail("the game quit");
            }
            if (time.time - start > MaxSecondsPerLevel) {
                Fail("nothing moved on for " +
                     std::to_string(static_cast<int>(MaxSecondsPerLevel)) + " s, waiting for " +
                     waitingFor_);
            }
        }
    }
    // The last continue may still set off a slide or a curtain, and the caller should get the game
    // back only when that is over.
    Settle();
}

// Drives the same Act as Play, but with settling set: it still closes popups and waits out
// animations, yet starts no level and drags no word.
void Autoplayer::Settle() {
    const Time& time = scene_.engine->time();
    const double start = time.time;
    Step step = Step::Acted;
    while ((step = Act(true)) != Step::AtRest) {
        // Finished here means that a finish popup stands open, untouched. A quit ends the wait
        // quietly, whereas Play treats it as a failure.
        if (step == Step::Finished || scene_.engine->quitRequested()) {
            return;
        }
        if (time.time - start > MaxSecondsPerLevel) {
            Fail("the game did not come to rest, waiting for " + waitingFor_);
        }
    }
}

// Popups come first because they lie over the screens: as long as one is listed, the screen
// beneath is not looked at. The text in waitingFor_ is cleared on each look, so a timeout reports
// the latest reason and not a stale one.
Autoplayer::Step Autoplayer::Act(bool settling) {
    waitingFor_.clear();
    GameManager& session = *scene_.gameManager;
    if (session.HasPopup()) {
        // Only the last popup in the list is dealt with; those before it get their turn on later
        // looks. The entry can be empty when its object is gone, and then a frame passes before
        // the next look.
        if (SceneObject* popup = session.activePopups().back().get()) {
            return ActOnPopup(*popup, settling);
        }
        waitingFor_ = "a popup that is gone";
        return Wait();
    }
    const UIScreenController* controller = scene_.screenController.get();
    const UIScreen* screen = controller != nullptr ? controller->CurrentUIScreen() : nullptr;
    // While screens slide, the current screen's id does not yet tell what the player can use, so
    // nothing is pressed.
    if (controller == nullptr || screen == nullptr || controller->isAnimating()) {
        waitingFor_ = "the screens to stop sliding";
        return Wait();
    }
    if (screen->id == UIScreenController::MainScreenId) {
        return ActOnMainScreen(settling);
    }
    if (screen->id == UIScreenController::GameScreenId) {
        return ActOnGameScreen(settling);
    }
    if (screen->id == UIScreenController::CategoriesScreenId) {
        // This screen waits for the player, so it counts as rest. When playing, it is only a
        // detour: Back is pressed and later looks carry on from wherever that leads.
        if (settling) {
            return Step::AtRest;
        }
        ui::EventSystem* events = ui::EventSystem::current();
        const ui::Button* back = events != nullptr ? events->FindButton("Back") : nullptr;
        if (back == nullptr) {
            Fail("the categories screen has no back button");
        }
        return PressOrWait(*back, "Back");
    }
    if (settling) {
        return Step::AtRest;
    }
    Fail("the " + screen->id + " screen: the play-through starts once a language is chosen");
}

Autoplayer::Step Autoplayer::ActOnPopup(SceneObject& popup, bool settling) {
    if (popup.GetComponent<FinishPopup>() != nullptr) {
        if (settling) {
            // Returned without a press, so the popup stays open for the caller and no level is
            // added to levels_.
            return Step::Finished;
        }
        const ui::Button* button = ButtonIn(popup, {"continue"});
        if (button == nullptr) {
            waitingFor_ = "the finish popup's continue button";
            return Wait();
        }
        const GameManager& session = *scene_.gameManager;
        // Taken before the press, because continue can move the session on, and the ids and gold
        // read afterwards might belong to the next level.
        const Level level{session.StartCategoryId(), session.StartLevelIndex(),
                          session.CurrentGolds()};
        // If the press did not reach the button, nothing is recorded and the next look reads the
        // level again, so each finished level enters levels_ once.
        if (PressOrWait(*button, "continue") != Step::Acted) {
            return Step::Waited;
        }
        levels_.push_back(level);
        Log::Info("play-through: " + LevelName(level.categoryId, level.levelIndex) +
                  " done, gold " + std::to_string(level.golds));
        return Step::Finished;
    }
    // Everything else a player meets on the way (the tutorial, a vote, a warning, an offer)
    // is read and closed.
    const ui::Button* button = ButtonIn(popup, {"close", "OK"});
    // A popup may show its button late or enable it late, so a missing one is waited for; only the
    // timeout of the calling loop turns that into a failure.
    if (button == nullptr) {
        waitingFor_ = "a way to close " + popup.name();
        return Wait();
    }
    return PressOrWait(*button, popup.name() + "/" + button->gameObject().name());
}

Autoplayer::Step Autoplayer::ActOnMainScreen(bool settling) {
    const UIScreenMain* main = scene_.mainScreen.get();
    const ProgressRing* ring = main != nullptr ? main->progressRing.get() : nullptr;
    // Checked before both the settling test and hasLevel: Settle must outlast the curtain, and a
    // main screen still changing must not be taken for one with no level left.
    if (ring != nullptr && (ring->changing || (ring->curtainContainer &&
                                               ring->curtainContainer->activeInHierarchy()))) {
        waitingFor_ = "the curtain of the next category";
        return Wait();
    }
    if (settling) {
        return Step::AtRest;
    }
    if (main == nullptr || !main->hasLevel) {
        Fail("the main screen has no level left to play");
    }
    const ui::Button* play = ButtonIn(main->gameObject(), {"Continue"});
    if (play == nullptr) {
        waitingFor_ = "the main screen's play button";
        return Wait();
    }
    // Waited also covers the case where a card over the button was closed instead. That was no try
    // at starting the level, so it leaves missedStarts_ alone.
    if (PressOrWait(*play, "Continue") != Step::Acted) {
        return Step::Waited;
    }
    // A level the game refuses to start leaves the player on the main screen.
    const UIScreenController* controller = scene_.screenController.get();
    // Any sign of leaving the main screen counts: a popup, a slide under way or another current
    // screen. Testing only the screen id would count a start whose slide has just begun as a miss.
    const bool started = scene_.gameManager->HasPopup() ||
                         (controller != nullptr && controller->isAnimating()) ||
                         (controller != nullptr && controller->CurrentUIScreen() != nullptr &&
                          controller->CurrentUIScreen()->id != UIScreenController::MainScreenId);
    if (started) {
        // The limit is for misses in a row, shared with the drags: two dead presses bring the
        // count to 1 and 2 and are tried again, the third throws.
        missedStarts_ = 0;
    } else if (++missedStarts_ >= MaxMissedDrags) {
        const GameManager& session = *scene_.gameManager;
        Fail("the play button does not start " +
             LevelName(session.ActiveCategoryId(), session.ActiveLevelIndex()) +
             " (the log says why)");
    }
    return Step::Acted;
}

Autoplayer::Step Autoplayer::ActOnGameScreen(bool settling) {
    // This shared pointer keeps the board's state alive through the drag, even if the session lets
    // go of it when the last word ends the level. It is also what the state after the drag is
    // compared with.
    const std::shared_ptr<BoardState> state = scene_.gameManager->ActiveBoardState();
    const LetterBoard* board = scene_.letterBoard.get();
    if (!state || board == nullptr) {
        waitingFor_ = "the finish popup";
        return Wait();
    }
    if (board->locked()) {
        waitingFor_ = "the letter board to take input";
        return Wait();
    }
    if (settling) {
        return Step::AtRest;
    }
    // Finds the first word not yet found: with found flags true, true, false, next ends at 2. If
    // it runs to the end, the board is solved and only the popup is still to come.
    std::size_t next = 0;
    while (next < state->words.size() && state->foundWords.at(next)) {
        ++next;
    }
    if (next == state->words.size()) {
        waitingFor_ = "the finish popup";
        return Wait();
    }
    const std::u16string word = state->words[next];
    const std::optional<std::vector<int>> path = ScriptCommands::FindPath(*state, word);
    if (!path) {
        Fail("'" + Utf::ToUtf8(word) + "' cannot be traced on the board");
    }
    // AtRest is the go-ahead here: nothing is in the way. Any other step has used up this look,
    // and the word is worked out again on the next one.
    if (const Step cleared = ClearCover(*path); cleared != Step::AtRest) {
        return cleared;
    }
    ScriptInput::DragTiles(scene_, target_, *path, DragSteps);
    const std::shared_ptr<BoardState> after = scene_.gameManager->ActiveBoardState();
    // A miss needs both the same board and the word still not found. If the session has dropped or
    // replaced the board, the drag ended the level and counts as a hit.
    if (after == state && !state->foundWords.at(next)) {
        if (++missedDrags_ >= MaxMissedDrags) {
            Fail("dragging '" + Utf::ToUtf8(word) + "' " + std::to_string(missedDrags_) +
                 " times did not find it");
        }
    } else {
        missedDrags_ = 0;
    }
    return Step::Acted;
}

Autoplayer::Step Autoplayer::PressOrWait(const ui::Button& button, const std::string& what) {
    ui::EventSystem* events = ui::EventSystem::current();
    if (events == nullptr) {
        Fail("there is no event system to press '" + what + "' with");
    }
    // The layout is brought up to date first, because the cover test and the tap both depend on
    // where the button is now.
    if (ui::Canvas* canvas = scene_.canvas.get()) {
        canvas->ApplyLayout();
    }
    const std::string cover = ScriptInput::CoveredBy(*events, button);
    if (cover.empty()) {
        ScriptInput::Press(target_, *events, button, what);
        return Step::Acted;
    }
    // A card over everything, such as an advertisement, is closed where it offers it.
    if (const ui::Button* close =
            CoverClose(*events, events->RaycastTopmost(button.ScreenCenter()));
        close != nullptr && close != &button) {
        ScriptInput::Press(target_, *events, *close, cover + "/close");
        // Not the button asked for: the next look decides again.
        return Step::Waited;
    }
    // The cover offers no way out, so it is given a frame to leave by itself.
    waitingFor_ = "'" + what + "', covered by '" + cover + "'";
    return Wait();
}

// Asks what a tap on the first tile would hit. Only that tile is tested, since the drag starts
// there.
Autoplayer::Step Autoplayer::ClearCover(const std::vector<int>& path) {
    ui::EventSystem* events = ui::EventSystem::current();
    const LetterBoard* board = scene_.letterBoard.get();
    if (events == nullptr || board == nullptr || path.empty()) {
        return Step::AtRest;
    }
    const Vector3 tile = board->GetLetterPosition(path.front());
    const SceneObject* hit = events->RaycastTopmost({tile.x, tile.y});
    // The hit may be a tile or something deeper inside the board, so its parents are climbed until
    // the board itself turns up. Reaching the root without it means that something else would take
    // the touch.
    for (const SceneObject* o = hit; o != nullptr; o = o->parent()) {
        if (o == &board->gameObject()) {
            return Step::AtRest;
        }
    }
    // With no hit at all there is no close button to look for either, so this ends in a wait that
    // names "nothing" as the cover.
    const std::string cover = hit != nullptr ? hit->name() : std::string("nothing");
    if (const ui::Button* close = CoverClose(*events, hit); close != nullptr) {
        ScriptInput::Press(target_, *events, *close, cover + "/close");
        return Step::Acted;
    }
    waitingFor_ = "the letter board, covered by '" + cover + "'";
    return Wait();
}

// The frame is what makes waiting work: without it neither the game nor its clock would move, and
// the callers would loop forever on the same state.
Autoplayer::Step Autoplayer::Wait() {
    target_.RunFrames(1);
    return Step::Waited;
}

std::string Autoplayer::Describe() const {
    const GameManager& session = *scene_.gameManager;
    // The number counts on across calls of Play, because levels_ is never emptied: after four
    // finished levels the one in play is "5.".
    std::string text = LevelName(session.StartCategoryId(), session.StartLevelIndex()) + " (" +
                       std::to_string(levels_.size() + 1) + ". of this play-through; screen ";
    const UIScreenController* controller = scene_.screenController.get();
    const UIScreen* screen = controller != nullptr ? controller->CurrentUIScreen() : nullptr;
    text += screen != nullptr ? screen->id : std::string("none");
    text += "; popups:";
    for (const Ref<SceneObject>& popup : session.activePopups()) {
        text += " " + (popup ? popup->name() : std::string("(gone)"));
    }
    if (const LetterBoard* board = scene_.letterBoard.get()) {
        text += board->locked() ? "; board locked" : "; board open";
    }
    return text + ")";
}

// Since this never returns, callers may go on to use what they have just tested, such as a pointer
// found null, without a branch of their own.
void Autoplayer::Fail(const std::string& why) const {
    throw ScriptError("play-through, " + Describe() + ": " + why);
}
