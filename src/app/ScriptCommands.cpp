/*
 * Teaches the script runner the commands that play the game. start and find go straight to the
 * session, while drag-tiles, solve, click and click-path act through ScriptInput on the target;
 * play-through hands over to Autoplayer. Each handler checks its own arguments and reports trouble
 * by throwing ScriptError. Handlers that need the scene share its ownership, but the target is
 * kept only as a raw pointer, so it must outlive the runner's use of them.
 */
#include "app/ScriptCommands.h"

#include <functional>
#include <stdexcept>
#include <string>

#include "app/Autoplayer.h"
#include "app/GameScene.h"
#include "app/ScriptInput.h"
#include "app/ScriptRunner.h"
#include "app/ScriptTarget.h"
#include "board/LetterBoard.h"
#include "data/BoardRules.h"
#include "data/BoardState.h"
#include "localization/Language.h"
#include "platform/core/SceneObject.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/system/Log.h"
#include "platform/text/Utf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "session/GameManager.h"

// Only x and y of the board's position are used, taken as screen coordinates and converted to
// design units. A missing board throws, since no point could stand for it.
Vector2 ScriptCommands::TileDesignCenter(const GameScene& scene, int index) {
    LetterBoard* board = scene.letterBoard.get();
    if (board == nullptr) {
        throw std::out_of_range("there is no letter board");
    }
    const Vector3 world = board->GetLetterPosition(index);
    return Input::ScreenToDesign({world.x, world.y});
}

std::optional<std::vector<int>> ScriptCommands::FindPath(const BoardState& state,
                                                         const std::u16string& word) {
    return BoardRules::FindPath(state.tileLetters, state.wordBoardSize, word);
}

// Credits a word without any dragging. The input is upper-cased for the current language before
// the comparison, and false covers a missing board, an unknown word and one already found.
bool ScriptCommands::FindAnswer(GameManager& session, const std::string& wordUtf8) {
    const std::shared_ptr<BoardState>& state = session.ActiveBoardState();
    if (!state) {
        return false;
    }
    const std::u16string word = Utf::ToUpper(Utf::ToUtf16(wordUtf8), Language::GetLanguage());
    const auto& words = state->words;
    bool open = false;
    bool allFound = true;
    // allFound ends up telling whether the board is complete once this word counts. With CAT found
    // and DOG open, dog sets open and leaves allFound true; with CAT open too, CAT clears it.
    // Further open entries equal to the word do not clear it.
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool found = state->foundWords.at(i);
        if (words[i] == word && !found) {
            open = true;
        } else if (words[i] != word && !found) {
            allFound = false;
        }
    }
    if (!open) {
        return false;
    }
    session.OnWordFound(word, {}, allFound);
    return true;
}

void ScriptCommands::Register(const std::shared_ptr<GameScene>& scene, ScriptRunner& runner,
                              ScriptTarget& target) {
    const std::shared_ptr<GameScene> self = scene;
    ScriptTarget* to = &target;

    auto dragTiles = [self, to](const std::vector<int>& tiles) {
        ScriptInput::DragTiles(*self, *to, tiles);
    };

    runner.AddCommand("start", [self](const ScriptRunner::Args& a) {
        if (a.size() != 2) {
            throw ScriptError("usage: start CATEGORY LEVEL");
        }
        const int category = ScriptRunner::Integer(a, 0);
        const int level = ScriptRunner::Integer(a, 1);
        if (!self->PlayLevel(category, level)) {
            throw ScriptError("level " + std::to_string(level) + " of category " +
                              std::to_string(category) + " could not be started (see the log)");
        }
    });
    runner.AddCommand("play-through", [self, to](const ScriptRunner::Args& a) {
        if (a.size() != 1) {
            throw ScriptError("usage: play-through LEVELS");
        }
        const int count = ScriptRunner::Integer(a, 0);
        if (count < 0) {
            throw ScriptError("play-through: the number of levels must not be negative");
        }
        Autoplayer(*self, *to).Play(count);
    });
    runner.AddCommand("find", [self](const ScriptRunner::Args& a) {
        if (a.size() != 1) {
            throw ScriptError("usage: find WORD");
        }
        GameManager* session = self->gameManager.get();
        if (session == nullptr || !FindAnswer(*session, a[0])) {
            throw ScriptError("'" + Log::Escaped(a[0]) +
                              "' is not an open answer of the board in play");
        }
    });
    runner.AddCommand("drag-tiles", [dragTiles](const ScriptRunner::Args& a) {
        if (a.empty()) {
            throw ScriptError("usage: drag-tiles I J K ...");
        }
        std::vector<int> tiles;
        // All indices are parsed before the drag begins, so an argument that Integer rejects
        // leaves the board untouched. Their order is the order of the drag.
        for (std::size_t i = 0; i < a.size(); ++i) {
            tiles.push_back(ScriptRunner::Integer(a, i));
        }
        dragTiles(tiles);
    });
    // Plays the remaining words in list order with drags over the tiles, where find would only
    // report a word to the session.
    runner.AddCommand("solve", [self, to, dragTiles](const ScriptRunner::Args& a) {
        if (!a.empty()) {
            throw ScriptError("usage: solve");
        }
        GameManager* session = self->gameManager.get();
        if (session == nullptr || !session->ActiveBoardState()) {
            throw ScriptError("there is no board in play");
        }
        // Thirty seconds' worth of frames, counted afresh for each word.
        constexpr int MaxWaitFrames = 30 * ScriptRunner::FramesPerSecond;
        for (std::size_t i = 0;; ++i) {
            // Fetched anew for each word, because the frames run while waiting and dragging can
            // change or end the board. A finished or vanished board ends the command without an
            // error.
            const std::shared_ptr<BoardState> state = session->ActiveBoardState();
            if (!state || i >= state->words.size()) {
                return;
            }
            if (state->foundWords.at(i)) {
                continue;
            }
            const std::u16string word = state->words[i];
            const std::optional<std::vector<int>> path = FindPath(*state, word);
            if (!path) {
                throw ScriptError("'" + Utf::ToUtf8(word) + "' cannot be traced on the board");
            }
            // The title overlay, the gold panel and popups lock the board for a while.
            int waited = 0;
            // Each round checks the lock and, while it holds, runs one frame, which gives the game
            // the time it needs to unlock the board. Reaching MaxWaitFrames means no check found
            // it open.
            for (; waited < MaxWaitFrames; ++waited) {
                LetterBoard* board = self->letterBoard.get();
                if (board == nullptr || !board->locked()) {
                    break;
                }
                to->RunFrames(1);
            }
            if (waited == MaxWaitFrames) {
                throw ScriptError("the letter board stayed locked");
            }
            dragTiles(*path);
        }
    });
    auto press = [to](ui::EventSystem& events, ui::Button& button, const std::string& what) {
        ScriptInput::Press(*to, events, button, what);
    };
    runner.AddCommand("click", [press](const ScriptRunner::Args& a) {
        if (a.size() != 1) {
            throw ScriptError("usage: click NAME");
        }
        ui::EventSystem* events = ui::EventSystem::current();
        ui::Button* button = events != nullptr ? events->FindButton(a[0]) : nullptr;
        if (button == nullptr) {
            throw ScriptError("no active, interactable button is named '" + Log::Escaped(a[0]) +
                              "'");
        }
        press(*events, *button, a[0]);
    });
    // The path need not be complete: the names must appear in this order among the button's
    // ancestors, with any others in between. This tells apart buttons of the same name, which
    // click, given one name, cannot do.
    runner.AddCommand("click-path", [self, press](const ScriptRunner::Args& a) {
        if (a.size() != 1 || a[0].find('/') == std::string::npos) {
            throw ScriptError("usage: click-path PARENT/.../NAME");
        }
        std::vector<std::string> names;
        // Panel/Row/OK becomes three names. On the last one slash is npos, and substr cuts the
        // oversized length to the end of the string.
        for (std::size_t start = 0;;) {
            const std::size_t slash = a[0].find('/', start);
            names.push_back(a[0].substr(start, slash - start));
            if (slash == std::string::npos) {
                break;
            }
            start = slash + 1;
        }
        ui::EventSystem* events = ui::EventSystem::current();
        ui::Canvas* canvas = self->canvas.get();
        if (events == nullptr || canvas == nullptr) {
            throw ScriptError("there is no canvas to click in");
        }
        canvas->ApplyLayout();
        const std::vector<ui::Button*> buttons =
            canvas->gameObject().GetComponentsInChildren<ui::Button>();
        // Later in the tree draws on top.
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            const SceneObject& object = (*it)->gameObject();
            if (object.name() != names.back() || !(*it)->IsInteractable()) {
                continue;
            }
            // The other names, innermost last, on the way up from the button.
            std::size_t wanted = names.size() - 1;
            // For Panel/Row/OK wanted starts at 2, a parent Row lowers it to 1 and a Panel above
            // to 0; other objects on the way change nothing. Taking the nearest match each time
            // leaves the most ancestors for the names still wanted.
            for (const SceneObject* up = object.parent(); up != nullptr && wanted > 0;
                 up = up->parent()) {
                if (up->name() == names[wanted - 1]) {
                    --wanted;
                }
            }
            if (wanted == 0) {
                press(*events, **it, a[0]);
                return;
            }
        }
        throw ScriptError("no active, interactable button is at '" + Log::Escaped(a[0]) + "'");
    });
}
