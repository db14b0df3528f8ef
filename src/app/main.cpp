#include <CLI/CLI.hpp>

#include <exception>
#include <string>

#include "app/App.h"
#include "platform/Log.h"

int main(int argc, char** argv) {
    CLI::App cli{"Tilecross: a word puzzle game"};
    AppOptions options;
    std::string dataDir;
    std::string lang;
    std::string script;
    std::string dump;
    std::string screenshot;
    std::string window;
    cli.add_option("--data-dir", dataDir, "Folder for progress, settings and cache");
    cli.add_option("--lang", lang, "Preselect a language")->check(CLI::IsMember({"tr", "en"}));
    cli.add_flag("--headless", options.headless, "No window and no sound; same frame loop");
    cli.add_option("--frames", options.frames, "Run this many frames, then exit")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--script", script, "Drive the game with a script, then exit")
        ->check(CLI::ExistingFile);
    cli.add_option("--dump-state", dump, "Write the session state as JSON on exit");
    cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame on exit");
    cli.add_option("--window", window, "Window size, WxH (default 540x960)");
    CLI11_PARSE(cli, argc, argv);

    auto set = [](std::optional<std::filesystem::path>& field, const std::string& value) {
        if (!value.empty()) {
            field = value;
        }
    };
    set(options.dataDir, dataDir);
    set(options.script, script);
    set(options.dumpState, dump);
    set(options.screenshot, screenshot);
    if (!lang.empty()) {
        options.lang = lang;
    }
    if (!window.empty()) {
        int w = 0;
        int h = 0;
        char x = 0;
        if (std::sscanf(window.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 100 ||
            h < 100 || w > 8192 || h > 8192) {
            std::fprintf(stderr, "--window: expected WxH such as 540x960, got '%s'\n",
                         window.c_str());
            return 2;
        }
        options.windowWidth = w;
        options.windowHeight = h;
    }

    try {
        App app(std::move(options));
        return app.Run();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tilecross could not start: ") + e.what());
        return 1;
    }
}
