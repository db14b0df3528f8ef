#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameScene.h"
#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"
#include "app/ScriptTarget.h"
#include "app/StateDump.h"
#include "board/GoldPanel.h"
#include "board/LetterBoard.h"
#include "board/LetterTile.h"
#include "board/SuccessWord.h"
#include "board/UIScreenGame.h"
#include "board/WordGrid.h"
#include "board/WordLetterTile.h"
#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/storage/Settings.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/text/JsonNode.h"
#include "platform/text/JsonWriter.h"
#include "platform/text/Utf.h"
#include "screens/TopBarController.h"
#include "screens/UIScreenController.h"
#include "session/GameManager.h"
#include "support/FrameLoop.h"
#include "support/RecordingSounds.h"
#include "support/TempFolder.h"

// The levels the scene tests play, per language: "name letters words dimension puzzles".
//
// tr, category 1: the two tutorial levels (the hand's paths 0,2,1 / 3,2,1 and 2,0,3 / 1,3
// trace their two words), a 4 x 4 level and three more. Categories 2 to 4 have four levels
// each, so that index 3 of each carries eggs. en, category 1: the two English tutorial
// levels (0,2,1 / 3,2,1 and 0,1,2 / 3,1,2).
//
// The 4 x 4 board:   K E L İ      MASA across, KAS down through its S, KEL across from
//                    M A S A      KAS's K, SAL down through MASA's last A.
//                    Y O L U
//                    T E R Z
inline const char* const FourByFour =
    "Dört_Harf K,E,L,İ,M,A,S,A,Y,O,L,U,T,E,R,Z MASA,KAS,KEL,SAL 5 10;1;2,2;2;1,2;3;2,8;4;1";

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline void WriteSceneLevels(const std::filesystem::path& root) {
    const auto levels = root / "Levels";
    WriteText(levels / "tr/1/0.txt", "Başlangıç,6");
    WriteText(levels / "tr/1/1.txt", "İlk_Adım A,A,R,O ARA,ORA 3 2;1;1,6;2;2");
    WriteText(levels / "tr/1/2.txt", "İkinci_Adım K,S,O,U OKU,SU 3 3;1;2,2;2;1");
    WriteText(levels / "tr/1/3.txt", FourByFour);
    WriteText(levels / "tr/1/4.txt",
              "Dördüncü K,E,L,İ,M,A,S,A,Y,O,L,U,T,E,R,Z MASA,KAS,KEL,SAL 5 "
              "10;1;2,2;2;1,2;3;2,8;4;1");
    WriteText(levels / "tr/1/5.txt", "Beşinci A,A,R,O ARA,ORA 3 2;1;1,6;2;2");
    // KAL across and KE down share the K: with KAL found, KE lacks only its last letter.
    WriteText(levels / "tr/1/6.txt", "Son_Harf K,A,L,E KAL,KE 3 0;1;2,0;2;1");
    for (int category = 2; category <= 4; ++category) {
        const auto folder = levels / "tr" / std::to_string(category);
        WriteText(folder / "0.txt", "Bölüm_" + std::to_string(category) + ",4");
        for (int n = 1; n <= 4; ++n) {
            WriteText(folder / (std::to_string(n) + ".txt"),
                      std::string("Seviye_") + std::to_string(n) +
                          " K,E,L,İ,M,A,S,A,Y,O,L,U,T,E,R,Z MASA,KAS,KEL,SAL 5 "
                          "10;1;2,2;2;1,2;3;2,8;4;1");
        }
    }
    // Category 5: puzzle entries that name a word or a cell that does not exist.
    WriteText(levels / "tr/5/0.txt", "Bozuk,2");
    WriteText(levels / "tr/5/1.txt", "Kayıp_Kelime A,A,R,O ARA,ORA 3 2;1;1,6;9;2");
    WriteText(levels / "tr/5/2.txt", "Dışarıda A,A,R,O ARA,ORA 3 2;1;1,60;2;2");
    WriteText(levels / "en/1/0.txt", "Animals,2");
    WriteText(levels / "en/1/1.txt", "Cat_Nap C,T,A,B CAT,BAT 3 2;1;1,6;2;2");
    WriteText(levels / "en/1/2.txt", "Dog_Days D,O,G,L DOG,LOG 3 2;1;1,6;2;2");
}

static_assert(FrameLoop::FramesPerSecond == ScriptRunner::FramesPerSecond);

// The game's scene on a fake clock with a headless display, driven by the script runner
// as the game's own --script is.
class SceneHarness : public ScriptTarget {
public:
    struct Options {
        // The language the game starts in; empty: none chosen yet, so that the first lookup
        // takes the stored choice, else the system's language, as a fresh process does.
        std::string lang = "tr";
        // Write a save file first, so that the game starts on the main screen.
        bool existingPlayer = true;
        // Play the shipped levels (25 a category) with the shipped text tables, instead of
        // the small levels above.
        bool shippedAssets = false;
        // The save file of that player; empty: a fresh one at category 1, level 0.
        std::string saveText;
        // A real window instead of the headless display.
        bool window = false;
        // The shipped text tables next to the levels (else a key reads as itself).
        bool textTables = false;
        int width = 540;
        int height = 960;
        GameScene::Values values{};
        // The data folder's services.json, written before the scene is built; empty: none.
        std::string servicesJson;
        // The outside services' sandboxes switched on in that file (as every test but those
        // of the game without them plays); a servicesJson that sets the switch keeps its own.
        bool sandboxes = true;
        // More asset files, written before the scene is built: (path under the assets
        // folder, text), e.g. {"Dictionary/tr.txt", "MASA\tBir mobilya.\n"}.
        std::vector<std::pair<std::string, std::string>> assets;
        // Seeds every random draw of the scene (the message popup's kind, egg cells); none:
        // a fresh seed, as a game started without --seed draws.
        std::optional<std::uint64_t> seed;
    };

    explicit SceneHarness(Options options) : SceneHarness(options, nullptr) {}
    // The options with one change, e.g. With([](Options& o) { o.lang = "en"; }).
    template <class F>
    static Options With(F change) {
        Options o;
        change(o);
        return o;
    }
    SceneHarness() : SceneHarness(Options{}) {}
    // Shares `dataDir` with an earlier run (a second start of the game).
    SceneHarness(Options options, const std::filesystem::path* dataDir)
        : options_(options),
          dataDir_(dataDir != nullptr ? *dataDir : folder_.path() / "data"),
          clock(std::make_shared<FakeClock>()),
          display(DisplayOptions{!options.window, options.width, options.height}),
          engine(clock),
          loop(*clock, engine),
          runner(*this) {
        Input::Reset();
        if (options.shippedAssets) {
            Resources::ResetRoot();
            // A table loaded earlier may come from another folder.
            Language::ResetForTesting();
        } else {
            WriteSceneLevels(folder_.path() / "assets");
            for (const auto& [file, text] : options.assets) {
                WriteText(folder_.path() / "assets" / file, text);
            }
            if (options.textTables) {
                const std::filesystem::path tables = folder_.path() / "assets" / "XML";
                std::filesystem::create_directories(tables);
                for (const char* file : {"Language_tr.xml", "Language_en.xml"}) {
                    std::filesystem::copy_file(
                        std::filesystem::path(TILECROSS_ASSETS_DIR) / "XML" / file, tables / file);
                }
            }
            Resources::SetRoot(folder_.path() / "assets");
            // No language chosen and no table loaded, as a fresh process finds it.
            Language::ResetForTesting();
        }
        Language::SetLanguage(options.lang);
        std::filesystem::create_directories(dataDir_);
        engine.SetSettings(std::make_unique<Settings>(dataDir_ / Settings::FileName));
        if (options.existingPlayer && dataDir == nullptr) {
            engine.settings().SetString("LANG", options.lang);
            WriteText(GameManager::SaveDataPath(dataDir_, options.lang),
                      !options.saveText.empty() ? options.saveText : FreshSave());
        }
        if (const std::string services = ServicesFile(options); !services.empty()) {
            WriteText(dataDir_ / "services.json", services);
        }
        if (options.seed) {
            engine.random().Seed(*options.seed);
        }
        engine.SetFrameHooks(&display);
        scene = GameScene::Build(engine, dataDir_, folder_.path() / "cache", options.values);
        std::filesystem::create_directories(folder_.path() / "cache");
        ScriptCommands::Register(scene, runner, *this);
        SceneObject& soundObject = *engine.CreateObject("Sounds").get();
        sounds = &soundObject.AddComponent<RecordingSounds>();
        session().sounds = sounds;
    }

    // The data folder's services.json of `options`: its servicesJson with the sandboxes'
    // switch added when they are on and it does not set the switch itself.
    static std::string ServicesFile(const Options& options) {
        std::string text = options.servicesJson;
        if (!options.sandboxes || text.find("\"serviceSandboxes\"") != std::string::npos) {
            return text;
        }
        if (text.empty()) {
            return "{\"serviceSandboxes\": true}";
        }
        const std::size_t open = text.find('{');
        const std::size_t next = text.find_first_not_of(" \t\r\n", open + 1);
        const bool empty = next != std::string::npos && text[next] == '}';
        return text.insert(open + 1,
                           empty ? "\"serviceSandboxes\": true" : "\"serviceSandboxes\": true, ");
    }

    static std::string FreshSave() {
        return "{\"currentGolds\":100,\"activeCategory\":1,\"activeLevelIndex\":0,"
               "\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
    }

    ~SceneHarness() override {
        Input::Reset();
        Resources::ResetRoot();
    }

    // ScriptTarget
    void RunFrames(int count) override { loop.Frames(count); }
    void PointerDown(Vector2 p) override { Input::InjectPointerDown(p); }
    void PointerMove(Vector2 p) override { Input::InjectPointerMove(p); }
    void PointerUp(Vector2 p) override { Input::InjectPointerUp(p); }
    void BackKey() override { Input::InjectKeyDown(Input::KeyCode::Escape); }
    void DumpState(const std::filesystem::path& file) override { WriteText(file, StateText()); }
    void Screenshot(const std::filesystem::path& file) override {
        if (!display.SavePng(file)) {
            throw std::runtime_error("no screenshot");
        }
    }

    // Runs script lines.
    void Run(std::string_view script) { runner.Run(script); }
    void Seconds(float s) { RunFrames(static_cast<int>(s * ScriptRunner::FramesPerSecond + 0.5f)); }

    std::string StateText() const {
        JsonWriter json;
        json.BeginObject();
        StateDump::Write(*scene, json);
        json.EndObject();
        return json.str();
    }
    // The state dump, parsed.
    JsonNode State() const { return JsonNode::Parse(StateText()); }

    GameManager& session() const { return *scene->gameManager; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    std::filesystem::path cacheDir() const { return folder_.path() / "cache"; }

private:
    TempFolder folder_;
    Options options_;
    std::filesystem::path dataDir_;

public:
    std::shared_ptr<FakeClock> clock;
    // The engine goes before the display: the scene's last steps may still draw or play.
    Display display;
    Engine engine;
    FrameLoop loop;
    ScriptRunner runner;
    std::shared_ptr<GameScene> scene;
    RecordingSounds* sounds = nullptr;
};
