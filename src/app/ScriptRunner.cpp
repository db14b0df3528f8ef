/*
 * Splits a script into lines, looks up the first word of each in a command table and calls the
 * handler with the remaining words. The constructor fills the table with the built-in commands,
 * which act on target_, and AddCommand extends it through the same map. Handlers report bad input
 * by throwing; Run adds the line number and command name and stops there, so the effects of
 * earlier lines remain.
 */
#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/storage/FileIO.h"
#include "platform/system/Log.h"

namespace {

// Splits on whitespace, so repeated blanks, tabs and a trailing carriage return disappear, and a
// blank line gives an empty list. There is no quoting: an argument cannot contain a space.
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

// A point of the segment from a to b. In double: between points far apart the difference
// of two floats overflows, and the point would come out infinite.
Vector2 Between(Vector2 a, Vector2 b, double t) {
    // From -3e38 to 3e38 the difference is 6e38, beyond a float's maximum of about 3.4e38; in
    // double, t = 0.5 gives 0 as it should.
    return {static_cast<float>(a.x + (static_cast<double>(b.x) - a.x) * t),
            static_cast<float>(a.y + (static_cast<double>(b.y) - a.y) * t)};
}

void NeedArgs(const ScriptRunner::Args& args, std::size_t count, const char* usage) {
    if (args.size() != count) {
        throw ScriptError(std::string("usage: ") + usage);
    }
}

}  // namespace

// The handlers capture `this`, so the runner must stay alive and at the same address for as long
// as they may be called.
ScriptRunner::ScriptRunner(ScriptTarget& target) : target_(target) {
    AddCommand("wait", [this](const Args& a) {
        NeedArgs(a, 1, "wait SECONDS");
        const float seconds = Number(a, 0);
        if (seconds < 0) {
            throw ScriptError("wait: seconds must not be negative");
        }
        // Bounded before it becomes a frame count: a float beyond int's range does not convert.
        if (seconds > MaxWaitSeconds) {
            throw ScriptError("wait: at most " + std::to_string(MaxWaitSeconds) +
                              " seconds at a time, not " + Log::Escaped(a[0]));
        }
        // Rounds up to whole frames: 0.5 seconds is 15 frames, and 0.04 seconds is 1.2, so 2
        // frames. The small subtraction keeps a product that rounding left just above a whole
        // number from costing an extra frame.
        target_.RunFrames(static_cast<int>(std::ceil(seconds * FramesPerSecond - 1e-4)));
    });
    AddCommand("tap", [this](const Args& a) {
        NeedArgs(a, 2, "tap X Y");
        const Vector2 p{Number(a, 0), Number(a, 1)};
        target_.PointerDown(p);
        target_.RunFrames(1);
        target_.PointerUp(p);
        target_.RunFrames(1);
    });
    AddCommand("drag", [this](const Args& a) {
        if (a.size() < 4 || a.size() % 2 != 0) {
            throw ScriptError("usage: drag X1 Y1 X2 Y2 ...");
        }
        // Every coordinate is parsed before the pointer goes down, so a bad number leaves no press
        // behind.
        std::vector<Vector2> points;
        for (std::size_t i = 0; i < a.size(); i += 2) {
            points.push_back({Number(a, i), Number(a, i + 1)});
        }
        target_.PointerDown(points.front());
        target_.RunFrames(1);
        for (std::size_t i = 1; i < points.size(); ++i) {
            // Step 0 is left out because the pointer is already there: "drag 0 0 100 0" moves to x
            // = 25, 50, 75 and 100, then lifts at 100.
            for (int step = 1; step <= DragStepsPerSegment; ++step) {
                target_.PointerMove(Between(points[i - 1], points[i],
                                            static_cast<double>(step) / DragStepsPerSegment));
                target_.RunFrames(1);
            }
        }
        target_.PointerUp(points.back());
        target_.RunFrames(1);
    });
    AddCommand("key", [this](const Args& a) {
        NeedArgs(a, 1, "key back");
        if (a[0] != "back") {
            throw ScriptError("key: only the back key is known, not '" + Log::Escaped(a[0]) + "'");
        }
        target_.BackKey();
        target_.RunFrames(1);
    });
    AddCommand("dump", [this](const Args& a) {
        NeedArgs(a, 1, "dump FILE");
        target_.DumpState(a[0]);
    });
    AddCommand("screenshot", [this](const Args& a) {
        NeedArgs(a, 1, "screenshot FILE");
        target_.Screenshot(a[0]);
    });
}

void ScriptRunner::AddCommand(std::string name, Command command) {
    commands_[std::move(name)] = std::move(command);
}

void ScriptRunner::Run(std::string_view text) {
    int lineNumber = 0;
    std::size_t pos = 0;
    // The test includes text.size(), so empty text or text ending in a newline gets one last empty
    // pass, which is skipped. Setting pos to end + 1 then moves it past the size and ends the
    // loop.
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // The comment is cut off before the line is split, so a '#' inside an argument, such as a
        // file name, also starts one.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        const Args words = SplitWords(line);
        if (words.empty()) {
            continue;
        }
        try {
            RunLine(words);
        } catch (const ScriptError& e) {
            throw ScriptError("script line " + std::to_string(lineNumber) + " (" +
                              Log::Escaped(words[0]) + "): " + e.what());
        } catch (const std::exception& e) {
            throw ScriptError("script line " + std::to_string(lineNumber) + " (" +
                              Log::Escaped(words[0]) + ") failed: " + e.what());
        }
    }
}

void ScriptRunner::RunFile(const std::filesystem::path& file) {
    const std::optional<std::string> text = FileIO::ReadAll(file);
    if (!text) {
        throw ScriptError("cannot read script " + file.string());
    }
    Run(*text);
}

void ScriptRunner::RunLine(const Args& words) {
    const auto it = commands_.find(words[0]);
    if (it == commands_.end()) {
        throw ScriptError("unknown command");
    }
    // The command's own name is dropped, so a handler's args[0] is its first argument.
    it->second(Args(words.begin() + 1, words.end()));
}

float ScriptRunner::Number(const Args& args, std::size_t index) {
    // A missing argument makes at() throw std::out_of_range, which Run reports as a failed line.
    const std::string& s = args.at(index);
    float value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Parsing must use up the whole word, so "12px" is refused. from_chars also accepts "inf" and
    // "nan", which the finite test turns away.
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) {
        throw ScriptError("'" + Log::Escaped(s) + "' is not a number");
    }
    return value;
}

int ScriptRunner::Integer(const Args& args, std::size_t index) {
    const std::string& s = args.at(index);
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // "1.5" stops at the dot and is refused, and a value outside int's range sets the error code.
    if (ec != std::errc{} || end != s.data() + s.size()) {
        throw ScriptError("'" + Log::Escaped(s) + "' is not a whole number");
    }
    return value;
}
