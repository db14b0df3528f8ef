#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/SdlAudio.h"
#include "support/ScopedEnv.h"

// SDL's silent driver pulls samples in its own thread as a sound card would: a clip plays
// out there, a loop plays on until stopped.
TEST(SdlAudio, PlaysClipsOnTheDevicesThread) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::unique_ptr<audio::SdlAudio> device = audio::SdlAudio::Open();
    ASSERT_NE(device, nullptr);
    const audio::AudioClip tenth("tenth", std::vector<std::int16_t>(4410, 1000));
    const int once = device->Play(tenth, false);
    const int loop = device->Play(tenth, true);
    ASSERT_NE(once, 0);
    ASSERT_NE(loop, 0);
    EXPECT_TRUE(device->IsPlaying(once));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device->IsPlaying(once) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(device->IsPlaying(once)) << "the device never took the clip's samples";
    EXPECT_TRUE(device->IsPlaying(loop));
    device->Stop(loop);
    EXPECT_FALSE(device->IsPlaying(loop));
}
