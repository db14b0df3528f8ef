#pragma once

#include <deque>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class RectTransform;

// Short messages shown one after another at the bottom of the screen. Sits on the toast's
// root, which stays active and carries an animator with the bool "show"; the visible parts
// are the root's children. The scene gives the two transforms before the toast wakes.
class Toast : public Component {
public:
    // One queued message and its seconds on screen.
    struct AToast {
        std::string msg;
        float time = 0;
    };

    // How much wider than its text the plate is, canvas units.
    static constexpr float PlateMargin = 60;
    // The size of a message too long for one line even at its smallest: it is broken into
    // lines, and the plate grows to hold them.
    static constexpr int WrappedFontSize = 30;
    // Seconds from the start of the hide to the end of it; the hide animation fits in it.
    static constexpr float HideSeconds = 1;

    // The message's plate, widened to fit the text.
    Ref<RectTransform> backgroundTransform;
    // Carries the message's text label.
    Ref<RectTransform> messageTransform;

    // The toast of the scene, or nullptr before one woke.
    static Toast* instance() { return instance_.get(); }

    // Queues `msg` for `time` seconds; it shows once the messages before it are done.
    void ShowMessage(const std::string& msg, float time);

    // A message is on screen or hiding.
    bool isShowing() const { return isShowing_; }
    // Messages waiting their turn.
    const std::deque<AToast>& queue() const { return queue_; }

protected:
    void Awake() override;

private:
    void ShowOldestToast();
    void Show(const AToast& record);
    void SetMessage(const std::string& msg);
    void Hide();
    void CompleteHiding();
    // Shows or hides the visible parts (the direct children).
    void SetChildrenActive(bool enabled);
    // Plays the show or the hide animation.
    void SetShowAnimation(bool show);

    static inline Ref<Toast> instance_;
    bool isShowing_ = false;
    // The label's own size, for one line; a wrapped message gives it back after.
    int lineFontSize_ = 0;
    float plateHeight_ = 0;
    std::deque<AToast> queue_;
};
