/*
 * Runs three small components in a scene with a fake clock: one that plays named sound clips, one
 * that turns its object and one that sizes a label to its parent. Sound tests count the audio
 * sources on the object to see when one is reused. Game time passes only through the scene's
 * frames, so clip lengths and angles can be worked out in advance.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "components/CRotate.h"
#include "components/LetterFitter.h"
#include "components/Sounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/RectTransform.h"
#include "platform/system/Log.h"
#include "platform/ui/Text.h"
#include "support/ComponentScene.h"

namespace {

struct SoundsTest : ::testing::Test, ComponentScene {
    Sounds* sounds = nullptr;

    SoundsTest() {
        sounds = &engine.CreateObject("sounds")->AddComponent<Sounds>();
        // "Click" appears twice with different lengths, so a clip's length tells which of the two
        // entries was chosen.
        sounds->effectList = {Clip("Click", 0.1f), Clip("Letter", 0.1f), Clip("Click", 0.3f)};
    }
    static audio::AudioClip Clip(const char* name, float seconds) {
        // The number of samples is seconds times the sample rate, which makes 0.3f a clip of 0.3
        // s.
        return audio::AudioClip(
            name, std::vector<std::int16_t>(
                      static_cast<std::size_t>(seconds * audio::AudioClip::SampleRate), 1));
    }
    std::size_t SourceCount() const {
        return sounds->gameObject().GetComponents<audio::AudioSource>().size();
    }
};

TEST_F(SoundsTest, SilentWhenSwitchedOffOrUnknown) {
    EXPECT_EQ(Sounds::Instance(), sounds);
    settings().SetInt("EFFECT", 0);
    sounds->PlayEffect("Click");
    sounds->PlayEffect("Click");
    EXPECT_EQ(SourceCount(), 0u);
    settings().SetInt("EFFECT", 1);
    sounds->PlayEffect("Nothing");
    EXPECT_EQ(SourceCount(), 0u);
}

TEST_F(SoundsTest, SourcesArePooledAsFarAsEffectsOverlap) {
    // Nothing has written EFFECT to the fresh store here, so this also shows that effects are on
    // by default.
    sounds->PlayEffect("Click");
    sounds->PlayEffect("Letter");
    ASSERT_EQ(sounds->effects().size(), 2u);
    EXPECT_EQ(SourceCount(), 2u);
    audio::AudioSource* click = sounds->effects()[0];
    audio::AudioSource* letter = sounds->effects()[1];
    EXPECT_FLOAT_EQ(click->clip().length(), 0.3f);  // the last clip of that name
    EXPECT_FALSE(click->loop());
    EXPECT_TRUE(click->isPlaying());
    EXPECT_TRUE(letter->isPlaying());

    // 0.15 s lies between the lengths 0.1 and 0.3, so exactly one of the two sources is free.
    RunSeconds(0.15);  // the letter is over, the click still plays
    sounds->PlayEffect("Letter");
    EXPECT_EQ(SourceCount(), 2u);
    EXPECT_TRUE(letter->isPlaying());

    RunSeconds(0.5);  // both idle: the last one in the list is taken
    sounds->PlayEffect("Click");
    EXPECT_EQ(SourceCount(), 2u);
    EXPECT_FLOAT_EQ(letter->clip().length(), 0.3f);
    EXPECT_FALSE(click->isPlaying());
}

struct SmallComponentsTest : ::testing::Test, ComponentScene {};

TEST_F(SmallComponentsTest, CRotateTurnsBySpeedTimesFrameTime) {
    SceneObject& spinner = *engine.CreateObject("spinner");
    spinner.AddComponent<CRotate>().speed = -90;
    // 30 frames of 1/30 s at -90 degrees per second add up to -90, which is read back as 270.
    RunSeconds(1);
    ASSERT_EQ(engine.time().frameCount, 30u);
    EXPECT_NEAR(spinner.transform().localEulerZ(), 270, 0.01);
}

TEST_F(SmallComponentsTest, LetterFitterFollowsItsParentsWidth) {
    SceneObject& parent = *engine.CreateObject("cell", nullptr, true);
    parent.rectTransform()->SetSizeDelta({101, 50});
    SceneObject& letter = *engine.CreateObject("letter", &parent.transform(), true);
    auto& label = letter.AddComponent<ui::Text>();
    auto& fitter = letter.AddComponent<LetterFitter>();
    EXPECT_EQ(fitter.fSize, -1);
    Frame();
    // The size is three quarters of the parent's width: 101 gives 75.75, and 60 further down gives
    // 45.
    EXPECT_EQ(label.fontSize(), 75);  // 75.75 truncated
    label.SetFontSize(10);            // left alone while the width stays
    Frame();
    EXPECT_EQ(label.fontSize(), 10);
    parent.rectTransform()->SetSizeDelta({60, 50});
    Frame();
    EXPECT_EQ(label.fontSize(), 45);

    Log::Capture log;
    engine.CreateObject("orphan", nullptr, true)->AddComponent<LetterFitter>();
    // The error is logged while the component is being added, before any frame has run.
    EXPECT_EQ(log.Count(Log::Level::Error, "LetterFitter"), 1);
    Frame();  // and it does no harm afterwards
}

}  // namespace
