#pragma once

#include <string>
#include <vector>

class GameScene;
class SceneObject;
class ScriptTarget;
namespace ui {
class Button;
}

// The autoplayer: plays levels as a player does, with nothing but taps on the buttons a
// player sees and drags over the letter tiles. From the main screen it presses the play
// button, closes the tutorial and any other popup on its way, drags every word of the board,
// and presses the finish popup's continue; at the end of a category it waits for the curtain
// and the next mascot and starts again from the main screen. Every wait lasts only until the
// game takes the next input, so a run costs the frames the game itself needs.
class Autoplayer {
public:
    // A level played to its end: the finish popup's ids and the balance when it opened.
    struct Level {
        int categoryId = 0;
        int levelIndex = 0;
        int golds = 0;
    };

    // Game seconds one level may take before the run counts as stuck.
    static constexpr double MaxSecondsPerLevel = 120;
    // Drags that find nothing, or presses of the play button that start nothing, in a row
    // before the level counts as one that cannot be played.
    static constexpr int MaxMissedDrags = 3;
    // Frames a drag spends going from one tile to the next: a quick player's finger.
    static constexpr int DragSteps = 2;

    Autoplayer(const GameScene& scene, ScriptTarget& target) : scene_(scene), target_(target) {}

    // Plays `count` levels to their finish popup and presses its continue, then lets the
    // game come to rest (Settle). Throws ScriptError naming the level and what stopped it:
    // a level the game does not start, a word that cannot be traced, a board or a popup
    // that does not let the player on, no level left to play, the language screen (a
    // language is chosen first).
    void Play(int count);
    // Frames until the game waits for the player: the board in play takes input, or the
    // main screen rests with its curtain done; popups on the way are closed, a finish popup
    // is left open.
    void Settle();

    // The levels played so far, in order.
    const std::vector<Level>& levels() const { return levels_; }

private:
    // What one look at the game led to.
    enum class Step { Acted, Waited, Finished, AtRest };

    // One look at the game and the one thing a player would do about it.
    Step Act(bool settling);
    Step ActOnPopup(SceneObject& popup, bool settling);
    Step ActOnMainScreen(bool settling);
    Step ActOnGameScreen(bool settling);
    // Presses `button` (Acted) unless something covers it; a cover with a close button of its
    // own (an advertisement's card) is closed instead, or else a frame passes (Waited).
    Step PressOrWait(const ui::Button& button, const std::string& what);
    // Closes or waits out what covers the first tile of `path` (AtRest: nothing does).
    Step ClearCover(const std::vector<int>& path);
    Step Wait();
    // Where the game stands, for error messages.
    std::string Describe() const;
    [[noreturn]] void Fail(const std::string& why) const;

    const GameScene& scene_;
    ScriptTarget& target_;
    std::vector<Level> levels_;
    std::string waitingFor_;
    int missedDrags_ = 0;
    int missedStarts_ = 0;
};
