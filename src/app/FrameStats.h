#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// What each frame of a run cost, for benchmarks and bug reports (--stats FILE). Written at
// exit as one JSON object:
//   {"version": 1,
//    "renderer": "software",                 SDL's renderer of the window, "null" headless
//    "frames": 300, "presentedFrames": 12,   frames run, and frames that reached the screen
//    "peakResidentKiB": 38012,                the process's peak resident memory
//    "firstPresentSteadySeconds": 8123.4567,  the steady clock (CLOCK_MONOTONIC) when the
//                                             first frame was shown, for timing a start
//    "firstPresentMs": 61.2,                  the same, from the process's start
//    "columns": ["logicMs", "drawMs", "presentMs", "presented"],
//    "frame": [[0.41, 0.12, 0, 0], ...]}      one row per frame
// logicMs is the frame without its drawing (time, input, updates, routines); drawMs records
// the scene and, when it changed, draws it; presentMs shows it.
class FrameStats {
public:
    struct Frame {
        float logicMs = 0;
        float drawMs = 0;
        float presentMs = 0;
        bool presented = false;
    };

    void Add(const Frame& frame) { frames_.push_back(frame); }
    const std::vector<Frame>& frames() const { return frames_; }

    // The process's peak resident memory so far, KiB.
    static std::int64_t PeakResidentKiB();
    // Seconds from the process's start to `steadySeconds` of the steady clock; negative when
    // the start cannot be read.
    static double SinceProcessStart(double steadySeconds);

    // Writes the file atomically; throws std::runtime_error naming it.
    void Write(const std::filesystem::path& file, const std::string& renderer,
               std::uint64_t presentedFrames, double firstPresentSteadySeconds) const;

private:
    std::vector<Frame> frames_;
};
