#include <gtest/gtest.h>

#include "PopupScene.h"
#include "components/Music.h"
#include "components/Sounds.h"
#include "platform/audio/AudioSource.h"

namespace {

using Ids = std::vector<std::string>;

// Whether the "Off" picture of the switch `option` of the open settings popup shows.
bool RedShown(PopupScene& s, const std::string& option) {
    SceneObject* red = s.Top().Find(option + "/Off");
    return red != nullptr && red->activeSelf();
}

}  // namespace

TEST(SettingsPopupTest, SwitchesStoreZeroAndOne) {
    PopupScene s;
    SceneHarness& h = s.h;
    Settings& settings = h.engine.settings();
    h.Run("wait 0.1\nclick Settings");
    ASSERT_EQ(s.OpenPopups(), Ids{"Settings"});
    // Never stored: on.
    EXPECT_FALSE(settings.HasKey("EFFECT"));
    EXPECT_FALSE(RedShown(s, "EFFECT"));
    EXPECT_FALSE(RedShown(s, "NOTIFICATION"));

    struct Step {
        const char* option;
        int stored;
        int registrations;
        int unregistrations;
    };
    const int clicks = h.sounds->Count("Click");
    for (const Step& step :
         {Step{"EFFECT", 0, 0, 0}, Step{"EFFECT", 1, 0, 0}, Step{"NOTIFICATION", 0, 0, 1},
          Step{"NOTIFICATION", 1, 1, 1}, Step{"NOTIFICATION", 0, 1, 2}, Step{"EFFECT", 0, 1, 2}}) {
        SCOPED_TRACE(std::string(step.option) + " -> " + std::to_string(step.stored));
        h.Run(std::string("click ") + step.option);
        EXPECT_EQ(settings.GetInt(step.option, -1), step.stored);
        EXPECT_EQ(RedShown(s, step.option), step.stored == 0);
        EXPECT_EQ(s.analytics->pushRegistrations, step.registrations);
        EXPECT_EQ(s.analytics->pushUnregistrations, step.unregistrations);
    }
    // The switches make no sound and leave the popup open.
    EXPECT_EQ(h.sounds->Count("Click"), clicks);
    EXPECT_EQ(s.OpenPopups(), Ids{"Settings"});

    // Opened again, the switches show what is stored.
    h.Run("click close\nwait 0.5\nclick Settings");
    EXPECT_TRUE(RedShown(s, "EFFECT"));
    EXPECT_TRUE(RedShown(s, "NOTIFICATION"));
    settings.SetInt("EFFECT", 1);
    h.Run("click close\nwait 0.5\nclick Settings");
    EXPECT_FALSE(RedShown(s, "EFFECT"));

    // Without an analytics service the switch still works.
    h.session().analytics = nullptr;
    h.Run("click NOTIFICATION");
    EXPECT_EQ(settings.GetInt("NOTIFICATION", -1), 1);
    EXPECT_FALSE(RedShown(s, "NOTIFICATION"));
    EXPECT_EQ(s.analytics->pushRegistrations, 1);
}

// A stored value that no switch wrote still flips to 0 or 1.
TEST(SettingsPopupTest, SwitchFlipsAnyStoredNumber) {
    PopupScene s;
    Settings& settings = s.h.engine.settings();
    for (const auto& [stored, next] : std::vector<std::pair<int, int>>{
             {2, 1}, {7, 0}, {-1, 0}, {-4, 1}, {2147483647, 0}, {-2147483647 - 1, 1}}) {
        SCOPED_TRACE(stored);
        settings.SetInt("EFFECT", stored);
        s.h.Run("wait 0.1\nclick Settings\nclick EFFECT");
        EXPECT_EQ(settings.GetInt("EFFECT", -1), next);
        EXPECT_EQ(RedShown(s, "EFFECT"), next == 0);
        s.h.Run("click close\nwait 0.5");
    }
}

TEST(SettingsPopupTest, EffectsStaySilentWhileSwitchedOff) {
    PopupScene s;
    SceneHarness& h = s.h;
    // The scene's own sound player, not the harness's recorder.
    ASSERT_NE(Sounds::Instance(), nullptr);
    h.session().sounds = *Sounds::Instance();
    auto playing = [] {
        int n = 0;
        for (const audio::AudioSource* source : Sounds::Instance()->effects()) {
            n += source->isPlaying() ? 1 : 0;
        }
        return n;
    };
    h.Run("wait 0.1\nclick Settings\nwait 2");
    ASSERT_GT(Sounds::Instance()->effects().size(), 0u);  // the Settings button clicked
    ASSERT_EQ(playing(), 0);

    h.Run("click EFFECT\nclick share");
    EXPECT_EQ(h.engine.settings().GetInt("EFFECT", -1), 0);
    EXPECT_EQ(playing(), 0);
    h.Run("click close\nwait 0.2\nclick Category\nwait 1\nclick Back\nwait 1\nclick Settings");
    EXPECT_EQ(playing(), 0);

    h.Run("wait 1\nclick EFFECT\nclick share");
    EXPECT_EQ(h.engine.settings().GetInt("EFFECT", -1), 1);
    EXPECT_GE(playing(), 1);
}

TEST(SettingsPopupTest, ChangeOpensTheLanguageScreen) {
    PopupScene s;
    SceneHarness& h = s.h;
    h.Run("wait 0.1\nclick Settings\nclick change\nwait 1");
    EXPECT_TRUE(s.OpenPopups().empty());
    EXPECT_EQ(h.State()["screen"].Value(), "language");
    EXPECT_FALSE(h.session().popupBackground->activeSelf());

    // The captions follow the language chosen there.
    h.Run("click en\nwait 0.5\nclick Confirm\nwait 1\nclick Settings");
    EXPECT_EQ(h.State()["screen"].Value(), "main");
    EXPECT_EQ(s.OpenPopups(), Ids{"Settings"});
    EXPECT_EQ(s.TextOf("Title/Text"), "Settings");
    EXPECT_EQ(s.TextOf("change/Caption"), "English");
}

// The music plays from the start on the silent output as it would on a sound card, the
// switch stops and starts it at once and keeps the choice for the next start.
TEST(SettingsPopupTest, MusicSwitchStopsAndStartsTheMusicAndIsKept) {
    const TempFolder data;
    const std::filesystem::path& dir = data.path();
    WriteText(GameManager::SaveDataPath(dir, "tr"), SceneHarness::FreshSave());
    {
        SceneHarness h(SceneHarness::Options{}, &dir);
        h.Run("wait 0.1");
        Music* music = Music::Instance();
        ASSERT_NE(music, nullptr);
        EXPECT_FALSE(music->clip.empty());
        EXPECT_TRUE(music->playing());
        EXPECT_FALSE(h.engine.settings().HasKey("MUSIC"));
        h.Run("click Settings\nclick MUSIC");
        EXPECT_EQ(h.engine.settings().GetInt("MUSIC", -1), 0);
        EXPECT_FALSE(music->playing());
        // Effects go on without the music.
        EXPECT_EQ(h.engine.settings().GetInt("EFFECT", 1), 1);
        h.Run("click MUSIC");
        EXPECT_EQ(h.engine.settings().GetInt("MUSIC", -1), 1);
        EXPECT_TRUE(music->playing());
        h.Run("click MUSIC\nclick close\nwait 30");
        EXPECT_FALSE(music->playing());
    }
    SceneHarness h(SceneHarness::Options{}, &dir);
    h.Run("wait 0.5");
    ASSERT_NE(Music::Instance(), nullptr);
    EXPECT_FALSE(Music::Instance()->playing()) << "switched off at the last start";
}
