/*
 * Checks the mixing arithmetic and the life of a voice by calling Render directly, then plays,
 * loops and stops clips on an SDL device that pulls samples by itself. In the Mixer tests time
 * passes only through Render: each call uses up samples of the playing voices, so the order of
 * Render and IsPlaying calls matters. Play returns a nonzero handle for IsPlaying and Stop, or 0
 * when no voice was started.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "../support/ScopedEnv.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SdlAudio.h"

namespace {

audio::AudioClip Clip(std::vector<std::int16_t> samples) {
    return audio::AudioClip("clip", std::move(samples));
}

// The buffer starts at 123 instead of zero, so a sample that Render leaves unwritten shows up.
// Silence has to be written too.
std::vector<std::int16_t> Render(audio::Mixer& mixer, std::size_t count) {
    std::vector<std::int16_t> out(count, 123);  // whatever the device buffer held before
    mixer.Render(out);
    return out;
}

}  // namespace

TEST(Mixer, AddsVoicesHoldingTheSumWithinSixteenBitsAndSilencesThemAtTheirEnd) {
    audio::Mixer mixer(4);
    const int a = mixer.Play(Clip({1000, 2000, 30000, -30000}), false);
    const int b = mixer.Play(Clip({10, 20, 10000, -10000, 5, 6}), false);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    // 1000 + 10 and 2000 + 20 fit, but 30000 + 10000 = 40000 does not and is held at 32767 instead
    // of wrapping to a negative sample. The first clip has one sample left after this.
    EXPECT_EQ(Render(mixer, 3), (std::vector<std::int16_t>{1010, 2020, INT16_MAX}));
    EXPECT_TRUE(mixer.IsPlaying(a));
    // The short clip ends inside this buffer; the rest of it is the other voice or silence.
    EXPECT_EQ(Render(mixer, 5), (std::vector<std::int16_t>{INT16_MIN, 5, 6, 0, 0}));
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_FALSE(mixer.IsPlaying(b));
    EXPECT_EQ(Render(mixer, 2), (std::vector<std::int16_t>{0, 0}));
}

TEST(Mixer, LoopsWithoutASeamUntilStopped) {
    audio::Mixer mixer(2);
    const int loop = mixer.Play(Clip({1, 2, 3}), true);
    // Seven samples are two rounds of the clip and its first sample. The next buffer therefore
    // starts at 2: the position is kept between calls, whatever their size.
    EXPECT_EQ(Render(mixer, 7), (std::vector<std::int16_t>{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(Render(mixer, 3), (std::vector<std::int16_t>{2, 3, 1}));
    EXPECT_TRUE(mixer.IsPlaying(loop));
    mixer.Stop(loop);
    EXPECT_FALSE(mixer.IsPlaying(loop));
    EXPECT_EQ(Render(mixer, 2), (std::vector<std::int16_t>{0, 0}));
}

TEST(Mixer, DropsASoundWhenEveryVoiceIsBusyAndAnOldHandleNeverNamesTheNextPlay) {
    audio::Mixer mixer(2);
    EXPECT_EQ(mixer.Play(audio::AudioClip(), false), 0) << "an empty clip takes no voice";
    const int first = mixer.Play(Clip({1, 1}), true);
    const int second = mixer.Play(Clip({2, 2}), true);
    EXPECT_EQ(mixer.Play(Clip({3}), false), 0) << "both voices are busy";
    mixer.Stop(first);
    const int third = mixer.Play(Clip({4, 4}), true);
    ASSERT_NE(third, 0);
    EXPECT_NE(third, first);
    // The first handle names the same voice, now busy with another play.
    EXPECT_FALSE(mixer.IsPlaying(first));
    // Stopping by the outdated handle must do nothing, or it would cut off the third play. The
    // sample rendered below, 2 + 4 = 6, shows that both current voices still sound.
    mixer.Stop(first);
    EXPECT_TRUE(mixer.IsPlaying(third));
    EXPECT_TRUE(mixer.IsPlaying(second));
    EXPECT_EQ(Render(mixer, 1), (std::vector<std::int16_t>{6}));
    // 0 is what a dropped Play returns, so a caller may ask about it without checking first.
    EXPECT_FALSE(mixer.IsPlaying(0));
    EXPECT_FALSE(mixer.IsPlaying(-5));
}

// SDL's silent driver pulls samples in its own thread as a sound card would: a clip plays
// out there, a loop plays on until stopped.
TEST(SdlAudio, PlaysClipsOnTheDevicesThread) {
    // SDL picks its driver when audio is initialised, so the variable has to be set before Open.
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::unique_ptr<audio::SdlAudio> device = audio::SdlAudio::Open();
    ASSERT_NE(device, nullptr);
    const audio::AudioClip tenth("tenth", std::vector<std::int16_t>(4410, 1000));
    const int once = device->Play(tenth, false);
    const int loop = device->Play(tenth, true);
    ASSERT_NE(once, 0);
    ASSERT_NE(loop, 0);
    EXPECT_TRUE(device->IsPlaying(once));
    // The clip ends in the device thread's own time, so the test polls. The loop leaves as soon as
    // the clip is over; the ten seconds only bound a failing run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device->IsPlaying(once) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(device->IsPlaying(once)) << "the device never took the clip's samples";
    EXPECT_TRUE(device->IsPlaying(loop));
    device->Stop(loop);
    EXPECT_FALSE(device->IsPlaying(loop));
}
