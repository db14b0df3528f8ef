#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board/ExtraWordJar.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "support/SceneHarness.h"

namespace {

// The 4 x 4 board of the scene levels:  K E L İ / M A S A / Y O L U / T E R Z
// (answers MASA, KAS, KEL, SAL). The list holds ten words that can be traced on it, one that
// is an answer (KEL: never an extra word), a two-letter word (too short) and words that
// cannot be traced. Lower case, as the shipped list is.
const char* const WordListText =
    "# word\tband\tparts\n"
    "kem\t1\tn\nela\t1\tadj\nlis\t2\tn\nmay\t1\tn\nyol\t1\tn\nolu\t3\tn\n"
    "ter\t1\tn\nerz\t3\tn\nasa\t2\tn\nmas\t2\tn\nkel\t1\tadj\nal\t1\tv\nzeytin\t1\tn\n";

// Tile paths of the ten list words, in the order the test finds them.
const std::vector<std::pair<std::string, std::string>> ExtraPaths = {
    {"KEM", "0 1 4"},  {"ELA", "1 2 5"},   {"LİS", "2 3 6"},    {"MAY", "4 5 8"},
    {"YOL", "8 9 10"}, {"OLU", "9 10 11"}, {"TER", "12 13 14"}, {"ERZ", "13 14 15"},
    {"ASA", "5 6 7"},  {"MAS", "4 5 6"}};

SceneHarness::Options WithWordList() {
    return SceneHarness::With([](auto& o) { o.assets = {{"Words/tr.txt", WordListText}}; });
}

std::vector<std::string> BoardExtraWords(const SceneHarness& h) {
    std::vector<std::string> words;
    for (const std::u16string& w : h.session().ActiveBoardState()->extraWords) {
        words.push_back(Utf::ToUtf8(w));
    }
    return words;
}

std::string JarCount(const SceneHarness& h) {
    return h.scene->gameScreen->extraWordJar->countText->text();
}

}  // namespace

TEST(ExtraWordTest, ExtraWordsFlyIntoTheJarOncePerBoardAndEveryTenthPaysTenGold) {
    SceneHarness h(WithWordList());
    h.Run("wait 0.1\nstart 1 2\nwait 3");
    ExtraWordJar& jar = *h.scene->gameScreen->extraWordJar;
    EXPECT_EQ(JarCount(h), "0/10");
    const int gold = h.session().CurrentGolds();

    h.Run("drag-tiles 0 1 4");
    EXPECT_EQ(BoardExtraWords(h), std::vector<std::string>{"KEM"});
    EXPECT_EQ(h.sounds->Count("ExtraWord"), 1);
    EXPECT_TRUE(jar.Flying());
    EXPECT_TRUE(h.scene->letterBoard->selectedWord().empty()) << "the selection clears";
    h.Seconds(1);
    EXPECT_FALSE(jar.Flying());
    EXPECT_EQ(JarCount(h), "1/10");

    // The same word again: the jar shakes, the player is told it is in already and the
    // selection goes (KEM begins no answer); a word too short and one not on the list count
    // nothing either.
    h.Run("drag-tiles 0 1 4\nwait 0.2");
    EXPECT_TRUE(h.scene->letterBoard->selectedWord().empty());
    EXPECT_TRUE(h.scene->gameScreen->notice->activeSelf());
    EXPECT_EQ(h.sounds->Count("Wrong"), 0);
    h.Run("wait 1\ndrag-tiles 5 2\nwait 1\ndrag-tiles 0 1 4 5\nwait 1");
    EXPECT_TRUE(h.scene->letterBoard->selectedWord().empty());
    EXPECT_EQ(h.session().ExtraWordCount(), 1);
    EXPECT_EQ(h.sounds->Count("ExtraWord"), 1);
    EXPECT_EQ(JarCount(h), "1/10");

    for (std::size_t i = 1; i < ExtraPaths.size(); ++i) {
        EXPECT_EQ(h.session().CurrentGolds(), gold) << "no reward before the tenth word";
        h.Run("drag-tiles " + ExtraPaths[i].second + "\nwait 0.8");
    }
    EXPECT_EQ(h.session().ExtraWordCount(), 10);
    EXPECT_EQ(BoardExtraWords(h).size(), 10u);
    EXPECT_EQ(h.session().CurrentGolds(), gold + GameManager::ExtraWordReward);
    EXPECT_EQ(h.sounds->Count("Purchased"), 1) << "the reward comes with the coin flight";
    EXPECT_EQ(JarCount(h), "0/10");

    // KEL is on the list but is an answer: found as one, never as an extra word.
    h.Run("drag-tiles 0 1 2\nwait 1");
    EXPECT_EQ(h.session().ActiveBoardState()->foundWords,
              (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(h.session().ExtraWordCount(), 10);
}

TEST(ExtraWordTest, TheJarAndTheBoardsExtraWordsSurviveARestartAndOlderSavesLoad) {
    TempFolder folder;
    const auto dataDir = folder / "data";
    {
        SceneHarness first(WithWordList());
        first.Run(
            "wait 0.1\nstart 1 2\nwait 3\ndrag-tiles 0 1 4\nwait 1\ndrag-tiles 1 2 5\nwait 1");
        first.session().FlushSaves();
        std::filesystem::copy(first.dataDir(), dataDir, std::filesystem::copy_options::recursive);
    }
    {
        SceneHarness again(WithWordList(), &dataDir);
        again.Run("wait 0.1\nstart 1 2\nwait 3");
        EXPECT_EQ(again.session().ExtraWordCount(), 2);
        EXPECT_EQ(BoardExtraWords(again), (std::vector<std::string>{"KEM", "ELA"}));
        EXPECT_EQ(JarCount(again), "2/10");
        again.Run("drag-tiles 0 1 4\nwait 1");
        EXPECT_EQ(again.session().ExtraWordCount(), 2) << "a word the saved board holds";
    }

    // A save written before extra words existed: no count, no field on its boards.
    SceneHarness older(SceneHarness::With([](auto& o) {
        o.assets = {{"Words/tr.txt", WordListText}};
        o.saveText =
            "{\"currentGolds\":40,\"activeCategory\":1,\"activeLevelIndex\":2,"
            "\"savedBoardStates\":[{\"categoryId\":1,\"levelIndex\":2,\"wordBoardSize\":4,"
            "\"nextHintIndex\":0,\"puzzleDimension\":5,\"version\":2,\"eggsShown\":true,"
            "\"words\":[\"MASA\",\"KAS\",\"KEL\",\"SAL\"],"
            "\"puzzles\":[\"10;1;2\",\"2;2;1\",\"2;3;2\",\"8;4;1\"],"
            "\"foundWords\":[false,true,false,false],"
            "\"tileLetters\":[\"K\",\"E\",\"L\",\"İ\",\"M\",\"A\",\"S\",\"A\",\"Y\",\"O\","
            "\"L\",\"U\",\"T\",\"E\",\"R\",\"Z\"],\"hintLetters\":[],\"eggIndexes\":[]}],"
            "\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
    }));
    older.Run("wait 0.1\nstart 1 2\nwait 3");
    EXPECT_EQ(older.session().CurrentGolds(), 40);
    EXPECT_EQ(older.session().ActiveBoardState()->foundWords,
              (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(older.session().ExtraWordCount(), 0);
    older.Run("drag-tiles 0 1 4\nwait 1");
    EXPECT_EQ(older.session().ExtraWordCount(), 1);
}

// A tap on the jar tells what it is for, lists the board's extra words and how many more
// bring the next reward; another board's words are not among them.
TEST(ExtraWordTest, TheJarsPopupListsTheBoardsWordsAndTheWayToTheReward) {
    SceneHarness h(SceneHarness::With([](auto& o) {
        o.assets = {{"Words/tr.txt", WordListText}};
        o.textTables = true;
    }));
    h.Run("wait 0.1\nstart 1 2\nwait 3\nclick ExtraWords\nwait 0.5");
    ASSERT_TRUE(h.session().HasPopup());
    auto popupText = [&h](const std::string& child) {
        return h.session()
            .activePopups()
            .back()
            ->FindChild(child)
            ->GetComponentInChildren<ui::Text>()
            ->text();
    };
    EXPECT_EQ(popupText("Words"), Language::getText("extraWordsEmpty"));
    EXPECT_EQ(popupText("Next"), "10 kelime daha: +10 altın");
    h.Run("click close\nwait 0.5\ndrag-tiles 0 1 4\nwait 1\ndrag-tiles 1 2 5\nwait 1");
    h.Run("click ExtraWords\nwait 0.5");
    EXPECT_EQ(popupText("Words"), "KEM, ELA");
    EXPECT_EQ(popupText("Next"), "8 kelime daha: +10 altın");
    h.Run("click close\nwait 0.5\nstart 1 4\nwait 3\nclick ExtraWords\nwait 0.5");
    EXPECT_EQ(popupText("Words"), Language::getText("extraWordsEmpty"));
    EXPECT_EQ(popupText("Next"), "8 kelime daha: +10 altın") << "the count runs across boards";
}

namespace {

std::string ShippedWordList(const std::string& lang) {
    std::ifstream in(std::filesystem::path(TILECROSS_ASSETS_DIR) / "Words" / (lang + ".txt"),
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The shipped word lists count the words every player knows: short function words, plurals
// and other inflected forms, besides the lemmas, and the everyday words of a full-size
// dictionary (YEAH, OATS). Each case is a 4 x 4 level of its own whose answers are none of
// the words traced.
TEST(ExtraWordTest, TheShippedListsCountFunctionWordsAndInflectedForms) {
    const struct {
        std::string lang;
        std::string level;                                        // level 3 of category 1
        std::vector<std::pair<std::string, std::string>> traced;  // word, tiles
    } cases[] = {
        // T H E Y / R A N D / S T O P / E L M K, answers HAND and DOT.
        {"en",
         "Words T,H,E,Y,R,A,N,D,S,T,O,P,E,L,M,K HAND,DOT 4 0;1;2,3;2;1",
         {{"THE", "0 1 2"},
          {"AND", "5 6 7"},
          {"RATS", "4 5 9 8"},
          {"YEAH", "3 2 5 1"},
          {"OATS", "10 5 9 8"}}},
        // E V L E / D E K R / A L İ T / S O N U, answers SON and ONU; EVLER (plural of EV,
        // house) and EVDE (at home).
        {"tr",
         "Kelimeler E,V,L,E,D,E,K,R,A,L,İ,T,S,O,N,U SON,ONU 4 0;1;2,1;2;1",
         {{"EVLER", "0 1 2 3 7"}, {"EVDE", "0 1 4 5"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        SceneHarness h(SceneHarness::With([&](auto& o) {
            o.lang = c.lang;
            o.assets = {
                {"Words/" + c.lang + ".txt", ShippedWordList(c.lang)},
                {"Levels/" + c.lang + "/1/0.txt", c.lang == "en" ? "Animals,3" : "Başlangıç,6"},
                {"Levels/" + c.lang + "/1/3.txt", c.level}};
        }));
        h.Run("wait 0.1\nstart 1 2\nwait 3");
        std::vector<std::string> expected;
        for (const auto& [word, tiles] : c.traced) {
            h.Run("drag-tiles " + tiles + "\nwait 0.8");
            expected.push_back(word);
        }
        EXPECT_EQ(BoardExtraWords(h), expected);
        EXPECT_EQ(h.session().ExtraWordCount(), static_cast<int>(expected.size()));
    }
}
