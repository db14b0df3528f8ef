#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PopupScene.h"
#include "platform/core/RectTransform.h"
#include "platform/render/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "support/WindowTest.h"

namespace {

enum class Paint { Green, Orange, Blue, Red };

bool Is(Paint paint, Color p) {
    switch (paint) {
        case Paint::Green:
            return p.g > p.r + 0.15f && p.g > p.b + 0.15f;
        case Paint::Orange:
            return p.r > 0.85f && p.g > 0.45f && p.g < 0.8f && p.b < 0.35f;
        case Paint::Blue:
            return p.b > p.r + 0.25f;
        case Paint::Red:
            return p.r > p.g + 0.3f && p.r > p.b + 0.3f;
    }
    return false;
}

struct Shot {
    const char* lang;
    const char* id;
    const char* open;
    const char* title;
    // Each named object of the popup with the paint at its middle, left of its caption.
    std::vector<std::pair<std::string, Paint>> paints;
    // The names of the objects whose caption shows white letters.
    std::vector<std::string> captions;
};

std::vector<Shot> Shots() {
    const std::vector<std::pair<std::string, Paint>> pause = {
        {"continue", Paint::Green}, {"reset", Paint::Orange}, {"exit", Paint::Blue},
        {"share", Paint::Orange},   {"help", Paint::Green},   {"close", Paint::Red}};
    // The notification switch was turned off before: its red "Off" picture shows.
    const std::vector<std::pair<std::string, Paint>> settings = {
        {"EFFECT", Paint::Green}, {"NOTIFICATION", Paint::Red}, {"change", Paint::Blue},
        {"share", Paint::Orange}, {"help", Paint::Green},       {"close", Paint::Red}};
    const std::vector<std::string> pauseCaptions = {"continue", "reset", "exit", "share", "help"};
    const std::vector<std::string> settingsCaptions = {"change", "share", "help"};
    const char* openPause = "start 1 2\nwait 3\nclick Pause";
    const char* openPauseEn = "start 1 1\nwait 3\nclick Pause";
    const char* openSettings = "click Settings\nclick NOTIFICATION";
    return {{"tr", "pause", openPause, "Duraklatıldı", pause, pauseCaptions},
            {"en", "pause", openPauseEn, "Paused", pause, pauseCaptions},
            {"tr", "settings", openSettings, "Ayarlar", settings, settingsCaptions},
            {"en", "settings", openSettings, "Settings", settings, settingsCaptions}};
}

// Opens each popup in each language and checks what the picture shows: the card in the
// middle of a dimmed screen, its title in ink, each button in its paint with its caption.
void ExpectPopupPictures(bool window, const std::filesystem::path& keep) {
    for (const Shot& c : Shots()) {
        SCOPED_TRACE(std::string(c.id) + " " + c.lang);
        PopupScene s(c.lang, window);
        SceneHarness& h = s.h;
        if (window) {
            TILECROSS_NEED_WINDOW(h.display);
        }
        h.Run(std::string("wait 0.1\n") + c.open + "\nwait 1");
        ASSERT_FALSE(h.session().activePopups().empty());
        SceneObject& popup = s.Top();
        ASSERT_EQ(s.TextOf("Title/Text"), c.title);

        const render::Bitmap shot = h.display.Capture();
        ASSERT_EQ(shot.width(), 540);
        ASSERT_EQ(shot.height(), 960);
        if (!keep.empty()) {
            std::filesystem::create_directories(keep);
            shot.WritePng(keep / (std::string(c.id) + "_" + c.lang + ".png"));
        }
        const float scale = h.scene->canvas->scaleFactor();
        // A pixel `dx`, `dy` design units right of and below the centre of `object`.
        auto at = [&](const SceneObject& object, float dx, float dy) {
            const Vector3 world = object.transform().position();
            return shot.GetPixel(static_cast<int>(world.x + dx * scale),
                                 shot.height() - 1 - static_cast<int>(world.y - dy * scale));
        };
        auto count = [&](const SceneObject& object, auto test) {
            const Vector2 size = object.rectTransform()->rect().size();
            int n = 0;
            for (float dy = -size.y / 2; dy < size.y / 2; dy += 2) {
                for (float dx = -size.x / 2; dx < size.x / 2; dx += 2) {
                    n += test(at(object, dx, dy)) ? 1 : 0;
                }
            }
            return n;
        };

        // The card, cream between its rows; the screen around it dimmed.
        const Color card = at(popup, -340, 270);
        EXPECT_GT(card.r, 0.95f);
        EXPECT_GT(card.g, 0.93f);
        EXPECT_GT(card.b, 0.85f);
        for (const auto& [dx, dy] : std::vector<std::pair<float, float>>{{0, 740}, {0, -760}}) {
            const Color dim = at(popup, dx, dy);
            EXPECT_LT(std::max({dim.r, dim.g, dim.b}), 0.5f) << dx << "," << dy;
        }
        const SceneObject& title = *popup.Find("Title");
        EXPECT_GT(count(title, [](Color p) { return p.r < 0.45f && p.g < 0.35f && p.b < 0.3f; }),
                  100)
            << "the title in ink";
        for (const auto& [name, paint] : c.paints) {
            const SceneObject* button = popup.Find(name);
            ASSERT_NE(button, nullptr) << name;
            const float w = button->rectTransform()->rect().width;
            // Left of a caption or of the cross; on a switch, its middle, between the mark
            // and the knob.
            const bool onOff = name == "EFFECT" || name == "NOTIFICATION";
            const float dx = onOff ? 0.0f : (name == "close" ? -0.38f : -0.43f) * w;
            EXPECT_TRUE(Is(paint, at(*button, dx, 0))) << name;
        }
        for (const std::string& name : c.captions) {
            const SceneObject* caption = popup.Find(name + "/Caption");
            ASSERT_NE(caption, nullptr) << name;
            EXPECT_GT(
                count(*caption, [](Color p) { return p.r > 0.95f && p.g > 0.95f && p.b > 0.95f; }),
                20)
                << name << " caption";
        }
    }
}

}  // namespace

TEST(PopupPicturesTest, HeadlessPauseAndSettings) {
    const char* keep = std::getenv("TILECROSS_KEEP_SCREENSHOTS");
    ExpectPopupPictures(false, keep != nullptr ? std::filesystem::path(keep) : "");
}

// Runs in a real window; CI runs it under Xvfb with TILECROSS_REQUIRE_WINDOW=1, elsewhere it
// is skipped when no window can be opened. The pictures are kept under the build folder.
TEST(PopupPicturesTest, WindowPauseAndSettings) {
    TILECROSS_NEED_DISPLAY();
    ExpectPopupPictures(true, ScreenshotDir());
}
