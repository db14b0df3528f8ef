/*
 * Checks the path from a category number to a coloured, moving figure: MascotRig reads the
 * category's own file, or takes text directly, and returns skeleton data that a Skeleton component
 * then draws. Files that are absent or cannot be used lead to one logged error and a built-in
 * look, so the tests watch both the log and the colours. The resource root is shared by the whole
 * process, and SetUp therefore resets it before each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "SceneRunner.h"
#include "WidgetScene.h"
#include "platform/core/Resources.h"
#include "platform/system/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/MascotRig.h"
#include "platform/ui/Skeleton.h"
#include "support/TempFolder.h"

namespace {

// The colour a bone wears in an animation: the animation's, else the bone's own.
Color ColorOf(const ui::SkeletonData& data, const std::string& animation, const std::string& bone) {
    const ui::SkeletonData::Animation* a = data.FindAnimation(animation);
    if (a == nullptr) {
        // ADD_FAILURE marks the test as failed but does not leave the function, which has to
        // return some colour.
        ADD_FAILURE() << "no animation " << animation;
        return Color::White();
    }
    const int index = data.BoneIndex(bone);
    for (const auto& [b, c] : a->colors) {
        if (b == index) {
            return c;
        }
    }
    // at() throws for an index outside the list instead of reading past its end; a negative index
    // becomes a huge one in the cast and throws too.
    return data.bones.at(static_cast<std::size_t>(index)).color;
}

bool Close(Color a, Color b, float tolerance) {
    // Alpha is not compared. The 0.002 used for parsed colours is less than one step of an 8-bit
    // channel (1/255 is about 0.0039), so those must match to the step.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A smaller mascot file in the shipped format, with two looks.
std::string TwoLooks(const std::string& lookTwoBody = "#3B4A8C",
                     const std::string& extraBone = "") {
    const std::string keys = R"([{"t": 0, "x": 0, "y": 0, "rotate": 0, "scaleX": 1, "scaleY": 1},)"
                             R"( {"t": 1, "x": 0, "y": 6, "rotate": 4, "scaleX": 1, "scaleY": 1}])";
    std::string animations;
    for (int id : {1, 2}) {
        for (const char* kind : {"_Start", "_Idle"}) {
            animations +=
                std::string(animations.empty() ? "" : ",") + R"({"name": "Character_)" +
                std::to_string(id) + kind + R"(", "look": )" + std::to_string(id) +
                R"(, "loop": false, "duration": 1.5, "timelines": [{"bone": "root", "keys": )" +
                keys + R"(}, {"bone": "head", "keys": )" + keys + "}]}";
        }
    }
    // lookTwoBody lands between quotes, so a word such as blue still gives valid JSON with a wrong
    // colour. extraBone is pasted right after the last bone and must bring its own leading comma.
    return R"({"format": "tilecross-skeleton-1", "bones": [{"name": "root"}, {"name": "body"},)"
           R"( {"name": "head"}, {"name": "crest"}, {"name": "armL"}, {"name": "armR"})" +
           extraBone +
           R"(], "looks": [{"id": 1, "body": "#C98B4F", "belly": "#F1D7B0", "crest": {"shape": "seed",)"
           R"( "count": 1, "color": "#7A4A21"}}, {"id": 2, "body": ")" +
           lookTwoBody +
           R"(", "belly": "#D2D8F0", "crest": {"shape": "star", "count": 2, "color": "#FFD54F"}}],)"
           R"( "animations": [)" +
           animations + "]}";
}

struct MascotTest : ::testing::Test {
    void SetUp() override { Resources::ResetRoot(); }
};

TEST_F(MascotTest, ShippedFilesGiveEveryCategoryItsOwnLookAndMotion) {
    Log::Capture log;
    for (int id = 1; id <= 80; ++id) {
        const auto data = ui::MascotRig::ForCategory(id);
        for (const char* kind : {"_Start", "_Idle"}) {
            const auto* a = data->FindAnimation("Character_" + std::to_string(id) + kind);
            ASSERT_NE(a, nullptr) << id << kind;
            EXPECT_FALSE(a->timelines.empty()) << id << kind;
        }
        // A category's data holds its own mascot and no other's.
        EXPECT_EQ(data->animations.size(), 2u) << id;
        EXPECT_EQ(ui::MascotRig::ForCategory(id), data) << "parsed once";
    }
    // A fallback to the built-in look would log an error, so a silent log shows that the 80 looks
    // came from their files.
    EXPECT_EQ(log.Count(Log::Level::Warning), 0);
    EXPECT_EQ(log.Count(Log::Level::Error), 0);
    // Category 7 (Blossom): a pink body, a light belly and one yellow flower.
    const auto data = ui::MascotRig::ForCategory(7);
    EXPECT_TRUE(
        Close(ColorOf(*data, "Character_7_Idle", "body_art"), Color::Hex(0xF08BB0), 0.002f));
    EXPECT_TRUE(Close(ColorOf(*data, "Character_7_Idle", "armL"), Color::Hex(0xF08BB0), 0.002f));
    EXPECT_TRUE(Close(ColorOf(*data, "Character_7_Start", "belly"), Color::Hex(0xFCE1EB), 0.002f));
    EXPECT_TRUE(Close(ColorOf(*data, "Character_7_Idle", "crest_flower_1_0"), Color::Hex(0xFFD23F),
                      0.002f));
    EXPECT_EQ(ui::MascotRig::ForCategory(80)->FindAnimation("Character_80_Start")->duration, 1.2f);
}

// Showing a category reads its own small file and nothing else: a content folder that holds
// only category 2's mascot shows it, and category 3 alone wears the built-in look.
TEST_F(MascotTest, ReadsOnlyTheFileOfTheCategoryShown) {
    TempFolder tmp;
    std::filesystem::create_directories(tmp / "config/characters");
    {
        // The inner block closes the stream, so the text is written out before ForCategory opens
        // the file.
        std::ofstream out(tmp / "config/characters/2.json");
        out << TwoLooks("#3B4A8C");
    }
    Resources::SetRoot(tmp.path());
    Log::Capture log;
    // This holds only if data parsed earlier for category 2 under another root is not handed out
    // again.
    const auto two = ui::MascotRig::ForCategory(2);
    EXPECT_EQ(log.Count(Log::Level::Error), 0);
    EXPECT_TRUE(Close(ColorOf(*two, "Character_2_Idle", "body_art"), Color::Hex(0x3B4A8C), 0.002f));
    const auto three = ui::MascotRig::ForCategory(3);
    EXPECT_EQ(log.Count(Log::Level::Error, "config/characters/3.json is missing"), 1);
    EXPECT_EQ(ColorOf(*three, "Character_3_Idle", "body_art"), ui::MascotRig::BodyColor(3));
    // Shown again, the missing file is not told again.
    ui::MascotRig::ForCategory(3);
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
    // Done before tmp goes out of scope, so the root does not keep naming this test's folder.
    Resources::ResetRoot();
}

TEST_F(MascotTest, MissingOrBrokenFileGivesOneErrorAndTheBuiltInLook) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        int id;
        const char* said;
    };
    std::string noIdle = TwoLooks();
    // 16 is the length of Character_2_Idle. The first match is the animation's name, so the text
    // stays valid JSON while look 2 is left with just its start animation.
    noIdle.replace(noIdle.find("Character_2_Idle"), 16, "Character_2_Nap");
    // The cases fail for different reasons: no text, a parse error, a wrong top-level type, then a
    // bad colour, bone or animation name. The last text is sound in itself but has looks 1 and 2
    // only, and look 5 is asked for.
    for (const Case& c : {
             Case{"missing", std::nullopt, 2, "is missing"},
             Case{"not JSON", std::string("{\"looks\": ["), 2, "cannot be used"},
             Case{"not an object", std::string("[1, 2]"), 2, "not a JSON object"},
             Case{"bad colour", TwoLooks("blue"), 2, "look 2: \"body\" is not a colour"},
             Case{"unknown bone", TwoLooks("#3B4A8C", R"(, {"name": "tail"})"), 2,
                  "no bone \"tail\""},
             Case{"no idle", noIdle, 2, "look 2 has no animation Character_2_Idle"},
             Case{"another category's file", TwoLooks(), 5, "it has no look of category 5"},
         }) {
        Log::Capture log;
        const auto data = ui::MascotRig::FromText(c.text, "test.json", c.id);
        // One error in total, one with the reason and one with the words built-in look: the three
        // counts of 1 together mean that a single message carries both.
        EXPECT_EQ(log.Count(Log::Level::Error), 1) << c.name;
        EXPECT_EQ(log.Count(Log::Level::Error, c.said), 1) << c.name;
        EXPECT_EQ(log.Count(Log::Level::Error, "built-in look"), 1) << c.name;
        ASSERT_NE(data, nullptr);
        // None of the texts names a bone leaf, so the lookup has to succeed on the built-in
        // skeleton.
        EXPECT_NO_THROW(data->BoneIndex("leaf")) << c.name;
        const std::string idle = "Character_" + std::to_string(c.id) + "_Idle";
        EXPECT_EQ(ColorOf(*data, idle, "body_art"), ui::MascotRig::BodyColor(c.id)) << c.name;
    }
}

// The mascots of three categories side by side in the middle of their idle loop.
TEST_F(MascotTest, RendersEachLookInItsColours) {
    TempFolder tmp;
    SceneRunner runner;
    SceneObject& root = *runner.engine.CreateObject("Canvas", nullptr, true).get();
    root.AddComponent<ui::Canvas>();
    SceneObject& bg = MakeRect(runner.engine, "Background", root, 0, 0, 1080, 1920);
    bg.AddComponent<ui::Image>().SetColor(Color::Hex(0xfff6e9));
    const int ids[] = {1, 7, 46};
    // Each figure is 340 wide at a step of 350: they start at 20, 370 and 720, and the last ends
    // at 1060, inside the 1080 of the canvas.
    for (int i = 0; i < 3; ++i) {
        SceneObject& mascot =
            MakeRect(runner.engine, "Mascot", root, 20 + i * 350.0f, 700, 340, 520);
        auto& skeleton = mascot.AddComponent<ui::Skeleton>();
        skeleton.SetSkeletonData(ui::MascotRig::ForCategory(ids[i]));
        skeleton.SetAnimation(0, "Character_" + std::to_string(ids[i]) + "_Idle", true);
    }
    runner.Frame(20);
    const std::filesystem::path file = tmp / "mascots.png";
    ASSERT_TRUE(runner.display.SavePng(file));
    if (const char* keep = std::getenv("TILECROSS_KEEP_SCREENSHOTS")) {
        std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const render::Bitmap shot = runner.display.Capture();
    // The checked points are in design pixels. A capture 540 wide gives a factor of 0.5, so the
    // first point, 85, 900, is read at pixel 42, 450.
    const float s = shot.width() / 1080.0f;
    const Color bodies[] = {Color::Hex(0xC98B4F), Color::Hex(0xF08BB0), Color::Hex(0x3B4A8C)};
    for (int i = 0; i < 3; ++i) {
        // Beside the eyes, left of the face: plain body.
        const float x = 20 + i * 350.0f + 170 - 105;
        const float y = 700 + 260 + 150 - 210;
        const Color seen = shot.GetPixel(static_cast<int>(x * s), static_cast<int>(y * s));
        // The tolerance of 0.1, about 25 steps of 255, is far wider than for parsed colours
        // because this colour has been drawn and read back.
        EXPECT_TRUE(Close(seen, bodies[i], 0.1f))
            << "category " << ids[i] << ": " << seen.r << " " << seen.g << " " << seen.b;
    }
}

}  // namespace
