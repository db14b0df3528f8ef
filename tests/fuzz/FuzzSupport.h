#pragma once

// Helpers shared by the fuzz targets: a hard check, a scratch folder, and the game's scene
// built headless once per process, as the scene tests build it.

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "app/GameScene.h"
#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/storage/FileIO.h"
#include "platform/storage/Settings.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "session/GameManager.h"
#include "support/FrameLoop.h"

namespace fuzz {

// A property that must hold: a failure is a finding (libFuzzer reports the signal).
inline void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void WriteText(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A fresh folder for the files one process writes, in memory where the system has such a
// folder (the settings store and the save file are written on every change), removed at exit.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ignored;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ignored)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        RemoveLeftovers(base);
        std::string pattern = base / ("tilecross-fuzz-" + std::to_string(getpid()) + "-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) {
            __builtin_trap();
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    // libFuzzer ends a run without destroying statics, so each process removes the folders
    // of earlier ones that have ended.
    static void RemoveLeftovers(const std::filesystem::path& base) {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(base, ignored)) {
            const std::string name = entry.path().filename().string();
            const std::string prefix = "tilecross-fuzz-";
            if (name.rfind(prefix, 0) != 0) {
                continue;
            }
            const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
                std::filesystem::remove_all(entry.path(), ignored);
            }
        }
    }

    std::filesystem::path path_;
};

// The levels the scene targets play: the first levels of the shipped Turkish categories 1
// and 2 (so that a saved board of either can be resumed), with the shipped text tables.
inline void WriteSmallAssets(const std::filesystem::path& root) {
    const std::filesystem::path shipped = TILECROSS_ASSETS_DIR;
    for (int category = 1; category <= 2; ++category) {
        const std::string folder = "Levels/tr/" + std::to_string(category) + "/";
        const std::optional<std::string> header = FileIO::ReadAll(shipped / (folder + "0.txt"));
        Check(header.has_value());
        WriteText(root / (folder + "0.txt"), header->substr(0, header->find(',')) + ",4");
        for (int n = 1; n <= 4; ++n) {
            const std::string file = folder + std::to_string(n) + ".txt";
            const std::optional<std::string> line = FileIO::ReadAll(shipped / file);
            Check(line.has_value());
            WriteText(root / file, *line);
        }
    }
    for (const char* table : {"XML/Language_tr.xml", "XML/Language_en.xml"}) {
        std::filesystem::create_directories(root / "XML");
        std::filesystem::copy_file(shipped / table, root / table,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const std::optional<std::string> dictionary = FileIO::ReadAll(shipped / "Dictionary/tr.txt");
    Check(dictionary.has_value());
    WriteText(root / "Dictionary/tr.txt", dictionary->substr(0, 4096));
}

// The game's scene, headless on a fake clock, reading the small assets above and keeping
// its save files and settings store in a scratch folder. Turkish is the language.
class Scene {
public:
    Scene()
        : assets_(folder_.path() / "assets"),
          dataDir_(folder_.path() / "data"),
          clock_(std::make_shared<FakeClock>()),
          display_(DisplayOptions{true, 540, 960}),
          engine_(clock_),
          loop_(*clock_, engine_) {
        Input::Reset();
        WriteSmallAssets(assets_);
        Resources::SetRoot(assets_);
        Language::ResetForTesting();
        Language::SetLanguage("tr");
        std::filesystem::create_directories(dataDir_);
        engine_.SetSettings(std::make_unique<Settings>(dataDir_ / Settings::FileName));
        engine_.settings().SetString("LANG", "tr");
        // The whole game, its outside services' sandboxes too.
        std::ofstream(dataDir_ / "services.json") << "{\"serviceSandboxes\": true}";
        engine_.SetFrameHooks(&display_);
        scene_ = GameScene::Build(engine_, dataDir_, folder_.path() / "cache", {});
        std::filesystem::create_directories(folder_.path() / "cache");
    }

    GameScene& scene() { return *scene_; }
    const std::shared_ptr<GameScene>& scenePtr() const { return scene_; }
    GameManager& session() { return *scene_->gameManager; }
    Engine& engine() { return engine_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    std::filesystem::path savePath() const { return GameManager::SaveDataPath(dataDir_, "tr"); }
    void Frames(int count) { loop_.Frames(count); }

    // Forgets every save file, backup and kept-aside copy, so that one input does not see
    // what an earlier one left behind. The settings store stays.
    void ClearSaves() {
        for (const auto& entry : std::filesystem::directory_iterator(dataDir_)) {
            if (entry.path().filename().string().rfind(Settings::FileName, 0) != 0) {
                std::filesystem::remove_all(entry.path());
            }
        }
    }

private:
    ScratchFolder folder_;
    std::filesystem::path assets_;
    std::filesystem::path dataDir_;
    std::shared_ptr<FakeClock> clock_;
    // The engine goes before the display: the scene's last steps may still draw.
    Display display_;
    Engine engine_;
    FrameLoop loop_;
    std::shared_ptr<GameScene> scene_;
};

}  // namespace fuzz
