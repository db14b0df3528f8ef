/*
 * Turns the collected frame timings into a JSON file, together with the peak memory and the time
 * from process start to the first presented frame. That last figure needs work, because the kernel
 * gives the start on a clock that runs on during suspend, while the caller's time is on the steady
 * clock. Values that cannot be measured are written as 0 or -1, so a failed system call does not
 * cost the whole file.
 */
#include "app/FrameStats.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/storage/FileIO.h"
#include "platform/text/JsonWriter.h"

namespace {

// Rounded to a microsecond: the file stays small and readable.
double Round3(double ms) {
    // Adding a half before the cut rounds non-negative values to the nearest: 1.23456 ms becomes
    // 1235.06, is cut to 1235 and gives 1.235.
    return static_cast<double>(static_cast<std::int64_t>(ms * 1000.0 + 0.5)) / 1000.0;
}

}  // namespace

std::int64_t FrameStats::PeakResidentKiB() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return 0;
    }
    return usage.ru_maxrss;  // KiB on Linux
}

double FrameStats::SinceProcessStart(double steadySeconds) {
    // Field 22 of /proc/self/stat is the start in clock ticks since boot; CLOCK_BOOTTIME
    // counts from the same moment, and differs from the steady clock by the time suspended.
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold spaces or a ')', so fields are
    // counted only from the last one.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    // Skips the parenthesis and the space after it, so the first field read is the state.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // After the name: state is field 3, so the start time is the 20th field from here.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    const long ticks = sysconf(_SC_CLK_TCK);
    timespec boot{};
    timespec mono{};
    // The two clocks are read one right after the other, so that their difference is the time
    // suspended and hardly anything else.
    if (field.empty() || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0 ||
        clock_gettime(CLOCK_MONOTONIC, &mono) != 0) {
        return -1;
    }
    const double start = std::stod(field) / static_cast<double>(ticks);
    const double bootNow = static_cast<double>(boot.tv_sec) + boot.tv_nsec * 1e-9;
    const double monoNow = static_cast<double>(mono.tv_sec) + mono.tv_nsec * 1e-9;
    // With a start 100 s after boot, bootNow 500 and monoNow 470, the machine slept 30 s and the
    // start is 70 on the steady clock; a steadySeconds of 72.5 then gives 2.5.
    return steadySeconds - (start - (bootNow - monoNow));
}

void FrameStats::Write(const std::filesystem::path& file, const std::string& renderer,
                       std::uint64_t presentedFrames, double firstPresentSteadySeconds) const {
    JsonWriter json;
    json.BeginObject();
    json.Key("version").Int(1);
    json.Key("renderer").String(renderer);
    json.Key("frames").Int(static_cast<std::int64_t>(frames_.size()));
    json.Key("presentedFrames").Int(static_cast<std::int64_t>(presentedFrames));
    json.Key("peakResidentKiB").Int(PeakResidentKiB());
    json.Key("firstPresentSteadySeconds").Double(firstPresentSteadySeconds);
    // A time of 0 or less is taken as no frame presented, and the -1 passes through unscaled to
    // firstPresentMs.
    const double sinceStart =
        firstPresentSteadySeconds > 0 ? SinceProcessStart(firstPresentSteadySeconds) : -1;
    json.Key("firstPresentMs").Double(sinceStart >= 0 ? Round3(sinceStart * 1000.0) : -1);
    json.Key("columns").BeginArray();
    // These names label the values of each row below by position, so both must keep the same order
    // and number.
    for (const char* name : {"logicMs", "drawMs", "presentMs", "presented"}) {
        json.String(name);
    }
    json.EndArray();
    json.Key("frame").BeginArray();
    for (const Frame& f : frames_) {
        json.BeginArray()
            .Double(Round3(f.logicMs))
            .Double(Round3(f.drawMs))
            .Double(Round3(f.presentMs))
            .Int(f.presented ? 1 : 0)
            .EndArray();
    }
    json.EndArray();
    json.EndObject();
    FileIO::WriteOutput(file, json.str() + "\n");
}
