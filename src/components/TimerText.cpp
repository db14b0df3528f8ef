#include "components/TimerText.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace {

// At least two digits, zero-padded; a negative part keeps its sign in front.
std::string Two(int v) {
    if (v < 0) {
        std::string s = "-";
        s += Two(-v);
        return s;
    }
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

void TimerText::Start() {
    UpdateText();
    if (runOnStart) {
        Run();
    }
}

void TimerText::Run() {
    if (isRunning) {
        return;
    }
    if (timeValue > 0) {
        isRunning = true;
        routine_ = StartRoutine(Count());
        if (!routine_) {
            isRunning = false;  // the object is inactive: nothing can count
        }
    } else {
        Complete();
    }
}

void TimerText::Stop() {
    isRunning = false;
    // Ending the routine now (not at its next step) keeps a quick Stop and Run from
    // leaving two routines counting.
    if (routine_) {
        StopRoutine(routine_);
        routine_ = {};
    }
}

void TimerText::SetTime(int value) {
    timeValue = value < 0 ? 0 : value;
    UpdateText();
}

void TimerText::AddTime(int value) {
    timeValue += value;
    UpdateText();
}

std::string TimerText::FormatTime(int seconds) const {
    // The parts of a duration: whole days are dropped from the hours.
    const int hours = (seconds / 3600) % 24;
    const int minutes = (seconds / 60) % 60;
    const int secs = seconds % 60;
    if (showHour && showMinute && showSecond) {
        return Two(hours) + ":" + Two(minutes) + ":" + Two(secs);
    }
    if (showHour && showMinute) {
        return Two(hours) + ":" + Two(minutes);
    }
    return Two(minutes) + ":" + Two(secs);
}

void TimerText::UpdateText() {
    auto* label = GetComponent<ui::Text>();
    if (label == nullptr) {
        throw std::logic_error("TimerText: '" + gameObject().name() + "' has no text label");
    }
    label->SetText(FormatTime(timeValue));
}

void TimerText::Complete() {
    if (onCountDownComplete) {
        // A copy: the action may set a new one.
        auto action = onCountDownComplete;
        action();
    }
}

Routine TimerText::Count() {
    UpdateText();
    co_await WaitSeconds{1};
    while (isRunning) {
        if (countUp) {
            ++timeValue;
        } else if (timeValue <= 0) {
            // Below 0 too: AddTime may have taken the time past zero, and the countdown
            // must still end.
            isRunning = false;
            routine_ = {};
            Complete();
            co_return;
        } else {
            --timeValue;
        }
        UpdateText();
        co_await WaitSeconds{1};
    }
}
