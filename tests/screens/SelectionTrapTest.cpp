#include <gtest/gtest.h>

#include "support/SceneHarness.h"

namespace {

// Two English boards with the same letters:   L A C     0 1 2
//                                             D B E     3 4 5
//                                             Y O B     6 7 8
// B-O-Y runs along the bottom row from the B that is not next to A. On the first board LA
// begins the answer LAB; on the second (BOY, DAB) it begins nothing.
SceneHarness::Options TrapLevels() {
    return SceneHarness::With([](SceneHarness::Options& o) {
        o.lang = "en";
        o.assets = {{"Levels/en/1/0.txt", "Animals,4"},
                    {"Levels/en/1/3.txt", "Trap L,A,C,D,B,E,Y,O,B BOY,LAB 3 0;2;1,6;1;2"},
                    {"Levels/en/1/4.txt", "Trap_Two L,A,C,D,B,E,Y,O,B BOY,DAB 3 0;2;1,6;1;2"}};
    });
}

bool BoyFound(const SceneHarness& h) {
    return h.session().ActiveBoardState()->foundWords.at(0);
}

}  // namespace

// A player drags L-A, lets go, then traces B-O-Y from the far B: BOY is found whether LA
// stood (it begins LAB) or went at the release (it begins nothing).
TEST(SelectionTrapTest, TracingAWordAfterANonWordFindsIt) {
    struct Case {
        int level;
        bool laStands;
    };
    for (const Case c : {Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.level);
        SceneHarness h(TrapLevels());
        h.Run("wait 0.1\nstart 1 " + std::to_string(c.level) + "\nwait 3\ndrag-tiles 0 1");
        EXPECT_EQ(h.scene->letterBoard->selectedWord(), c.laStands ? u"LA" : u"");
        EXPECT_EQ(h.sounds->Count("Wrong"), c.laStands ? 0 : 1);
        h.Run("drag-tiles 8 7 6\nwait 0.5");
        EXPECT_TRUE(BoyFound(h));
        EXPECT_EQ(h.sounds->Count("Correct"), 1);
        EXPECT_TRUE(h.scene->letterBoard->selectedWord().empty());
    }
}
