/*
 * Turns the command line into AppOptions, then builds the App and returns its exit code. A process
 * started as the art helper branches off before any of this. Text options are gathered in plain
 * strings and moved into their optional fields only when not empty, so an absent option stays
 * unset. Bad values end the run before the App exists, and an exception from the App is logged and
 * gives exit code 1.
 */
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "app/App.h"
#include "platform/render/ArtHelper.h"
#include "platform/system/CommandLine.h"
#include "platform/system/Log.h"

int main(int argc, char** argv) {
    // The game started by itself to rasterize its art (render::ArtHelper), on descriptor 3.
    // It ends without running exit handlers: it keeps nothing that needs them.
    if (argc == 2 && std::string_view(argv[1]) == render::ArtHelper::Argument) {
        _exit(render::ArtHelper::Serve(3));
    }
    CLI::App cli{"Tilecross: a word puzzle game"};
    CommandLine::AddVersion(cli, "tilecross");
    AppOptions options;
    std::string dataDir;
    std::string lang;
    std::string script;
    std::string dump;
    std::string screenshot;
    std::string window;
    std::string seed;
    std::string stats;
    std::string renderer = "auto";
    cli.add_option("--data-dir", dataDir, "Folder for progress, settings and cache");
    cli.add_option("--lang", lang, "Choose the language as on the language screen")
        ->check(CLI::IsMember({"tr", "en"}));
    // The option is kept so that its count can later tell whether a seed was given at all, without
    // relying on the text being empty or not.
    CLI::Option* seedOption = cli.add_option(
        "--seed", seed, "Seed every random draw (default: random, written to the log)");
    cli.add_flag("--headless", options.headless, "No window and no sound; same frame loop");
    cli.add_option("--frames", options.frames, "Run this many frames, then exit")
        ->check(CLI::Validator(
            [](const std::string& value) -> std::string {
                long frames = 0;
                const char* end = value.data() + value.size();
                const auto [stop, error] = std::from_chars(value.data(), end, frames);
                return error == std::errc{} && stop == end && frames >= 0
                           ? std::string()
                           : "expected a whole number of frames, 0 or more, got '" + value + "'";
            },
            "N"));
    cli.add_option("--script", script, "Drive the game with a script, then exit")
        ->check(CLI::ExistingFile);
    cli.add_option("--dump-state", dump, "Write the session state as JSON on exit");
    cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame on exit");
    cli.add_option("--window", window,
                   "Window size, WxH (default: the size of the last run, else 540x960)");
    cli.add_option("--stats", stats, "Write per-frame times and peak memory as JSON on exit");
    cli.add_option("--renderer", renderer,
                   "auto (default), software or accelerated; overrides TILECROSS_RENDERER")
        ->check(CLI::IsMember({"auto", "software", "accelerated"}));
    // A returned value means that the run ends here with that exit code; an empty one means that
    // the game goes on to start.
    if (const std::optional<int> exit = CommandLine::Parse(cli, argc, argv)) {
        return *exit;
    }

    // Skips empty strings, so an option that was not given leaves its field without a value rather
    // than holding an empty path.
    auto set = [](std::optional<std::filesystem::path>& field, const std::string& value) {
        if (!value.empty()) {
            field = value;
        }
    };
    set(options.dataDir, dataDir);
    set(options.script, script);
    set(options.dumpState, dump);
    set(options.screenshot, screenshot);
    set(options.stats, stats);
    // The membership check above admits only three words, so the last branch stands for "auto",
    // which is also the default.
    options.renderer = renderer == "software"      ? DisplayOptions::RendererChoice::Software
                       : renderer == "accelerated" ? DisplayOptions::RendererChoice::Accelerated
                                                   : DisplayOptions::RendererChoice::Automatic;
    if (!lang.empty()) {
        options.lang = lang;
    }
    if (seedOption->count() > 0) {
        // Digits only: a sign or an overflow would quietly wrap into another seed.
        std::uint64_t value = 0;
        const char* end = seed.data() + seed.size();
        const auto [stop, error] = std::from_chars(seed.data(), end, value);
        // The stop test catches trailing characters, such as the "a" in "12a"; the error code
        // catches empty text and values above the 64-bit maximum, such as 18446744073709551616.
        if (error != std::errc{} || stop != end) {
            return CommandLine::Refuse("tilecross", "--seed: expected a whole number from 0 to " +
                                                        std::to_string(UINT64_MAX) + ", got '" +
                                                        seed + "'");
        }
        options.seed = value;
    }
    if (!window.empty()) {
        int w = 0;
        int h = 0;
        char x = 0;
        // sscanf returns how many fields it filled: "540x960" gives 540, 'x' and 960, so 3, while
        // "540x" gives only 2 and is refused. The limits of 100 and 8192 are themselves allowed.
        if (std::sscanf(window.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 100 ||
            h < 100 || w > 8192 || h > 8192) {
            return CommandLine::Refuse(
                "tilecross",
                "--window: expected WxH such as 540x960 (each side 100 to 8192), got '" + window +
                    "'");
        }
        options.windowWidth = w;
        options.windowHeight = h;
        // Records that the size came from the command line, which the two numbers alone cannot
        // show.
        options.windowSizeGiven = true;
    }

    try {
        // The App is built inside the try block so that a throwing constructor is handled like a
        // throwing Run. The options are moved from here and must not be read afterwards.
        App app(std::move(options));
        return app.Run();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tilecross could not start: ") + e.what());
        return 1;
    }
}
