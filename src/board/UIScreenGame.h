#pragma once

#include <any>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"
#include "session/IGameScreen.h"
#include "session/UIScreen.h"

class ExtraWordJar;
class GoldPanel;
class LetterBoard;
class SceneObject;
class Transform;
class WordGrid;
namespace ui {
class CanvasGroup;
class Text;
}  // namespace ui

// The screen on which a level is played: the letter board and the word grid, the selected
// word with its check or cross mark, the level title shown for a moment at the start, the
// placing of new gold eggs, the pointing hand of the first two levels, the message button
// and the screen's own buttons.
class UIScreenGame : public UIScreen, public IGameScreen {
public:
    // --- set by the scene ---
    // Box behind the selected word.
    Ref<SceneObject> textbox;
    // Check mark: the selection spells an answer not yet found.
    Ref<SceneObject> textCheck;
    // Cross mark: any other selection.
    Ref<SceneObject> textWrong;
    Ref<ui::Text> selectedWordText;
    Ref<LetterBoard> letterBoard;
    // The title overlay: its label, its fading group and its object.
    Ref<ui::Text> categoryText;
    Ref<ui::CanvasGroup> categoryCanvas;
    Ref<SceneObject> categoryIndicator;
    // The tutorial hand; its object carries a canvas group.
    Ref<Transform> hand;
    Ref<SceneObject> messageButton;
    Ref<WordGrid> wordGrid;
    // Brings a level's new gold eggs; without it the board is unlocked at once.
    Ref<GoldPanel> goldPanel;
    // A short word to the player where the selected word stands ("already found"): its box,
    // hidden while it has nothing to say, and its label.
    Ref<SceneObject> notice;
    Ref<ui::Text> noticeText;
    // Collects the extra words the player finds.
    Ref<ExtraWordJar> extraWordJar;
    // The temporary cache folder, where the screenshot to share is written; empty when the
    // game has none this session (the text is then shared without the picture).
    std::filesystem::path cacheDir;

    // --- state ---
    bool isShowing = false;
    float alpValue = 0;
    // Seconds left before the overlay starts to fade.
    float timer = 1.0f;

    // Tutorial paths, as letter-board tile indices.
    const std::vector<int> FIRST_WORD{0, 2, 1};
    const std::vector<int> FIRST_WORD_EN{0, 2, 1};
    const std::vector<int> SECOND_WORD{3, 2, 1};
    const std::vector<int> SECOND_WORD_EN{3, 2, 1};
    const std::vector<int> THIRD_WORD{2, 0, 3};
    const std::vector<int> THIRD_WORD_EN{0, 1, 2};
    const std::vector<int> FOURTH_WORD{1, 3};
    const std::vector<int> FOURTH_WORD_EN{3, 1, 2};

    // The path point the hand last reached.
    int head = 0;
    bool animating = false;
    // The hand's path in world coordinates.
    std::vector<Vector3> positions;
    // Seconds until the message button shows; negative: off.
    float messageTimer = -1.0f;
    // Seconds the notice stays up; negative: hidden.
    float noticeTimer = -1.0f;
    static constexpr float NoticeSeconds = 1.5f;

    // The name of the screenshot file in the cache folder.
    static constexpr const char* SharedImageName = "shared img.png";
    // Hand speed along its path, world units (screen pixels) per second.
    static constexpr float HandSpeed = 400;

    // UIScreen
    void Initialize() override;
    void OnShowing(const std::any& data) override;
    void OnShowed() override;
    // The back button or key: the pause popup, unless a found word is still flying.
    void OnBackClicked() override;

    // IGameScreen
    // Starts the title overlay; the letter board stays locked until it ends.
    void ShowCategory(const std::string& cat) override;
    // Refreshes the play reminder of the board in play.
    void SetNotification() override;
    void StopAnimate() override;
    // The message button will not appear for this level.
    void ClearMessage() override;
    bool InPlay() const override;

    // Cuts the overlay short once it has been up for 0.8 s.
    void RemoveCategory();
    // Starts the hand on the path of the first two levels, when one applies.
    void CheckTutorialHint();
    // Starts the hand along `path` (world positions); nothing while it runs.
    void Animate(const std::vector<Vector3>& path);
    // Run by the tutorial popup when the player closes it.
    void tutorialCallback();

    // Shows the text of `key` where the selected word stands, for NoticeSeconds.
    void ShowNotice(const std::string& key);

    // Button handlers.
    void OnMessageClicked();
    void OnDictionaryClicked();
    void OnHintClicked() override;
    void OnMarketClicked();
    void OnVideoClicked() override;
    void OnShareClicked() override;
    void OnGiftClicked();
    // The jar: what it holds and how far the next reward is.
    void OnExtraWordsClicked();

    // The screenshot to share: cacheDir / SharedImageName.
    std::filesystem::path SharedImagePath() const { return cacheDir / SharedImageName; }

protected:
    void Awake() override;
    void Update() override;

private:
    // The board in play is level 0 of category 1, the one the tutorial opens on.
    static bool IsFirstLevel();
    void OnSelectedWordChanged(const std::u16string& word, bool isCorrect);
    // A released selection spelled an extra word: into the jar when new, else the jar shakes.
    void OnExtraWord(const std::u16string& word, bool isNew);
    void EndOverlay();
    void StartMessageTimer();
    void PlaceEggs();
    void MoveHand();
    Routine TakeSSAndShare();

    // The path in the space of the hand's parent, so that the hand keeps to the tiles when
    // the window is resized under it.
    std::vector<Vector3> localPath_;
};
