/*
 * Writes a window's position and size to a file and reads them back, then checks that a missing or
 * unusable file gives no place at all.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/system/WindowPlace.h"
#include "support/TempFolder.h"

TEST(WindowPlaceTest, KeepsThePlaceAndRefusesFilesItCannotUse) {
    const TempFolder folder;
    const auto file = folder / WindowPlace::FileName;
    EXPECT_FALSE(WindowPlace::Read(file)) << "no file yet";

    // A negative x is valid, unlike the sizes refused below.
    const WindowPlace place{-20, 35, 612, 1001};
    ASSERT_TRUE(place.Write(file));
    const std::optional<WindowPlace> back = WindowPlace::Read(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, -20);
    EXPECT_EQ(back->y, 35);
    EXPECT_EQ(back->width, 612);
    EXPECT_EQ(back->height, 1001);

    for (const char* text : {"", "not json", "[1,2,3,4]", "{\"x\":0,\"y\":0,\"width\":540}",
                             "{\"x\":0,\"y\":0,\"width\":50,\"height\":960}",
                             "{\"x\":0,\"y\":0,\"width\":540,\"height\":99999}",
                             "{\"x\":\"left\",\"y\":0,\"width\":540,\"height\":960}",
                             "{\"x\":1e300,\"y\":0,\"width\":540,\"height\":960}"}) {
        // Each text fails for its own reason, such as a missing height, a width of 50, a height of
        // 99999 or an x beyond int; the trace names the one that got through.
        SCOPED_TRACE(text);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        EXPECT_FALSE(WindowPlace::Read(file));
    }
}
