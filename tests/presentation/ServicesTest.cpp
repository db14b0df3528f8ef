/*
 * Checks the platform services around the game without speakers, a browser or a real clock.
 * Synthesised clips are judged by their samples, while audio sources and device time run on a
 * FakeClock handed to an Engine. Url, Share and Device are reached through static calls, so the
 * tests hook in lambdas that record what arrives and take them out again at the end. Those lambdas
 * hold references to locals of the test, which is why the removal matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/net/Share.h"
#include "platform/render/Bitmap.h"
#include "platform/system/Clock.h"
#include "platform/system/Device.h"
#include "platform/text/Url.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

// Names and sample data go into sets, where duplicates collapse; the set sizes and contents
// checked after the loop therefore show whether two effects are alike.
TEST(SoundSynth, MakesEveryEffectShortDistinctAndAudible) {
    const auto clips = audio::SoundSynth::MakeEffects();
    std::set<std::string> names;
    std::set<std::vector<std::int16_t>> sounds;
    for (const auto& c : clips) {
        names.insert(c.name());
        sounds.insert(*c.samples());
        EXPECT_GT(c.length(), 0.03f) << c.name();
        EXPECT_LT(c.length(), 1.0f) << c.name();
        const auto [lo, hi] = std::minmax_element(c.samples()->begin(), c.samples()->end());
        // 8000 is about a quarter of the 16-bit full scale. The two checks after it keep the peaks
        // strictly inside the range, since a sample at the limit counts as clipped.
        EXPECT_GT(*hi, 8000) << c.name() << " is too quiet";
        EXPECT_GT(*lo, -32767) << c.name() << " clips";
        EXPECT_LT(*hi, 32767) << c.name() << " clips";
        // Ends in silence: no click when the sound stops.
        EXPECT_LT(std::abs(c.samples()->back()), 200) << c.name();
    }
    EXPECT_EQ(names, (std::set<std::string>{"Click", "Exit", "Continue", "Letter", "Correct",
                                            "Wrong", "ExtraWord", "Purchased", "Egg", "Upgrade"}));
    // Two effects with identical samples would leave this set smaller than the clip list, even
    // under different names.
    EXPECT_EQ(sounds.size(), clips.size());
}

TEST(SoundSynth, MakesAQuietSeamlessMusicLoopThatDoesNotRepeatWithinItself) {
    const audio::AudioClip music = audio::SoundSynth::MakeMusic();
    EXPECT_EQ(music.name(), "Music");
    const std::vector<std::int16_t>& s = *music.samples();
    // Eight bars of a slow tune: long enough not to wear on the ear.
    EXPECT_GT(music.length(), 20.0f);
    EXPECT_LT(music.length(), 40.0f);
    const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    // Negating the lowest sample happens in int, so even -32768 turns into 32768 without overflow.
    const int peak = std::max<int>(*hi, -*lo);
    EXPECT_NEAR(peak, audio::SoundSynth::MusicPeak * 32767, 2);
    // Well under the effects, so that they stand out over it.
    EXPECT_LT(peak * 3, audio::SoundSynth::EffectPeak * 32767);
    // No seam: from the last sample to the first is a step like any other.
    int largestStep = 0;
    // Finds the largest jump between neighbouring samples, the yardstick for the jump from the
    // last sample back to the first.
    for (std::size_t i = 1; i < s.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    }
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    EXPECT_GT(std::abs(s.front()), 0) << "the tails of the last bar ring on into the first";
    // Never silent for half a second, and the second half is not the first again.
    const std::size_t half = audio::AudioClip::SampleRate / 2;
    // Half-second blocks lie end to end, and a remainder shorter than a block is left out. Each
    // block's loudest sample, by absolute value, must pass a twentieth of the peak: with a peak of
    // 6000 that is 300.
    for (std::size_t start = 0; start + half <= s.size(); start += half) {
        const int loudest = std::abs(*std::max_element(
            s.begin() + static_cast<std::ptrdiff_t>(start),
            s.begin() + static_cast<std::ptrdiff_t>(start + half),
            [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(loudest, peak / 20)
            << "silent near " << start / audio::AudioClip::SampleRate << " s";
    }
    const std::size_t middle = s.size() / 2;
    long difference = 0;
    // Compares each sample with the one half a loop later. For an odd length the last sample is
    // left out, so middle + i stays in range. A second half that copied the first would give a
    // mean difference of 0.
    for (std::size_t i = 0; i < middle; ++i) {
        difference += std::abs(s[i] - s[middle + i]);
    }
    EXPECT_GT(difference / static_cast<long>(middle), peak / 20);
}

// No audio output is installed here, so the sources have only the engine's clock to tell them when
// a clip is over.
TEST(AudioSource, SilentOutputKeepsTheClipsTime) {
    auto clock = std::make_shared<FakeClock>();
    Engine engine(clock);
    SceneObject& obj = *engine.CreateObject("Sounds").get();
    auto& a = obj.AddComponent<audio::AudioSource>();
    auto& b = obj.AddComponent<audio::AudioSource>();
    const auto clips = audio::SoundSynth::MakeEffects();
    a.SetClip(clips[0]);
    b.SetClip(clips[4]);
    EXPECT_FALSE(a.isPlaying());
    a.Play();
    b.Play();
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying()) << "two sources play at once";
    // The clock goes 0.05 s past the end of the first clip, and the frame after it lets the engine
    // act on the new time.
    clock->AdvanceSeconds(clips[0].length() + 0.05);
    engine.RunFrame();
    EXPECT_FALSE(a.isPlaying());
    // The expected value follows from the clip lengths: at 0.2 s and 0.5 s the second source would
    // still play at 0.25 s, while with equal lengths it would have stopped.
    EXPECT_EQ(b.isPlaying(), clips[4].length() > clips[0].length() + 0.05);
    // Started again so that it is surely playing when the object is switched off, whatever the
    // line above found.
    b.Play();
    obj.SetActive(false);
    EXPECT_FALSE(b.isPlaying()) << "switching the object off stops its sound";
}

TEST(Url, OpensOnlyHttpAndHttpsAddresses) {
    std::vector<std::string> opened;
    // The launcher reports success for whatever it gets, so a false from Url::Open means the
    // address was refused before reaching it.
    Url::SetLauncher([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    struct Case {
        const char* url;
        bool allowed;
    };
    // Covers a scheme in capitals, a scheme with no host, other schemes, a space or newline inside
    // the address, and an empty string.
    for (const Case c :
         {Case{"https://example.org/app", true}, Case{"HTTP://example.org", true},
          Case{"http://", false}, Case{"file:///etc/passwd", false},
          Case{"javascript:alert(1)", false}, Case{"market://details?id=x", false},
          Case{"https://a.org/ --help", false}, Case{"https://a.org/\n", false}, Case{"", false}}) {
        EXPECT_EQ(Url::Open(c.url), c.allowed) << c.url;
    }
    // Just the two allowed cases may reach the launcher; a refused address that was launched
    // anyway would show up here.
    EXPECT_EQ(opened.size(), 2u);
    Url::SetLauncher(nullptr);
}

TEST(Share, CopiesTheTextKeepsTheFileAndSaysSo) {
    TempFolder tmp;
    std::string clipboard;
    // Stays empty until the notifier runs, which tells a call that never came from one with empty
    // fields.
    std::optional<Share::Shared> told;
    Share::SetClipboard([&](const std::string& t) {
        clipboard = t;
        return true;
    });
    Share::SetNotifier([&](const Share::Shared& shared) { told = shared; });
    // A real file is written, with a space in its name, because the test later checks that it
    // still exists after sharing.
    render::Bitmap(4, 4, Color::White()).WritePng(tmp / "shared img.png");
    Share::Open("Tilecross", "Bu bulmacayı çözebilir misin?", tmp / "shared img.png");
    EXPECT_EQ(clipboard, "Bu bulmacayı çözebilir misin?");
    ASSERT_TRUE(Share::last().has_value());
    EXPECT_EQ(Share::last()->subject, "Tilecross");
    EXPECT_TRUE(Share::last()->copiedToClipboard);
    EXPECT_TRUE(std::filesystem::exists(tmp / "shared img.png")) << "the file stays";
    ASSERT_TRUE(told.has_value()) << "the game hears of the share";
    EXPECT_TRUE(told->copiedToClipboard);
    EXPECT_EQ(told->file, tmp / "shared img.png");
    Share::SetClipboard(nullptr);
    Share::SetNotifier(nullptr);
}

// A filled LANGUAGE list wins over LANG and its first entry counts, so "tr:en" gives "tr" despite
// en_US. An empty LANGUAGE falls through to LANG, and C, POSIX or nothing at all gives "en".
TEST(Device, SystemLanguageComesFromTheLocale) {
    struct Case {
        const char* language;
        const char* lang;
        const char* expected;
    };
    for (const Case c : {Case{nullptr, "tr_TR.UTF-8", "tr"}, Case{nullptr, "en_GB.UTF-8", "en"},
                         Case{"tr:en", "en_US.UTF-8", "tr"}, Case{nullptr, "C", "en"},
                         Case{nullptr, "POSIX", "en"}, Case{nullptr, nullptr, "en"},
                         Case{"", "de_DE@euro", "de"}}) {
        // A null in the table means the variable is not set, which is a different case from the
        // empty string in the last row.
        ScopedEnv language("LANGUAGE",
                           c.language ? std::optional<std::string>(c.language) : std::nullopt);
        // Both of these outrank LANG in the usual locale order, so values from the machine running
        // the test must not leak in.
        ScopedEnv all("LC_ALL", std::nullopt);
        ScopedEnv messages("LC_MESSAGES", std::nullopt);
        ScopedEnv lang("LANG", c.lang ? std::optional<std::string>(c.lang) : std::nullopt);
        EXPECT_EQ(Device::SystemLanguage(), c.expected) << (c.lang ? c.lang : "(none)");
    }
}

TEST(Device, TimeComesFromTheEngineClock) {
    // 2026-01-01 00:00 UTC, local time three hours ahead.
    Engine engine(std::make_shared<FakeClock>(1767225600000.0, 3 * 3600));
    // These static calls name no engine; they read the clock of the one built just above, which
    // has to stay alive meanwhile.
    const Device::DateTime utc = Device::UtcNow();
    const Device::DateTime local = Device::LocalNow();
    EXPECT_EQ(utc.year, 2026);
    EXPECT_EQ(utc.month, 1);
    EXPECT_EQ(utc.day, 1);
    EXPECT_EQ(utc.hour, 0);
    EXPECT_EQ(local.hour, 3);
    // Local milliseconds are the UTC value shifted by the zone offset, here 10,800,000. Exact
    // equality works because the fake clock stands still between the two calls.
    EXPECT_EQ(Device::LocalNowMs() - Device::UtcNowMs(), 3 * 3600 * 1000.0);
}

// Relies on starting unpaused, so that the first true counts as a change; the repeated true is
// swallowed.
TEST(Device, PauseListenersHearChangesOnly) {
    std::vector<bool> heard;
    const int id = Device::AddPauseListener([&](bool p) { heard.push_back(p); });
    Device::NotifyPause(true);
    Device::NotifyPause(true);
    Device::NotifyPause(false);
    Device::RemovePauseListener(id);
    // Both are real changes, so a listener still registered would add two entries. Ending on false
    // also leaves the shared state unpaused for later tests.
    Device::NotifyPause(true);
    Device::NotifyPause(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}
