/*
 * Turns the ways a CLI11 parse can end into nullopt or an exit code. Help and version requests
 * arrive as exceptions that CLI11 prints itself; other parse errors go through Refuse.
 */
#include "platform/system/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#ifndef TILECROSS_VERSION
#error "TILECROSS_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace CommandLine {

std::string Version() {
    return TILECROSS_VERSION;
}

void AddVersion(CLI::App& app, const std::string& program) {
    app.set_version_flag("--version", program + " " + Version(), "Print the version and exit");
}

std::optional<int> Parse(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // The parse names the program after argv[0], which may be a whole path.
        std::string program = app.get_name();
        if (program.empty() && argc > 0) {
            program = argv[0];
        }
        // "/usr/bin/game" becomes "game"; without a slash, npos + 1 wraps to 0 and the whole name
        // stays.
        return Refuse(program.substr(program.find_last_of('/') + 1), e.what());
    }
}

int Refuse(const std::string& program, const std::string& message) {
    std::fprintf(stderr, "%s: %s\nRun '%s --help' for the options.\n", program.c_str(),
                 message.c_str(), program.c_str());
    return UsageError;
}

}  // namespace CommandLine
