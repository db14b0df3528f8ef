#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/ObjectPool.h"
#include "data/BoardState.h"
#include "data/WordBoardSource.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"
#include "session/BoardsInPlay.h"
#include "session/ComponentLink.h"
#include "session/ExtraWords.h"
#include "session/GoldBalance.h"
#include "session/IAds.h"
#include "session/IAnalytics.h"
#include "session/IGameScreen.h"
#include "session/IGoldPanel.h"
#include "session/ILetterBoard.h"
#include "session/ISuccessWord.h"
#include "session/ITopBar.h"
#include "session/IWordGrid.h"
#include "session/PlayerProgress.h"
#include "session/PopupData.h"
#include "session/PopupInfo.h"

class LetterTile;
class Settings;
class Transform;

// The play of a level: starting a board, the words found on it, the hints bought, and its
// completion after the finish beat, with the "animating word" flag and the pool of letter
// tiles the boards are laid out with. The board itself is kept by BoardsInPlay, the progress
// by PlayerProgress and the balance by GoldBalance.
class LevelPlay {
public:
    // The session's scene links that the play calls, set by the scene.
    struct Links {
        ComponentLink<ILetterBoard>& letterBoard;
        ComponentLink<IWordGrid>& wordGrid;
        ComponentLink<IGameScreen>& gameScreen;
        ComponentLink<ITopBar>& topBar;
        ComponentLink<ISuccessWord>& succesWord;
        ComponentLink<IGoldPanel>& goldPanel;
        ComponentLink<IAnalytics>& analytics;
        ComponentLink<IAds>& ads;
        const std::vector<PopupInfo>& popups;
    };
    // What the play asks of the session it belongs to.
    struct Host {
        // Where the level lines are read.
        WordBoardSource& source;
        // Takes a snapshot of the session for the save file.
        std::function<void()> save;
        std::function<void(const std::string& popupId, const PopupData* data)> openPopup;
        // `callback` as one that does nothing once the session is gone.
        std::function<std::function<void()>(std::function<void()> callback)> whileAlive;
        std::function<bool()> popupOpen;
        // Runs a routine as the session's own.
        std::function<void(Routine)> startRoutine;
        std::function<Settings&()> settings;
    };
    // The gold one hint costs.
    static constexpr int HintPrice = 10;
    // How long the last word stays in sight, landed, before the finish popup covers it.
    static constexpr float FinishBeatSeconds = 0.5f;
    // The settings-store key of the player's notifications switch (1 on, absent: on).
    static constexpr const char* NotificationKey = "NOTIFICATION";

    LevelPlay(Links links, Host host, BoardsInPlay& boards, PlayerProgress& progress,
              GoldBalance& gold, ExtraWords& extraWords)
        : links_(links),
          host_(std::move(host)),
          boards_(boards),
          progress_(progress),
          gold_(gold),
          extraWords_(extraWords) {}

    // Makes the pool of letter tiles, under `parent`.
    void MakeTilePool(const Prefab& letterTilePrefab, Transform& parent);
    ObjectPool* TilePool() { return tilePool_ ? &*tilePool_ : nullptr; }
    bool AnimatingWord() const { return animatingWord_; }
    void SetAnimatingWord(bool animating) { animatingWord_ = animating; }

    // Makes the board of (categoryId, levelIndex) the board in play (-1: the weekly puzzle
    // with id levelIndex). False when showing it failed; throws LevelFormatError,
    // std::out_of_range or std::runtime_error when the board cannot be loaded.
    bool Start(int categoryId, int levelIndex, bool createEgg);
    // Clears the found words of the board in play and shows it again.
    void Restart();
    // The letter board accepted `word`.
    void OnWordFound(const std::u16string& word, const std::vector<Ref<LetterTile>>& letterTile);
    // Buys one hint for the board in play (HintPrice gold). With less gold it says so first,
    // and how gold is earned; where there is a market, the market opens once that is read.
    void DisplayNextHint();
    // What a released selection that is not an open answer is (see ExtraWords::Check).
    ExtraWords::Verdict CheckExtraWord(const std::u16string& word);
    // Files a new extra word with the board in play and counts it; every PerReward-th pays
    // the reward, its coins flying from `position`.
    void AddExtraWord(const std::u16string& word, Vector3 position);
    // Completes the board in play when every word is found, FinishBeatSeconds later (the
    // finish popup then covers the board); true when it was completed or completion waits
    // for the beat or the gold panel.
    bool CheckBoardComplete();

private:
    void OpenPopup(const std::string& popupId, const PopupData* data);
    void SetupActiveBoard();
    // Completes `board` after the finish beat, once no popup is open, unless the player has
    // left it meanwhile.
    Routine CompleteAfterBeat(std::shared_ptr<BoardState> board);
    void BoardComplete();

    Links links_;
    Host host_;
    BoardsInPlay& boards_;
    PlayerProgress& progress_;
    GoldBalance& gold_;
    ExtraWords& extraWords_;
    bool animatingWord_ = false;
    // The board whose finish beat is running.
    std::shared_ptr<BoardState> completingBoard_;
    std::optional<ObjectPool> tilePool_;
};
