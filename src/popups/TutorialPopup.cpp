#include "popups/TutorialPopup.h"

#include <stdexcept>
#include <utility>

#include "components/SceneRefs.h"
#include "components/Timer.h"
#include "platform/core/SceneObject.h"
#include "session/GameManager.h"
#include "session/Session.h"

void TutorialPopup::Prepare(const PopupData* data) {
    Popup::Prepare(data);
    callback = nullptr;
    if (data != nullptr) {
        if (const auto* given = data->Get<std::function<void()>>("callback")) {
            callback = *given;
        }
    }
    if (GameManager* session = Session::Current()) {
        if (IAnalytics* analytics = session->analytics.get()) {
            analytics->StartTimer();
        }
    }
    head = 0;
    ArrangeView();
}

void TutorialPopup::ArrangeView() {
    const std::size_t n = images.size();
    if (texts.size() != n || passives.size() != n || actives.size() != n) {
        throw std::logic_error("TutorialPopup: every page needs a picture, a text and markers");
    }
    for (std::size_t i = 0; i < n; ++i) {
        const bool shown = static_cast<int>(i) == head;
        SceneRefs::SetShown(images[i], shown);
        SceneRefs::SetShown(texts[i], shown);
        SceneRefs::SetShown(actives[i], shown);
        SceneRefs::SetShown(passives[i], !shown);
        if (shown) {
            SceneRefs::SetShown(rightButton, i + 1 != n);
            SceneRefs::SetShown(leftButton, i != 0);
        }
    }
}

void TutorialPopup::OnClick(const std::string& action) {
    const int n = PageCount();
    if (action == "left" && n > 0) {
        head = (head + n - 1) % n;
        ArrangeView();
    } else if (action == "right" && n > 0) {
        head = (head + 1) % n;
        ArrangeView();
    } else if (action == "close") {
        // Taken out first: this opening starts its level once at most, and the closing
        // below is not taken for a close that skipped the callback.
        const std::function<void()> run = std::exchange(callback, nullptr);
        GameManager* session = Session::Current();
        if (session != nullptr) {
            session->ClosePopup(PopupId);
            if (IAnalytics* analytics = session->analytics.get()) {
                analytics->Log("TutorialTimer", 0, "");
            }
        }
        if (run) {
            run();
        }
    }
    Session::PlayEffect("Click");
}

void TutorialPopup::OnDisable() {
    // Closed another way (the back key closes the top popup): the level it was opened for
    // still starts, once the closing has finished and unlocked the board. Hidden with its
    // background, or taken down with the scene, it was not closed.
    if (!callback || gameObject().activeSelf()) {
        return;
    }
    GameManager* session = Session::Current();
    if (session != nullptr && session->gameObject().activeInHierarchy()) {
        Timer::Schedule(*session, 0, std::exchange(callback, nullptr));
    }
}
