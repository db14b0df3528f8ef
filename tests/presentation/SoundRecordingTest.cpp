#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/ScriptCommands.h"
#include "app/ScriptInput.h"
#include "components/ISounds.h"
#include "components/Music.h"
#include "components/Sounds.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SdlAudio.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/SceneObject.h"
#include "support/HarnessQueries.h"
#include "support/SceneHarness.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#include "support/WindowTest.h"

// What the game sounds like, without speakers: SDL's disk audio driver writes the mixed
// output to a file while a player's road runs in real time (a letter pressed, a wrong word, a
// right one, an egg, its coins, a finished category's curtain). The recording must hold each
// event's effect where the event happened, never clip, and carry the music quietly under the
// effects. The recording is kept as a WAV file under the build's screenshots/sound/.

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

constexpr int Rate = audio::AudioClip::SampleRate;

// The scene's frames at the pace of the sound device: each frame waits for its 1/30 s of
// real time, so that what the game plays lands in the recording as a player would hear it.
struct PacedHarness : SceneHarness {
    using SceneHarness::SceneHarness;
    void RunFrames(int count) override {
        for (int i = 0; i < count; ++i) {
            loop.Frames(1);
            ++frames;
            std::this_thread::sleep_until(
                start + std::chrono::microseconds(frames * 1000000 / FrameLoop::FramesPerSecond));
        }
    }
    Steady::time_point start = Steady::now();
    long long frames = 0;
};

// Where the recording has got to, in samples: the file's size as written so far.
std::size_t Recorded(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    return error ? 0 : static_cast<std::size_t>(size / sizeof(std::int16_t));
}

// The effects the game asked for, each with where the recording stood at that moment, passed
// on to the scene's own player.
struct TimedSounds : Component, ISounds {
    void PlayEffect(const std::string& type) override {
        played.push_back({type, Recorded(file)});
        if (real != nullptr) {
            real->PlayEffect(type);
        }
    }
    struct Played {
        std::string name;
        std::size_t at;
    };
    std::vector<Played> played;
    ISounds* real = nullptr;
    fs::path file;
};

std::vector<std::int16_t> ReadSamples(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> samples(Recorded(file));
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
    samples.resize(static_cast<std::size_t>(in.gcount()) / sizeof(std::int16_t));
    return samples;
}

void WriteWav(const fs::path& file, const std::vector<std::int16_t>& samples) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(Rate);
    u32(Rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

double Rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = from; i < std::min(s.size(), from + count); ++i, ++n) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return n > 0 ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

// The best normalised match of the opening of `clip` in `recording` from `from` to `to`, and
// where it is.
std::pair<double, std::size_t> BestMatch(const std::vector<std::int16_t>& recording,
                                         const std::vector<std::int16_t>& clip, std::size_t from,
                                         std::size_t to) {
    constexpr std::size_t Opening = Rate / 25;  // 40 ms
    const std::size_t n = std::min(Opening, clip.size());
    double clipEnergy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        clipEnergy += static_cast<double>(clip[i]) * clip[i];
    }
    std::pair<double, std::size_t> best{-1, from};
    for (std::size_t k = from; k + n <= recording.size() && k <= to; ++k) {
        double dot = 0;
        double energy = 0;
        for (std::size_t i = 0; i < n; ++i) {
            dot += static_cast<double>(recording[k + i]) * clip[i];
            energy += static_cast<double>(recording[k + i]) * recording[k + i];
        }
        const double score = energy > 0 ? dot / std::sqrt(energy * clipEnergy) : 0;
        if (score > best.first) {
            best = {score, k};
        }
    }
    return best;
}

}  // namespace

TEST(SoundRecordingTest, EachEventPlaysItsEffectNothingClipsAndTheMusicStaysUnder) {
    const TempFolder folder;
    const fs::path raw = folder / "output.raw";
    const ScopedEnv driver("SDL_AUDIODRIVER", std::string("disk"));
    const ScopedEnv file("SDL_DISKAUDIOFILE", raw.string());
    // The last level of category 2 of the scene's levels, which hides eggs.
    PacedHarness h(SceneHarness::With([](SceneHarness::Options& o) {
        o.sandboxes = false;
        o.saveText =
            "{\"currentGolds\":100,\"activeCategory\":2,\"activeLevelIndex\":3,"
            "\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
    }));
    // Taken out of the scene's reach before it goes.
    struct Installed {
        ~Installed() { Close(); }
        void Close() {
            audio::Audio::Install(nullptr);
            device.reset();
        }
        std::unique_ptr<audio::SdlAudio> device = audio::SdlAudio::Open();
    } output;
    if (output.device == nullptr) {
        GTEST_SKIP() << "SDL has no disk audio driver here";
    }
    audio::Audio::Install(output.device.get());
    h.start = Steady::now();

    // The scene's own effect player, behind one that notes when each effect was asked for.
    TimedSounds& timed = h.engine.CreateObject("TimedSounds")->AddComponent<TimedSounds>();
    timed.file = raw;
    for (SceneObject* root : h.engine.RootObjects()) {
        if (auto* sounds = root->GetComponent<Sounds>()) {
            timed.real = sounds;
        }
    }
    ASSERT_NE(timed.real, nullptr);
    h.session().sounds = &timed;

    // The music alone first.
    h.Seconds(1);
    ASSERT_NE(Music::Instance(), nullptr);
    ASSERT_TRUE(Music::Instance()->playing());
    const std::size_t musicFrom = Recorded(raw);
    h.Seconds(1.5f);
    const std::size_t musicTo = Recorded(raw);

    h.Run("start 2 3");
    WaitForBoard(h);
    h.Seconds(1);
    auto slowly = [&](const std::vector<int>& tiles) {
        // A finger waits while the board is locked (letters flying, eggs paying).
        for (int wait = 0; wait < 50 && (h.State()["letterBoard"]["locked"].AsBool() ||
                                         h.State()["goldPanelActive"].AsBool());
             ++wait) {
            h.Seconds(0.2f);
        }
        std::vector<Vector2> points;
        for (int tile : tiles) {
            points.push_back(ScriptCommands::TileDesignCenter(*h.scene, tile));
        }
        points.push_back(points.back());  // held a while before the finger lifts
        ScriptInput::Drag(h, points, 12);
        h.Seconds(1.2f);
    };
    // Y, O: no word and no beginning of one. Turned down on release, or, kept there for more
    // letters, when a popup covers the board.
    slowly({8, 9});
    if (!h.State()["letterBoard"]["selectedWord"].Value().empty()) {
        h.session().OpenPopup("Pause");
        h.Seconds(1);
        h.session().ClosePopup();
        h.Seconds(1);
    }
    ASSERT_EQ(h.State()["letterBoard"]["selectedWord"].Value(), "");
    // Again, and the pause pressed at once: its click and whatever the selection brings
    // sound together.
    slowly({8, 9});
    h.Run("click Pause\nwait 1\nclick continue\nwait 1");
    ASSERT_EQ(h.State()["letterBoard"]["selectedWord"].Value(), "");
    // Every word, MASA first, one letter at a time; the eggs open as their cells fill.
    // A drag the real clock starves on a busy machine may miss; the word is then tried again.
    for (int k = 0; k < 16 && h.session().ActiveBoardState(); ++k) {
        const std::shared_ptr<BoardState> state = h.session().ActiveBoardState();
        std::size_t open = 0;
        while (open < state->words.size() && state->foundWords[open]) {
            ++open;
        }
        if (open == state->words.size()) {
            break;
        }
        const auto path = ScriptCommands::FindPath(*state, state->words[open]);
        ASSERT_TRUE(path.has_value());
        if (open + 1 < state->words.size()) {
            slowly(*path);
        } else {
            // The last word at a quick finger's pace: its letters, the right word and the
            // finish come close together.
            ScriptInput::Drag(h, [&] {
                std::vector<Vector2> points;
                for (int tile : *path) {
                    points.push_back(ScriptCommands::TileDesignCenter(*h.scene, tile));
                }
                return points;
            }());
        }
        h.Seconds(1.5f);
    }
    h.Seconds(2);
    for (int wait = 0; wait < 10 && OpenPopups(h).empty(); ++wait) {
        h.Seconds(0.5f);
    }
    ASSERT_EQ(OpenPopups(h), std::vector<std::string>{"Finish"}) << h.StateText();
    // The reward's coins, then the main screen's curtain of the next category.
    h.Run("click continue");
    h.Seconds(6);
    h.Seconds(0.5f);
    output.Close();

    const std::vector<std::int16_t> recording = ReadSamples(raw);
    ASSERT_GT(recording.size(), static_cast<std::size_t>(Rate * 10));
    WriteWav(ScreenshotDir("sound") / "recording.wav", recording);

    std::string asked;
    for (const TimedSounds::Played& p : timed.played) {
        asked += " " + p.name + "@" + std::to_string(p.at);
    }
    SCOPED_TRACE("effects at their samples:" + asked);

    // Nothing clips.
    const auto loudest = std::max_element(recording.begin(), recording.end(), [](auto a, auto b) {
        return std::abs(static_cast<int>(a)) < std::abs(static_cast<int>(b));
    });
    EXPECT_LT(std::abs(static_cast<int>(*loudest)), 32767)
        << "clipped at sample " << (loudest - recording.begin());

    // The music plays, quietly.
    const double music = Rms(recording, musicFrom, musicTo - musicFrom);
    EXPECT_GT(music, 150) << "no music under the game";

    // Each event's effect where it was asked for, standing above the music.
    std::map<std::string, audio::AudioClip> clips;
    for (const audio::AudioClip& clip : audio::SoundSynth::MakeEffects()) {
        clips.emplace(clip.name(), clip);
    }
    for (const char* effect : {"Letter", "Wrong", "Correct", "Egg", "Purchased", "Upgrade"}) {
        SCOPED_TRACE(effect);
        const auto& played = timed.played;
        // Its first time alone: no other effect starts within 0.15 s of it.
        const TimedSounds::Played* alone = nullptr;
        for (std::size_t i = 0; i < played.size() && alone == nullptr; ++i) {
            if (played[i].name != effect) {
                continue;
            }
            bool crowded = false;
            for (std::size_t j = 0; j < played.size(); ++j) {
                const double apart =
                    std::abs(static_cast<double>(played[j].at) - static_cast<double>(played[i].at));
                crowded = crowded || (j != i && apart < 0.15 * Rate);
            }
            if (!crowded) {
                alone = &played[i];
            }
        }
        ASSERT_NE(alone, nullptr) << "the game never played it on its own";
        const std::vector<std::int16_t>& clip = *clips.at(effect).samples();
        const std::size_t from = alone->at > Rate / 50 ? alone->at - Rate / 50 : 0;
        const auto [score, where] = BestMatch(recording, clip, from, alone->at + Rate * 3 / 10);
        EXPECT_GT(score, 0.85) << "its effect is not in the recording at sample " << alone->at;
        EXPECT_GT(Rms(recording, where, Rate / 10), 2 * music)
            << "it does not stand above the music";
    }
}
