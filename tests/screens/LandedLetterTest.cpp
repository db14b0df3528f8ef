/*
 * Solves a dense level's first and last words by dragging over the letter board, then measures the
 * letters that landed in the word grid against the grid's cells. Sizes are compared in pixels, so
 * font size, label scale and canvas scale all take part. Each level runs in a harness of its own,
 * and its text has to be written before the script starts the level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/ScriptCommands.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "support/Numbered.h"
#include "support/SceneHarness.h"

namespace {

// Drags `word` along a path of its letters.
void DragWord(SceneHarness& h, const std::u16string& word) {
    const auto path = ScriptCommands::FindPath(*h.session().ActiveBoardState(), word);
    // A fatal assertion leaves only this helper, which keeps the empty path from being
    // dereferenced below.
    ASSERT_TRUE(path.has_value()) << Utf::ToUtf8(word);
    std::string line = "drag-tiles";
    for (int tile : *path) {
        line += Numbered(" ", tile);
    }
    h.Run(line + "\nwait 0.5");
}

// The drawn size of a label's letter, in pixels: its width and its font's height.
struct Glyph {
    float width;
    float height;
};
Glyph DrawnGlyph(const ui::Text& label) {
    // The lossy scale includes the parents' scales; a mirrored axis would make it negative, hence
    // the absolute values.
    const Vector3 scale = label.rectTransform().lossyScale();
    return {label.preferredWidth() * std::abs(scale.x),
            static_cast<float>(label.fontSize()) * std::abs(scale.y)};
}

}  // namespace

TEST(LandedLetterTest, LandedLettersScaleWithTheirCells) {
    struct Case {
        const char* name;
        const char* level;
    };
    // Levels of the game's own: small cells, as their crosswords are wide.
    const Case cases[] = {
        {"4 x 4",
         "Koru_1 R,S,I,N,O,R,Y,I,P,A,F,Ç,İ,G,Z,İ SINIF,RAPOR,SIRA,ÇİZGİ,ZAYIF 7 "
         "4;1;1,6;2;1,10;3;2,14;4;1,28;5;2"},
        {"5 x 5",
         "Yıldız_25 A,Ş,E,K,D,E,T,O,N,U,Ç,R,D,M,R,O,P,T,E,U,R,A,M,C,A "
         "ÇORAP,DURUM,AMCA,METRE,KONU,ATOM,MODERN,NEŞE 9 "
         "1;1;1,3;2;1,5;3;2,6;4;1,9;5;2,23;6;2,39;7;2,44;8;1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneHarness h;
        // File names count from one and level indices from zero, so 5.txt is what "start 1 4"
        // plays.
        WriteText(Resources::Root() / "Levels/tr/1/5.txt", c.level);
        h.Run("wait 0.1\nstart 1 4\nwait 3");
        const auto& words = h.session().ActiveBoardState()->words;
        DragWord(h, words.at(0));
        DragWord(h, words.at(words.size() - 1));
        h.Run("wait 0.5");

        const WordGrid& grid = *h.scene->wordGrid;
        const float scale = h.scene->canvas->scaleFactor();
        const float cell = grid.tileSize() * scale;
        const LetterBoard& board = *h.scene->letterBoard;
        const Glyph onTile = DrawnGlyph(*board.letterTiles().at(0)->LetterText());
        const float tileShare = onTile.height / (board.currentTileSize() * scale);
        // Keeps the loop below from passing on an empty grid.
        ASSERT_GE(grid.letterTilesCopy().size(), 6u);
        for (const Ref<SceneObject>& copy : grid.letterTilesCopy()) {
            const ui::Text& label = *copy->GetComponent<LetterTile>()->LetterText();
            const Glyph landed = DrawnGlyph(label);
            EXPECT_LE(landed.width, cell) << label.text() << " runs into its neighbours";
            EXPECT_LE(landed.height, cell) << label.text();
            // As large in its cell as on the letter board's tile.
            EXPECT_NEAR(landed.height / cell, tileShare, 0.05f) << label.text();
        }
    }
}
