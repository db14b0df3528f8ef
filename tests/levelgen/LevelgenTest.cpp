// Tests of the level generator and validator (tools/levelgen).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "Alphabet.h"
#include "BlockedWords.h"
#include "Categories.h"
#include "Crossword.h"
#include "Generator.h"
#include "Level.h"
#include "Rng.h"
#include "TileGrid.h"
#include "Validator.h"
#include "data/Utilities.h"

using namespace levelgen;

namespace {

// A small set of assets in memory: one Turkish category with the two tutorial levels and
// a 3 x 3 level, descriptions for every word, and the mascot file.
struct Assets {
    std::map<std::string, std::string> files{
        {"Levels/tr/1/0", "Tohum,3"},
        {"Levels/tr/1/1", "Tohum_1 B,L,A,D BAL,DAL 3 3;1;2,1;2;1"},
        {"Levels/tr/1/2", "Tohum_2 Ü,E,G,L GÜL,EL 3 3;1;2,2;2;1"},
        // ŞEKER across the top, EKMEK down from its E, KEK across from the last K of EKMEK.
        {"Levels/tr/1/3", "Tohum_3 Ş,E,K,M,R,E,K,E,K ŞEKER,EKMEK,KEK 5 0;1;2,1;2;1,21;3;2"},
        {"Dictionary/tr",
         "BAL\tArıların yaptığı tatlı yiyecek.\nDAL\tAğacın kolu.\nGÜL\tGüzel kokulu "
         "çiçek.\nEL\tKolun ucu.\nŞEKER\tTatlı madde.\nEKMEK\tFırında pişen yiyecek.\nKEK\tTatlı "
         "hamur.\nARI\tBal yapan böcek.\nAL\tKırmızı.\n"},
        {"config/characters/1.json",
         "{\"looks\": [{\"id\": 1, \"name\": \"Seed\"}], \"animations\": [{\"name\": "
         "\"Character_1_Start\"}, {\"name\": \"Character_1_Idle\"}]}"},
        // A season of one week: ARI and AL, which no level asks, on a board of their own.
        {"weekly/tr", "# a season\nstart 2026-12-21\nHaftalık A,R,I,L ARI,AL 3 0;1;2,0;2;1\n"},
    };

    ValidateOptions Options() const {
        ValidateOptions v;
        v.load = [this](const std::string& path) -> std::optional<std::string> {
            auto it = files.find(path);
            if (it == files.end()) {
                return std::nullopt;
            }
            return it->second;
        };
        v.langs = {"tr"};
        v.blocked["tr"] = {u"KAKA"};
        v.rude["tr"] = {u"KAKA"};
        v.minCategories = 1;
        v.minLevels = 3;
        v.curve = false;  // one small category: nothing to rise from
        return v;
    }
};

bool HasError(const Report& r, const std::string& text) {
    return std::any_of(r.errors.begin(), r.errors.end(),
                       [&](const std::string& e) { return e.find(text) != std::string::npos; });
}

std::string Errors(const Report& r) {
    std::string all;
    for (const auto& e : r.errors) {
        all += e + "\n";
    }
    return all;
}

}  // namespace

TEST(LevelgenValidator, PassesSoundLevels) {
    Assets a;
    const Report r = Validate(a.Options());
    EXPECT_TRUE(r.errors.empty()) << Errors(r);
    EXPECT_EQ(r.levels, 3);
    EXPECT_EQ(r.categories, 1);
}

TEST(LevelgenValidator, FailsOnUntraceableWord) {
    Assets a;
    // K and M swapped: EKMEK can no longer be traced (no E beside M beside E).
    a.files["Levels/tr/1/3"] = "Tohum_3 Ş,E,K,R,M,E,K,E,K ŞEKER,EKMEK,KEK 5 0;1;2,1;2;1,21;3;2";
    const Report r = Validate(a.Options());
    EXPECT_TRUE(HasError(r, "Levels/tr/1/3: word \"ŞEKER\" cannot be traced") ||
                HasError(r, "Levels/tr/1/3: word \"EKMEK\" cannot be traced"))
        << Errors(r);
}

TEST(LevelgenValidator, FailsOnInconsistentCrossing) {
    Assets a;
    // EKMEK starts one cell further right: it now crosses ŞEKER at K with its E.
    a.files["Levels/tr/1/3"] = "Tohum_3 Ş,E,K,M,R,E,K,E,K ŞEKER,EKMEK,KEK 5 0;1;2,2;2;1,21;3;2";
    const Report r = Validate(a.Options());
    EXPECT_TRUE(HasError(r, "Levels/tr/1/3: crossword: inconsistent crossing at row 0 column 2"))
        << Errors(r);
}

TEST(LevelgenValidator, FailsOnBlocklistedWord) {
    Assets a;
    a.files["Levels/tr/1/3"] = "Tohum_3 K,A,K,A KAKA,AKA 3 0;1;2,1;2;1";
    const Report r = Validate(a.Options());
    EXPECT_TRUE(HasError(r, "Levels/tr/1/3: word \"KAKA\" is on the blocklist")) << Errors(r);
}

TEST(LevelgenValidator, FailsWhenATutorialPathIsNotFollowed) {
    Assets a;
    // The same words on another board: BAL no longer lies along tiles 0-2-1.
    a.files["Levels/tr/1/1"] = "Tohum_1 B,A,L,D BAL,DAL 3 3;1;2,1;2;1";
    const Report r = Validate(a.Options());
    EXPECT_TRUE(HasError(r, "Levels/tr/1/1: word 1 does not lie along the tutorial path 0-2-1"))
        << Errors(r);
}

TEST(LevelgenValidator, FailsOnMissingDescriptionGapAndStrayCategory) {
    Assets a;
    // BAL is described by itself, KEK by its plural; EL (two letters) may begin ELMA.
    a.files["Dictionary/tr"] = "BAL\tBal.\nKEK\tKekler tatlıdır.\nEL\tElma tutan uzuv.\n";
    a.files["Levels/tr/3/0"] = "Yaprak,1";
    const Report r = Validate(a.Options());
    EXPECT_TRUE(HasError(r, "Dictionary/tr: no description of \"DAL\"")) << Errors(r);
    EXPECT_TRUE(HasError(r, "the description of \"BAL\" gives the word away")) << Errors(r);
    EXPECT_TRUE(HasError(r, "the description of \"KEK\" gives the word away")) << Errors(r);
    EXPECT_FALSE(HasError(r, "the description of \"EL\"")) << Errors(r);
    EXPECT_TRUE(HasError(r, "category ids are not consecutive")) << Errors(r);
}

TEST(LevelgenValidator, FailsWhenATileIsNeverUsed) {
    Assets a;
    // A fifth tile (a 3 x 3 board with a Z in the corner) that no word needs.
    a.files["Levels/tr/1/3"] = "Tohum_3 Ş,E,K,M,R,E,K,E,Z ŞEKER,EKMEK 5 0;1;2,1;2;1";
    const Report r = Validate(a.Options());
    EXPECT_TRUE(HasError(r, "no tracing of the words uses every tile")) << Errors(r);
}

TEST(LevelgenValidator, FailsOnATraceableRudeWord) {
    Assets a;
    a.files["Levels/tr/1/3"] = "Tohum_3 K,A,K,A AKA,KAK 3 0;1;2,1;2;1";
    auto options = a.Options();
    options.blocked["tr"] = {u"AKAK"};
    options.rude["tr"] = {u"AKAK"};
    const Report r = Validate(options);
    EXPECT_TRUE(HasError(r, "the blocked word \"AKAK\" can be traced")) << Errors(r);
    // A blocked word that is not rude is kept off the boards too, of three letters (WAR,
    // DIE) as of four.
    options.rude["tr"].clear();
    EXPECT_TRUE(HasError(Validate(options), "the blocked word \"AKAK\" can be traced"));
    options.blocked["tr"] = {u"AAK"};
    EXPECT_TRUE(HasError(Validate(options), "the blocked word \"AAK\" can be traced"))
        << Errors(Validate(options));
}

TEST(LevelgenValidator, MeasuresTheCommonWordsTheExtraWordListAccepts) {
    Assets a;
    auto options = a.Options();
    // Traceable on level 3 (Ş E K / M R E / K E K): EKER and MEKE (ŞEKER is an answer there,
    // ZEKA cannot be traced); on level 1 (B L / A D): LAB.
    options.common["tr"] = {u"EKER", u"ŞEKER", u"MEKE", u"ZEKA", u"LAB"};
    options.accepted["tr"] = {u"EKER", u"MEKE", u"ŞEKER"};
    Report r = Validate(options);
    const Figures& f = r.figures.at("tr");
    EXPECT_EQ(f.boards, 4);  // three levels and one week
    EXPECT_EQ(f.commonTraceable, 3);
    EXPECT_EQ(f.commonAccepted, 2);
    EXPECT_TRUE(HasError(r, "Words/tr: the extra-word list accepts 66.7 % of the common words"))
        << Errors(r);
    options.accepted["tr"].insert(u"LAB");
    EXPECT_FALSE(HasError(Validate(options), "Words/tr: the extra-word list")) << Errors(r);
    // A blocked word never counts as an extra word.
    options.accepted["tr"].insert(u"KAKA");
    EXPECT_TRUE(HasError(Validate(options), "the blocked word \"KAKA\" would count"));
}

TEST(LevelgenValidator, ReadsEveryLineOfACategoryAfterABadOne) {
    Assets a;
    a.files["Levels/tr/1/2"] = "bozuk";
    a.files["Levels/tr/1/3"] = "Tohum_3 K,A,K,A KAKA,AKA 3 0;1;2,1;2;1";
    const Report r = Validate(a.Options());
    EXPECT_TRUE(HasError(r, "Levels/tr/1/2: ")) << Errors(r);
    EXPECT_TRUE(HasError(r, "Levels/tr/1/3: word \"KAKA\" is on the blocklist")) << Errors(r);
    EXPECT_EQ(r.levels, 2);
}

TEST(LevelgenValidator, FindsDuplicatedLevels) {
    const std::string third = "Tohum_3 Ş,E,K,M,R,E,K,E,K ŞEKER,EKMEK,KEK 5 0;1;2,1;2;1,21;3;2";
    const struct {
        std::string fourth;
        std::string error;
    } cases[] = {
        {third, "Levels/tr/1/4: the same level line as Levels/tr/1/3"},
        // The same words in another order on another board.
        {"Tohum_4 K,E,K,M,R,E,Ş,E,K KEK,EKMEK,ŞEKER 5 0;1;2,1;2;1,21;3;2",
         "Levels/tr/1/4: the same set of words as Levels/tr/1/3"},
        {"Tohum_4 Ş,E,K,M,R,E,K,E,K ŞEKER,KEK,MEKE 5 0;1;2,1;2;1,21;3;2",
         "Levels/tr/1/4: the same letter board as Levels/tr/1/3"},
    };
    for (const auto& c : cases) {
        Assets a;
        a.files["Levels/tr/1/0"] = "Tohum,4";
        a.files["Levels/tr/1/3"] = third;
        a.files["Levels/tr/1/4"] = c.fourth;
        auto options = a.Options();
        options.minLevels = 4;
        const Report r = Validate(options);
        EXPECT_TRUE(HasError(r, c.error)) << c.error << "\n" << Errors(r);
    }
}

TEST(LevelgenValidator, ChecksTheCurveAndTheRepeatGap) {
    Assets a;
    a.files["Levels/tr/1/0"] = "Tohum,5";
    // Level 4 asks KEK a second time; level 5, a 2 x 2 board of two short words, is far
    // easier than level 3 (difficulty 5 letters + 2 x 2 answers + 1 turn / 2 + 1 shared tile
    // / 2).
    a.files["Levels/tr/1/4"] = "Tohum_4 K,E,K,A AKA,KEK 3 0;1;2,1;2;1";
    a.files["Levels/tr/1/5"] = "Tohum_5 A,R,I,L ARI,AL 3 0;1;2,0;2;1";
    // Category 2 asks BAL again two levels after the tutorial level that asked it.
    a.files["Levels/tr/2/0"] = "Filiz,1";
    a.files["Levels/tr/2/1"] = "Filiz_1 B,L,A,D BAL,LAD 3 3;1;2,1;2;1";
    auto options = a.Options();
    options.minLevels = 1;
    options.curve = true;
    const Report r = Validate(options);
    // Category 2's one level of two short words is easier than category 1; the week asks
    // two short words too, less than the levels of category 1 where its players are.
    EXPECT_TRUE(HasError(r, "category 2 is on average no harder than category 1")) << Errors(r);
    EXPECT_TRUE(HasError(r, "weekly/tr: week 1: difficulty 10.0, no harder than the")) << Errors(r);
    EXPECT_TRUE(HasError(r, "Levels/tr/1/5: difficulty 10.0, less than the 23.5 of Levels/tr/1/3"))
        << Errors(r);
    EXPECT_TRUE(HasError(r, "Levels/tr/1/4: \"KEK\" was already asked in Levels/tr/1/3"))
        << Errors(r);
    EXPECT_TRUE(HasError(r, "Levels/tr/2/1: \"BAL\" comes back only 5 levels after Levels/tr/1/1"))
        << Errors(r);
    // The tutorial levels are not on the curve: GÜL,EL (5 letters) after BAL,DAL (6) is fine.
    EXPECT_FALSE(HasError(r, "Levels/tr/1/2: difficulty")) << Errors(r);
}

TEST(LevelgenValidator, NoWeeklyPuzzleRepeatsAShippedLevelOrAnotherWeek) {
    const std::string header = "start 2026-12-21\n";
    const std::string week1 = "Haftalık K,E,K,L KEK,EL 3 0;1;2,1;2;1";
    const struct {
        std::string season;
        std::string error;
    } cases[] = {
        {header + "Tohum_3 Ş,E,K,M,R,E,K,E,K ŞEKER,EKMEK,KEK 5 0;1;2,1;2;1,21;3;2\n",
         "weekly/tr: week 1: the same level line as Levels/tr/1/3"},
        // The words of level 3 in another order, on another board.
        {header + "Haftalık K,E,K,M,R,E,Ş,E,K KEK,EKMEK,ŞEKER 5 0;1;2,1;2;1,21;3;2\n",
         "weekly/tr: week 1: the same set of words as Levels/tr/1/3"},
        {header + "Haftalık Ş,E,K,M,R,E,K,E,K ŞEKER,KEK,MEKE 5 0;1;2,1;2;1,21;3;2\n",
         "weekly/tr: week 1: the same letter board as Levels/tr/1/3"},
        {header + week1 + "\n" + week1 + "\n", "weekly/tr: week 2: the same level line as week 1"},
        // A week is held to the rules of every level.
        {header + "Haftalık K,A,K,A KAKA,AKA 3 0;1;2,1;2;1\n",
         "weekly/tr: week 1: word \"KAKA\" is on the blocklist"},
        {header + "bozuk\n", "weekly/tr: week 1: "},
        {week1 + "\n", "weekly/tr: the season must begin with \"start YYYY-MM-DD\""},
        {"start 2026-02-30\n" + week1 + "\n",
         "weekly/tr: the season must begin with \"start YYYY-MM-DD\""},
        {header, "weekly/tr: no weekly puzzle"},
    };
    for (const auto& c : cases) {
        Assets a;
        a.files["weekly/tr"] = c.season;
        const Report r = Validate(a.Options());
        EXPECT_TRUE(HasError(r, c.error)) << c.error << "\n" << Errors(r);
    }
    Assets a;
    a.files.erase("weekly/tr");
    EXPECT_TRUE(HasError(Validate(a.Options()), "weekly/tr: missing"));

    // A week that asks a level's word: told, and an error where the curve is enforced.
    Assets b;
    b.files["weekly/tr"] = header + week1 + "\n";
    auto options = b.Options();
    const std::string told = "weekly/tr: week 1: \"KEK\" is an answer of Levels/tr/1/3 too";
    const Report warned = Validate(options);
    EXPECT_FALSE(HasError(warned, told)) << Errors(warned);
    EXPECT_TRUE(std::any_of(warned.warnings.begin(), warned.warnings.end(),
                            [&](const std::string& w) { return w == told; }));
    EXPECT_EQ(warned.figures.at("tr").weeklyInLevels, 2);
    options.curve = true;
    EXPECT_TRUE(HasError(Validate(options), told));
}

TEST(LevelgenBoard, FindsTraceableBlockedWordsOnBigBoards) {
    const BlockedWords blocked({u"KAKA", u"AMK", u"ZZ"});
    // A 6 x 6 board: AMK runs diagonally from tile 7 (A) over 14 (M) to 21 (K).
    std::u16string tiles(36, u'E');
    tiles[7] = u'A';
    tiles[14] = u'M';
    tiles[21] = u'K';
    EXPECT_EQ(blocked.FirstTraceable({6, tiles}), u"AMK");
    tiles[14] = u'N';
    EXPECT_EQ(blocked.FirstTraceable({6, tiles}), std::nullopt);
    // KAKA needs four tiles: one K and one A used twice do not spell it.
    EXPECT_EQ(blocked.FirstTraceable({2, u"KAEE"}), std::nullopt);
    EXPECT_EQ(blocked.FirstTraceable({2, u"KAAK"}), u"KAKA");
}

// Only traces through a fresh tile count: the search that the board search runs after each
// new letter. Checked against every path of every blocked word on random boards.
TEST(LevelgenBoard, TracesThroughFreshTilesMatchAFullSearch) {
    const std::set<std::u16string> words{u"AMK", u"SİK", u"KAKA", u"MEME", u"AKSAM", u"EKMEKSİ"};
    const BlockedWords blocked(words);
    const std::u16string letters = u"AMKSİE";
    Rng rng(11);
    int found = 0;
    for (int round = 0; round < 400; ++round) {
        const int n = 3 + round % 4;
        TileGrid board{n, std::u16string(static_cast<std::size_t>(n * n), u'\0')};
        for (auto& t : board.tiles) {
            // Some tiles stay empty, as on a board being filled.
            t = rng.Below(6) == 0 ? u'\0' : letters[static_cast<std::size_t>(rng.Below(6))];
        }
        const std::uint64_t fresh = (rng.Next() & rng.Next()) & ((std::uint64_t{1} << (n * n)) - 1);
        bool expected = false;
        for (const auto& w : words) {
            for (const auto& path : FindPaths(board, w)) {
                for (int t : path) {
                    expected = expected || ((fresh >> t) & 1) != 0;
                }
            }
        }
        const auto got = blocked.FirstTraceableThrough(board, fresh);
        ASSERT_EQ(got.has_value(), expected) << "round " << round;
        found += expected ? 1 : 0;
        if (got) {
            EXPECT_TRUE(words.count(*got) == 1 && !FindPaths(board, *got, 1).empty());
        }
    }
    // Both answers occur often enough for the comparison to mean something.
    EXPECT_GT(found, 40);
    EXPECT_LT(found, 360);
}

TEST(LevelgenBoard, EmbedsAndCoversSixBySixBoardsAvoidingBlockedWords) {
    const std::vector<std::u16string> words{u"PENCERE",  u"KAPLUMBA",  u"ÇİÇEKLER",
                                            u"SANDALYE", u"BARDAKLAR", u"ORMANLIK"};
    const BlockedWords blocked({u"AMK", u"SİK"});
    Rng rng(5);
    std::optional<Embedding> e;
    for (int i = 0; i < 20 && !e; ++i) {
        e = Embed(words, 6, rng, 200000, &blocked);
    }
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->board.tiles.find(u'\0'), std::u16string::npos);
    EXPECT_EQ(blocked.FirstTraceable(e->board), std::nullopt);
    EXPECT_TRUE(FindCovering(e->board, words).has_value());
}

TEST(LevelgenCrossword, FindsTouchingDisconnectedAndOffsetWords) {
    const std::vector<std::u16string> words{u"KEK", u"EL", u"AL"};
    // EL down from KEK's E, and AL down right beside it: the two down words touch.
    auto errors = CheckCrossword(words, {{0, 0, 0, kAcross}, {1, 0, 1, kDown}, {2, 0, 2, kDown}});
    EXPECT_FALSE(errors.empty());
    // AL far away: not connected.
    errors = CheckCrossword(words, {{0, 0, 0, kAcross}, {1, 0, 1, kDown}, {2, 5, 5, kDown}});
    EXPECT_NE(std::find(errors.begin(), errors.end(), "the crossword is not connected"),
              errors.end());
    // Sound, but not placed at the top-left corner.
    errors = CheckCrossword({u"KEK", u"EL"}, {{0, 1, 1, kAcross}, {1, 1, 2, kDown}});
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "the crossword does not start at the top-left corner"),
              errors.end());
    EXPECT_TRUE(CheckCrossword({u"KEK", u"EL"}, {{0, 0, 0, kAcross}, {1, 0, 1, kDown}}).empty());
}

TEST(LevelgenCrossword, BuildsSoundCompactGridsOfTurkishWords) {
    const std::vector<std::u16string> words{u"ŞEKER", u"KEDİ", u"İNEK", u"ELMA", u"ARI"};
    Rng rng(7);
    const auto cw = BuildCrossword(words, rng, 50, 9);
    ASSERT_TRUE(cw.has_value());
    EXPECT_TRUE(CheckCrossword(words, cw->entries).empty());
    EXPECT_LE(std::max(cw->rows, cw->cols), 9);
}

TEST(LevelgenBoard, EightNeighboursWithoutWrapping) {
    // As on the letter board: on a 4 x 4 board tile 5 reaches 0, 1, 2, 4, 6, 8, 9, 10; tile 3 only
    // 2, 6 and 7.
    std::vector<int> from5, from3;
    for (int t = 0; t < 16; ++t) {
        if (BoardRules::Adjacent(5, t, 4))
            from5.push_back(t);
        if (BoardRules::Adjacent(3, t, 4))
            from3.push_back(t);
    }
    EXPECT_EQ(from5, (std::vector<int>{0, 1, 2, 4, 6, 8, 9, 10}));
    EXPECT_EQ(from3, (std::vector<int>{2, 6, 7}));
}

TEST(LevelgenBoard, EmbedsWordsOnEveryTileDeterministically) {
    const std::vector<std::u16string> words{u"ŞEKER", u"KEDİ", u"İNEK", u"ELMA"};
    Rng a(42), b(42);
    const auto e1 = Embed(words, 4, a, 200000);
    const auto e2 = Embed(words, 4, b, 200000);
    ASSERT_TRUE(e1.has_value());
    ASSERT_TRUE(e2.has_value());
    EXPECT_EQ(e1->board.tiles, e2->board.tiles);
    EXPECT_EQ(e1->board.tiles.find(u'\0'), std::u16string::npos);
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_TRUE(TracesAlong(e1->board, words[i], e1->paths[i]));
    }
    EXPECT_TRUE(FindCovering(e1->board, words).has_value());
}

TEST(LevelgenLevel, LineRoundTripsThroughTheGameLoader) {
    Level level;
    level.name = "Filiz 3";
    level.board = {2, u"ÜEGL"};
    level.words = {u"GÜL", u"EL"};
    level.puzzleDimension = 3;
    level.crossword = {{{0, 1, 0, kAcross}, {1, 0, 2, kDown}}, 2, 3};
    const std::string line = FormatLevelLine(level);
    EXPECT_EQ(line, "Filiz_3 Ü,E,G,L GÜL,EL 3 3;1;2,2;2;1");
    const LevelInfo info = Utilities::CreateLevelInfo(2, line);
    EXPECT_EQ(info.name, "Filiz 3");
    EXPECT_EQ(info.words, (std::vector<std::u16string>{u"GÜL", u"EL"}));
    const ReadLevel read = FromLevelInfo(info);
    EXPECT_TRUE(read.errors.empty());
    EXPECT_EQ(read.level.board.tiles, u"ÜEGL");
    EXPECT_EQ(read.level.crossword.entries.size(), 2u);
    EXPECT_EQ(read.level.crossword.entries[1].col, 2);
}

TEST(LevelgenSeason, ReadsTheSeasonTable) {
    EXPECT_TRUE(IsDate("2026-12-21"));
    EXPECT_TRUE(IsDate("2028-02-29"));
    for (const char* bad :
         {"2026-02-30", "2027-02-29", "26-12-21", "2026-13-01", "2026/12/21", ""}) {
        EXPECT_FALSE(IsDate(bad)) << bad;
    }
    const SeasonSpec season =
        LoadSeason(std::filesystem::path(LEVELGEN_SOURCE_ROOT) / "tools/levelgen/weekly.tsv");
    EXPECT_TRUE(IsDate(season.start));
    EXPECT_GE(season.weeks, 52);
    EXPECT_EQ(season.Name("tr"), "Haftanın Bulmacası");
    EXPECT_EQ(SeasonCategory(0, 80), 0);
    EXPECT_EQ(SeasonCategory(51, 80), 51);
    EXPECT_EQ(SeasonCategory(51, 40), 39);
}

TEST(LevelgenText, TurkishUpperCaseAndAlphabet) {
    EXPECT_EQ(Upper(u"ıspanak iğne", "tr"), u"ISPANAK İĞNE");
    EXPECT_TRUE(InAlphabet(u"ŞEKERİ", "tr"));
    EXPECT_FALSE(InAlphabet(u"QUIZ", "tr"));
    EXPECT_FALSE(InAlphabet(u"ÇAY", "en"));
    EXPECT_EQ(std::u16string(u"ŞEKER").size(), 5u);
}

TEST(LevelgenRng, SameSeedSameDraws) {
    Rng a(Rng::Mix(1907, "tr/1/0")), b(Rng::Mix(1907, "tr/1/0")), c(Rng::Mix(1907, "tr/1/1"));
    const auto x = a.Next();
    EXPECT_EQ(x, b.Next());
    EXPECT_NE(x, c.Next());
    for (int i = 0; i < 1000; ++i) {
        const int v = a.Below(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
    }
}

TEST(LevelgenMascot, EveryCategoryHasBothAnimations) {
    std::vector<CategorySpec> specs(3);
    for (int i = 0; i < 3; ++i) {
        specs[static_cast<std::size_t>(i)].id = i + 1;
        specs[static_cast<std::size_t>(i)].nameEn = "C" + std::to_string(i + 1);
    }
    const Files files = MakeCharacters(specs);
    ASSERT_EQ(files.size(), 3u);
    for (int id = 1; id <= 3; ++id) {
        // Each file holds its own category's look and animations, and no other's.
        const std::string& json = files.at("config/characters/" + std::to_string(id) + ".json");
        EXPECT_NE(json.find("\"id\": " + std::to_string(id) + ","), std::string::npos);
        for (const char* kind : {"_Start", "_Idle"}) {
            EXPECT_NE(json.find("\"Character_" + std::to_string(id) + kind + "\""),
                      std::string::npos);
            EXPECT_EQ(json.find("\"Character_" + std::to_string(id % 3 + 1) + kind + "\""),
                      std::string::npos);
        }
    }
}
