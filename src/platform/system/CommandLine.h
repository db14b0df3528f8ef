#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

// What the game, the server and levelgen share on their command lines: --version, and one
// exit code with a message a person reads for every argument that cannot be used.
namespace CommandLine {

// The exit code of a usage error: an unknown option, a missing or malformed value.
constexpr int UsageError = 2;

// The version of the build, from the project's version.
std::string Version();

// Adds --version, which prints "<program> <version>" and exits 0.
void AddVersion(CLI::App& app, const std::string& program);

// Parses the arguments. Returns the exit code when the program is to end now: 0 after
// --help or --version, UsageError after a bad argument (one line on stderr naming the
// argument and what it takes, and where the options are listed); nullopt to go on.
std::optional<int> Parse(CLI::App& app, int argc, char** argv);

// A usage error found by the program's own checks, told as Parse tells the others;
// returns UsageError.
int Refuse(const std::string& program, const std::string& message);

}  // namespace CommandLine
