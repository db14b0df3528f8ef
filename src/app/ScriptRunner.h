#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptTarget.h"

// A script line that cannot be run; the message names the line.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs scripts: one command a line, '#' starts a comment. Built in: wait SECONDS,
// tap X Y, drag X1 Y1 X2 Y2 ..., key back, dump FILE, screenshot FILE. Other parts of the
// game add their own commands with AddCommand.
class ScriptRunner {
public:
    using Args = std::vector<std::string>;
    using Command = std::function<void(const Args& args)>;

    static constexpr int FramesPerSecond = 30;
    // The longest single wait: an hour of game time.
    static constexpr int MaxWaitSeconds = 3600;
    // Frames a drag spends on each segment between two of its points.
    static constexpr int DragStepsPerSegment = 4;

    explicit ScriptRunner(ScriptTarget& target);

    // Adds or replaces a command.
    void AddCommand(std::string name, Command command);
    // Runs every line of `text`; throws ScriptError naming the first bad line.
    void Run(std::string_view text);
    // Reads and runs a script file; throws ScriptError when it cannot be read.
    void RunFile(const std::filesystem::path& file);

    // Parses a number argument; throws ScriptError naming it.
    static float Number(const Args& args, std::size_t index);
    static int Integer(const Args& args, std::size_t index);

private:
    void RunLine(const Args& words);

    ScriptTarget& target_;
    std::map<std::string, Command, std::less<>> commands_;
};
