#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineHandle.h"

// A clock on the text label of its object, counting seconds up or down on game time.
class TimerText : public Component {
public:
    bool countUp = true;
    // Start counting at the first frame.
    bool runOnStart = false;
    // The time shown, seconds.
    int timeValue = 0;
    bool showHour = false;
    bool showMinute = true;
    bool showSecond = true;
    // Run when a countdown ends, and by Run() when there is no time to count.
    std::function<void()> onCountDownComplete;
    bool isRunning = false;

    // Starts counting; with no time left, completes at once instead.
    void Run();
    // Stops counting; enabling the component again does not restart it.
    void Stop();
    // Sets the time (negative values read as 0) and shows it.
    void SetTime(int value);
    // Adds to the time and shows it.
    void AddTime(int value);
    // Writes the time to the label: "hh:mm:ss", "hh:mm" or "mm:ss" by the show flags.
    void UpdateText();
    // The text UpdateText writes for `seconds`.
    std::string FormatTime(int seconds) const;

protected:
    void Start() override;
    void OnDisable() override { Stop(); }

private:
    Routine Count();
    void Complete();

    RoutineHandle routine_;
};
