/*
 * Runs a level's screen from the title overlay into play. Initialize hooks the letter board's
 * events; ShowCategory locks the board and raises the overlay, Update counts it down and fades it,
 * and EndOverlay checks for a finished board, starts the tutorial hand and the message timer, and
 * lets PlaceEggs bring eggs or unlock the board. Update also moves the hand and runs the notice
 * and message timers, where a negative value means off. The session is looked up when it is needed
 * and may be null, in which case less or nothing is done.
 */
#include "board/UIScreenGame.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <stdexcept>

#include "board/ExtraWordJar.h"
#include "board/GoldPanel.h"
#include "board/LetterBoard.h"
#include "board/WordGrid.h"
#include "board/WordLetterTile.h"
#include "components/SceneRefs.h"
#include "data/TimeStamp.h"
#include "data/Utilities.h"
#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/net/Share.h"
#include "platform/render/ScreenCapture.h"
#include "platform/storage/Settings.h"
#include "platform/system/Clock.h"
#include "platform/system/Log.h"
#include "platform/text/Utf.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "session/GameManager.h"
#include "session/IScreenController.h"
#include "session/PopupData.h"
#include "session/Session.h"

void UIScreenGame::Awake() {
    SceneRefs::SetShown(categoryIndicator, false);
}

void UIScreenGame::Initialize() {
    if (ui::Text* label = selectedWordText.get()) {
        label->SetText("");
    }
    SceneRefs::SetShown(textbox, false);
    if (LetterBoard* board = letterBoard.get()) {
        // Handlers are added to whatever is hooked already, so a second Initialize would make each
        // of them run twice. The lambdas hold this screen by pointer, so the board must not fire
        // them once the screen is gone.
        board->OnSelectedWordChanged.push_back([this](const std::u16string& word, bool isCorrect) {
            OnSelectedWordChanged(word, isCorrect);
        });
        // The tutorial hand gives way to the player's finger and then points out the next
        // word.
        board->OnDragStarted.push_back([this] { StopAnimate(); });
        board->OnWordAccepted.push_back([this] { CheckTutorialHint(); });
        board->OnAlreadyFound.push_back([this](const std::u16string& word) {
            if (WordGrid* grid = wordGrid.get()) {
                grid->FlashWord(word);
            }
            ShowNotice("gameAlreadyFound");
        });
        board->OnExtraWord.push_back([this](const std::u16string& word,
                                            const std::vector<Ref<LetterTile>>&,
                                            bool isNew) { OnExtraWord(word, isNew); });
    }
}

void UIScreenGame::OnExtraWord(const std::u16string& word, bool isNew) {
    ExtraWordJar* jar = extraWordJar.get();
    if (!isNew) {
        if (jar != nullptr) {
            jar->Shake();
        }
        ShowNotice("gameAlreadyFound");
        return;
    }
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    // The word leaves from the box that showed it while it was dragged.
    Vector3 from = transform().position();
    if (const SceneObject* box = textbox.get()) {
        from = box->transform().position();
    }
    // The session is given the jar's place, where the word ends up, while the jar is given the
    // place the word starts from. Without a jar the session gets the start instead.
    session->AddExtraWord(word, jar != nullptr ? jar->JarPosition() : from);
    if (jar != nullptr) {
        jar->Take(Utf::ToUtf8(word), from);
    }
}

void UIScreenGame::ShowNotice(const std::string& key) {
    ui::Text* label = noticeText.get();
    if (label == nullptr) {
        return;
    }
    label->SetText(Language::getText(key));
    SceneRefs::SetShown(notice, true);
    // A notice raised during another replaces its text and starts the full time over.
    noticeTimer = NoticeSeconds;
}

// An empty word hides the box but leaves a running notice alone, so a notice raised as the
// selection clears stays up for its time.
void UIScreenGame::OnSelectedWordChanged(const std::u16string& word, bool isCorrect) {
    // The next word the player spells takes the notice's place.
    if (!word.empty() && noticeTimer >= 0) {
        noticeTimer = -1;
        SceneRefs::SetShown(notice, false);
    }
    if (ui::Text* label = selectedWordText.get()) {
        label->SetText(Utf::ToUtf8(word));
    }
    SceneRefs::SetShown(textbox, !word.empty());
    SceneRefs::SetShown(textCheck, isCorrect);
    SceneRefs::SetShown(textWrong, !isCorrect);
}

bool UIScreenGame::IsFirstLevel() {
    const GameManager* session = Session::Current();
    return session != nullptr && session->StartCategoryId() == 1 && session->StartLevelIndex() == 0;
}

void UIScreenGame::OnShowing(const std::any&) {
    SceneRefs::SetShown(messageButton, false);
    if (ExtraWordJar* jar = extraWordJar.get()) {
        jar->Refresh();
    }
    // A hand still running from the last level would go on along that level's path;
    // CheckTutorialHint starts a new one after the overlay.
    StopAnimate();
    // The very first level is taught before it is played: no drag while the screen slides
    // in, then the tutorial's popup and its title overlay keep the board locked.
    if (LetterBoard* board = letterBoard.get(); board != nullptr && IsFirstLevel()) {
        board->Lock(false);
    }
}

void UIScreenGame::OnShowed() {
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    if (IsFirstLevel()) {
        PopupData data;
        data.Set("callback", std::function<void()>([this] { tutorialCallback(); }));
        session->OpenPopup("Tutorial", &data);
        const std::vector<Ref<SceneObject>>& open = session->activePopups();
        // The last entry of the popup list is taken as the one just opened, and its object's name
        // must contain "Tutorial". In any other case tutorialCallback may never run, so nothing
        // here may wait for it.
        const bool taught = !open.empty() && open.back() &&
                            open.back()->name().find("Tutorial") != std::string::npos;
        // The tutorial's close starts the title overlay, whose end completes a finished
        // board; without the tutorial the board must not stay locked for good.
        if (taught) {
            return;
        }
        // Another popup may have opened instead; the board then stays locked under it.
        if (LetterBoard* board = letterBoard.get(); board != nullptr && !session->HasPopup()) {
            board->Unlock();
        }
    }
    // A board restored with every word found completes where the title overlay ends; a
    // level without the overlay completes it here.
    if (!isShowing) {
        session->CheckBoardComplete();
    }
}

void UIScreenGame::OnBackClicked() {
    GameManager* session = Session::Current();
    if (session != nullptr && session->AnimatingWord()) {
        return;
    }
    Session::PlayEffect("Click");
    Session::OpenPopup("Pause");
}

void UIScreenGame::ShowCategory(const std::string& cat) {
    if (LetterBoard* board = letterBoard.get()) {
        board->Lock(true);
    }
    if (ui::Text* label = categoryText.get()) {
        label->SetText(cat);
    }
    // Both fade values restart, so a call during a running overlay begins it again: 1.5 seconds at
    // full alpha, then about one second of fading, since Update takes the frame time off an alpha
    // of 1.
    alpValue = 1.0f;
    timer = 1.5f;
    if (ui::CanvasGroup* group = categoryCanvas.get()) {
        group->SetAlpha(1);
    }
    SceneRefs::SetShown(categoryIndicator, true);
    isShowing = true;
}

void UIScreenGame::RemoveCategory() {
    // With the timer below zero and the alpha at 0, the next Update goes straight to EndOverlay,
    // so the board check, the hint and the eggs still get their turn. A call that comes too early
    // is dropped, not remembered.
    if (timer <= 0.7f) {
        alpValue = 0;
        timer = -1;
    }
}

void UIScreenGame::Update() {
    const float dt = engine().time().deltaTime;
    if (isShowing) {
        timer -= dt;
        if (timer < 0) {
            alpValue -= dt;
            if (alpValue > 0) {
                if (ui::CanvasGroup* group = categoryCanvas.get()) {
                    group->SetAlpha(alpValue);
                }
            } else {
                EndOverlay();
            }
        }
    }
    if (animating) {
        MoveHand();
    }
    if (noticeTimer >= 0) {
        noticeTimer -= dt;
        if (noticeTimer < 0) {
            SceneRefs::SetShown(notice, false);
        }
    }
    // Once the countdown has passed zero the timer stays negative, so the button does not come
    // back after OnMessageClicked hides it.
    if (messageTimer >= 0) {
        messageTimer -= dt;
        if (messageTimer <= 0) {
            SceneRefs::SetShown(messageButton, true);
        }
    }
}

void UIScreenGame::EndOverlay() {
    // Cleared before the calls below, so that if one of them raises a new overlay, its flag is not
    // wiped.
    isShowing = false;
    SceneRefs::SetShown(categoryIndicator, false);
    if (GameManager* session = Session::Current()) {
        session->CheckBoardComplete();
    }
    CheckTutorialHint();
    StartMessageTimer();
    PlaceEggs();
}

void UIScreenGame::StartMessageTimer() {
    // A missing setting reads as "0" and takes the same path as a damaged one: never shown.
    const std::string stored = engine().settings().GetString("MESSAGE", "0");
    std::int64_t stamp = 0;
    try {
        stamp = TimeStamp::Parse(stored);
    } catch (const std::exception& e) {
        // A damaged stamp must not cost the player the rest of the level's start.
        Log::Error("UIScreenGame: the stored \"MESSAGE\" time \"" + stored +
                   "\" is not a number (" + e.what() + "); treated as never shown");
        stamp = 0;
    }
    if (stamp == 0) {
        messageTimer = 30;
        return;
    }
    const double deltaMs = TimeStamp::MsSince(stamp, engine().clock());
    // The whole hours since then: a message a day and an hour ago is long past. Either way
    // round, so that a clock set back does not hide the button for good.
    const double hours = std::trunc(deltaMs / 3600000.0);
    // The hours are cut toward zero: 119 minutes give 1 and start no countdown, 25 hours give 25,
    // and a clock set back three hours gives -3, which passes by its absolute value.
    if (std::abs(hours) >= 2) {
        messageTimer = 30;
    }
}

void UIScreenGame::PlaceEggs() {
    GameManager* session = Session::Current();
    const std::shared_ptr<BoardState> state =
        session != nullptr ? session->ActiveBoardState() : nullptr;
    // A popup opened during the title overlay keeps the board locked; its closing unlocks.
    const bool popupOpen = session != nullptr && session->HasPopup();
    // The flag lives in the board state, so a board gets its eggs once however often the overlay
    // ends on it. With no eggs to place, the board is unlocked here.
    if (!state || state->eggsShown) {
        if (LetterBoard* board = letterBoard.get(); board != nullptr && !popupOpen) {
            board->Unlock();
        }
        return;
    }
    state->eggsShown = true;
    int count = 0;
    const CategoryInfo* category = session->ActiveCategory();
    const LevelInfo* level = session->ActiveLevel();
    // Every fourth level of a category hides as many eggs as the category's number.
    if (category != nullptr && level != nullptr && level->index % 4 == 3) {
        count = category->id;
    }
    // The number of eggs is capped: category 2 hides 2 in its levels with index 3, 7 and 11, while
    // category 5 hides 3. On other levels the count is 0 and the grid picks no cells.
    count = std::min(count, 3);

    std::vector<Ref<WordLetterTile>> cells;
    if (WordGrid* grid = wordGrid.get()) {
        for (const auto& [cell, pair] : grid->GetRandomWordLetterTile(count)) {
            cells.push_back(cell);
            // The pair is word index, then letter index, the same order in which WordGrid::Setup
            // reads it back, so a restored board shows its eggs in the same cells.
            state->eggIndexes.emplace_back(pair[0], pair[1]);
        }
    }
    // The eggs fly to this screen's panel when it is the one the session plays with.
    if (GoldPanel* panel = goldPanel.get(); panel != nullptr && session->goldPanel.get() == panel) {
        // The list goes to the panel even when it is empty, and the board's lock is then left
        // alone here.
        panel->BringGoldEgg(cells);
    } else if (LetterBoard* board = letterBoard.get(); board != nullptr && !popupOpen) {
        board->Unlock();
    }
    session->Save();
}

void UIScreenGame::CheckTutorialHint() {
    // The hand is only a help, so whatever goes wrong is logged and the caller carries on;
    // EndOverlay still has its timer and eggs to see to. The at() calls below make a board with
    // too few words throw into this handler.
    try {
        GameManager* session = Session::Current();
        if (session == nullptr || session->StartCategoryId() != 1 ||
            (session->StartLevelIndex() != 0 && session->StartLevelIndex() != 1)) {
            return;
        }
        const std::shared_ptr<BoardState> state = session->ActiveBoardState();
        if (!state) {
            throw std::runtime_error("there is no board in play");
        }
        const std::vector<bool>& found = state->foundWords;
        const bool english = Language::GetLanguage() == "en";
        const std::vector<int>* path = nullptr;
        // Both levels teach word 0 and then word 1; once the two are found the path stays null and
        // no hand starts.
        if (session->StartLevelIndex() == 0) {
            if (!found.at(0)) {
                path = english ? &FIRST_WORD_EN : &FIRST_WORD;
            } else if (!found.at(1)) {
                path = english ? &SECOND_WORD_EN : &SECOND_WORD;
            }
        } else {
            if (!found.at(0)) {
                path = english ? &THIRD_WORD_EN : &THIRD_WORD;
            } else if (!found.at(1)) {
                path = english ? &FOURTH_WORD_EN : &FOURTH_WORD;
            }
        }
        if (path == nullptr) {
            return;
        }
        LetterBoard* board = letterBoard.get();
        if (board == nullptr) {
            throw std::runtime_error("there is no letter board");
        }
        std::vector<Vector3> points;
        points.reserve(path->size());
        for (int index : *path) {
            points.push_back(board->GetLetterPosition(index));
        }
        // Animate does nothing while a hand is running, so the old one is stopped first; otherwise
        // the hand would go on pointing out a word already found.
        StopAnimate();
        Animate(points);
    } catch (const std::exception& e) {
        Log::Error(std::string("UIScreenGame.CheckTutorialHint : ") + e.what());
    }
}

void UIScreenGame::Animate(const std::vector<Vector3>& path) {
    Log::Info(std::string("animating : ") + (animating ? "True" : "False"));
    if (animating) {
        return;
    }
    if (path.empty()) {
        throw std::invalid_argument("the hand's path is empty");
    }
    positions = path;
    head = 0;
    localPath_ = path;
    if (Transform* h = hand.get(); h != nullptr && h->parent() != nullptr) {
        // The world points are turned into the parent's space once, here, and MoveHand turns them
        // back on each step. Without a parent they stay as given.
        for (Vector3& p : localPath_) {
            p = h->parent()->InverseTransformPoint(p);
        }
    }
    if (Transform* h = hand.get()) {
        // The last run may have been stopped on its invisible leg, so the alpha is put back.
        if (auto* group = h->gameObject().GetComponent<ui::CanvasGroup>()) {
            group->SetAlpha(1);
        }
        h->SetPosition(positions[0]);
        h->gameObject().SetActive(true);
    }
    animating = true;
}

void UIScreenGame::MoveHand() {
    Transform* h = hand.get();
    if (h == nullptr || positions.empty()) {
        return;
    }
    if (h->parent() != nullptr && localPath_.size() == positions.size()) {
        for (std::size_t k = 0; k < positions.size(); ++k) {
            positions[k] = h->parent()->TransformPoint(localPath_[k]);
        }
    }
    const int count = static_cast<int>(positions.size());
    const int next = (head + 1) % count;
    const Vector3 from = positions.at(head);
    const Vector3 to = positions.at(next);
    const float dt = engine().time().deltaTime;
    float dx = to.x - from.x;
    float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0) {
        dx = dx / length * dt * HandSpeed;
        dy = dy / length * dt * HandSpeed;
    } else {
        // Two points on the same spot give no direction and would divide by zero. With a zero step
        // and no distance left the test below still holds, so the hand moves on to the next point.
        dx = dy = 0;
    }
    const Vector3 at = h->position();
    const float restX = to.x - at.x;
    const float restY = to.y - at.y;
    // When this frame's step would reach or pass the target, the hand lands on it exactly and does
    // not overshoot. At 400 units a second and 0.02 seconds a frame the step is 8 units, so with 5
    // left it snaps.
    if (std::sqrt(dx * dx + dy * dy) >= std::sqrt(restX * restX + restY * restY)) {
        h->SetPosition(to);
        head = next;
        auto* group = h->gameObject().GetComponent<ui::CanvasGroup>();
        // On the leg from the last point back to the first the hand is invisible, so the player
        // sees the word traced in one direction only; it shows again on reaching the first point.
        if (group != nullptr && head == 0) {
            group->SetAlpha(1);
        }
        if (group != nullptr && head == count - 1) {
            group->SetAlpha(0);
        }
    } else {
        h->SetPosition({at.x + dx, at.y + dy, at.z});
    }
}

void UIScreenGame::StopAnimate() {
    if (Transform* h = hand.get()) {
        h->gameObject().SetActive(false);
    }
    animating = false;
}

void UIScreenGame::ClearMessage() {
    // This ends a countdown only; a button that is already up stays until OnShowing or a click
    // hides it.
    messageTimer = -1;
}

bool UIScreenGame::InPlay() const {
    if (!gameObject().activeInHierarchy()) {
        return false;
    }
    // Without the screens' controller the game screen is all there is.
    const GameManager* session = Session::Current();
    const IScreenController* screens = session != nullptr ? session->screens.get() : nullptr;
    if (screens == nullptr) {
        return true;
    }
    return !screens->isAnimating() && screens->CurrentUIScreen() == this;
}

void UIScreenGame::SetNotification() {
    try {
        LetterBoard* board = letterBoard.get();
        if (Session::Current() == nullptr || board == nullptr) {
            throw std::runtime_error("there is no session or letter board");
        }
        board->RefreshReminder();
    } catch (const std::exception& e) {
        Log::Error(std::string("UIScreenGame.SetNotification : ") + e.what());
    }
}

void UIScreenGame::tutorialCallback() {
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    if (IAnalytics* analytics = session->analytics.get()) {
        analytics->StartTimer();
    }
    // The level is loaded here just for its name, the overlay's title. The overlay's end then
    // carries the level on into play.
    const std::optional<WordBoard> first = Utilities::LoadWordBoard(*session, 1, 0);
    if (!first) {
        Log::Error("UIScreenGame.tutorialCallback: the first level cannot be loaded");
        return;
    }
    ShowCategory(first->name);
}

void UIScreenGame::OnMessageClicked() {
    Session::PlayEffect("Click");
    SceneRefs::SetShown(messageButton, false);
    Session::OpenPopup("Message");
}

void UIScreenGame::OnDictionaryClicked() {
    Session::PlayEffect("Click");
    Session::OpenPopup("Dictionary");
}

void UIScreenGame::OnHintClicked() {
    Session::PlayEffect("Click");
    if (GameManager* session = Session::Current()) {
        session->DisplayNextHint();
    }
}

void UIScreenGame::OnMarketClicked() {
    Session::PlayEffect("Click");
    Session::OpenPopup("Market");
}

void UIScreenGame::OnVideoClicked() {
    Session::PlayEffect("Click");
    GameManager* session = Session::Current();
    if (IAds* ads = session != nullptr ? session->ads.get() : nullptr) {
        ads->ShowRewardBasedVideo();
    } else {
        Log::Warning("UIScreenGame.OnVideoClicked: no rewarded video service");
    }
}

void UIScreenGame::OnShareClicked() {
    StartRoutine(TakeSSAndShare());
}

void UIScreenGame::OnExtraWordsClicked() {
    Session::PlayEffect("Click");
    Session::OpenPopup("ExtraWords");
}

void UIScreenGame::OnGiftClicked() {
    Session::OpenPopup("GiftPopup");
}

Routine UIScreenGame::TakeSSAndShare() {
    // The capture has to wait until the frame is fully drawn.
    co_await WaitEndOfFrame{};
    try {
        if (cacheDir.empty()) {
            // No cache folder this session: the text is shared without the picture.
            Share::Open(Language::getText("appName"), Language::getText("gameHelp"));
        } else {
            const std::filesystem::path file = SharedImagePath();
            render::ScreenCapture::CaptureToPng(file);
            Share::Open(Language::getText("appName"), Language::getText("gameHelp"), file);
        }
        if (GameManager* session = Session::Current()) {
            if (IAnalytics* analytics = session->analytics.get()) {
                analytics->Log("ShareUsed", 0, "");
            }
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("Ex : ") + e.what());
    }
    // Outside the try block, so this also runs after a failed capture or share.
    if (GameManager* session = Session::Current()) {
        session->UnLoad();
    }
}
