#include "platform/system/Log.h"
#include "platform/text/JsonNode.h"
#include "session/SaveSeal.h"
#include "support/FileSizeLimit.h"
#include "support/SessionTestScene.h"

namespace {
// A board with EV found and EŞ open that passes the load checks. The refusal test breaks one
// detail of it at a time, so each text it replaces must appear here exactly as written there.
const std::string kBoard =
    "{\"categoryId\":1,\"levelIndex\":1,\"wordBoardSize\":2,\"nextHintIndex\":1,"
    "\"puzzleDimension\":2,\"version\":2,\"eggsShown\":True,\"words\":[\"EV\",\"EŞ\"],"
    "\"puzzles\":[\"0;1;2\",\"0;2;1\"],\"foundWords\":[True,False],"
    "\"tileLetters\":[\"E\",\"V\",\"Ş\",\"A\"],\"hintLetters\":[\"1,0\"],"
    "\"eggIndexes\":[\"1,1\"]}";

// Both arguments are pasted in as raw JSON: boards as list elements joined by commas, weekly with
// its own quotes and escapes.
std::string Document(const std::string& boards, const std::string& weekly = "\"\"") {
    return "{\"currentGolds\":42,\"activeCategory\":2,\"activeLevelIndex\":1,"
           "\"savedBoardStates\":[" +
           boards + "],\"lastWeeklyIndex\":3,\"weeklyLevel\":" + weekly + "}";
}
}  // namespace

TEST_F(SessionTest, SavedDocumentReadsBackAndWritesTheSameText) {
    const std::string weekly =
        "\"Haft\\\"a\\\\lık A,B,C,D AB,AC 2 0;1;2,0;2;1\"";  // a quote and a backslash
    const std::string weeklyBoard =
        "{\"categoryId\":-1,\"levelIndex\":3,\"wordBoardSize\":2,\"nextHintIndex\":0,"
        "\"puzzleDimension\":2,\"version\":2,\"eggsShown\":True,\"words\":[\"AB\",\"AC\"],"
        "\"puzzles\":[\"0;1;2\",\"0;2;1\"],\"foundWords\":[False,False],"
        "\"tileLetters\":[\"A\",\"B\",\"C\",\"\\u0000\"],\"hintLetters\":[],\"eggIndexes\":[]}";
    const std::string text = Document(kBoard + "," + weeklyBoard, weekly);
    WriteFile(SavePath(), text);
    GameManager& gm = Build();
    gm.LanguageSet();
    EXPECT_EQ(gm.CurrentGolds(), 42);
    EXPECT_EQ(gm.ActiveCategoryId(), 2);
    EXPECT_EQ(gm.ActiveLevelIndex(), 1);
    EXPECT_EQ(gm.LastWeeklyIndex(), 3);
    EXPECT_EQ(gm.WeeklyLevel(), "Haft\"a\\lık A,B,C,D AB,AC 2 0;1;2,0;2;1");
    ASSERT_EQ(gm.SavedBoardStates().size(), 2u);
    const BoardState& state = *gm.SavedBoardStates().at("1_1");
    EXPECT_EQ(state.foundWords, (std::vector<bool>{true, false}));
    EXPECT_EQ(state.tileLetters, u"EVŞA");
    EXPECT_EQ(state.hintLettersShown, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_EQ(state.eggIndexes, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(gm.SavedBoardStates().at("weekly_3")->tileLetters.back(), u'\0');
    EXPECT_TRUE(badge->activeSelf());  // a puzzle waits

    // Written back with its checksum at the end; read again, it is the same session.
    gm.Save();
    Frame();
    EXPECT_EQ(ReadFile(SavePath()), SaveSeal::Seal(text));
    gm.LanguageSet();
    EXPECT_EQ(gm.SaveText(), text);
}

TEST_F(SessionTest, OlderFilesLoadWithDefaults) {
    // This file has no version, eggsShown, nextHintIndex, eggIndexes or weekly keys, and it spells
    // false in lower case. It still has to load, with 0, false or an empty list for what the board
    // lacks.
    WriteFile(SavePath(),
              "{\"currentGolds\":5,\"activeCategory\":1,\"activeLevelIndex\":2,"
              "\"savedBoardStates\":[{\"categoryId\":1,\"levelIndex\":0,\"wordBoardSize\":2,"
              "\"puzzleDimension\":3,\"words\":[\"KED\",\"Kİ\"],\"puzzles\":[\"0;1;2\",\"0;2;1\"],"
              "\"foundWords\":[false,false],\"tileLetters\":[\"K\",\"E\",\"D\",\"İ\"],"
              "\"hintLetters\":[]}]}");
    GameManager& gm = Build();
    gm.LanguageSet();
    gm.LanguageSet();  // a second set-up of the same file keeps the in-memory weekly values
    const BoardState& state = *gm.SavedBoardStates().at("1_0");
    EXPECT_EQ(state.version, 0);
    EXPECT_FALSE(state.eggsShown);
    EXPECT_EQ(state.nextHintIndex, 0);
    EXPECT_TRUE(state.eggIndexes.empty());
    // With no weekly key in the file and none loaded before, -1 stands for no weekly puzzle yet.
    EXPECT_EQ(gm.LastWeeklyIndex(), -1);
    EXPECT_EQ(gm.WeeklyLevel(), "");
}

TEST_F(SessionTest, MissingWeeklyKeysKeepTheValuesInMemory) {
    WriteFile(SavePath("en"), Document(""));  // lastWeeklyIndex 3
    GameManager& gm = Build();
    Language::SetLanguage("en");
    gm.LanguageSet();
    ASSERT_EQ(gm.LastWeeklyIndex(), 3);
    WriteFile(SavePath(),
              "{\"currentGolds\":1,\"activeCategory\":1,\"activeLevelIndex\":0,"
              "\"savedBoardStates\":[]}");
    Language::SetLanguage("tr");
    gm.LanguageSet();
    EXPECT_EQ(gm.CurrentGolds(), 1);
    EXPECT_EQ(gm.LastWeeklyIndex(), 3);
}

TEST_F(SessionTest, LanguagesKeepTheirOwnFiles) {
    GameManager& gm = Build();
    gm.LanguageSet();
    gm.AddGold(11, {});
    // Puts the 111 gold of the first language on disk before the switch.
    Frame();
    Language::SetLanguage("en");
    // IsNew asks about the language set now, which has no save file yet, even though the session
    // still holds the other one's data.
    EXPECT_TRUE(gm.IsNew());
    gm.LanguageSet();
    EXPECT_EQ(gm.CurrentGolds(), 100);
    EXPECT_EQ(gm.CategoryInfos().at(0).name, "Animals");
    gm.AddGold(1, {});
    Language::SetLanguage("tr");  // a snapshot goes to the file of the language that took it
    Frame();
    EXPECT_EQ(JsonNode::Parse(ReadFile(SavePath("tr")))["currentGolds"].AsInt(), 111);
    EXPECT_EQ(JsonNode::Parse(ReadFile(SavePath("en")))["currentGolds"].AsInt(), 101);
    // Only the other language has its code in the file name; "tr" uses the plain name.
    EXPECT_EQ(SavePath("en").filename(), "save_en.dat");
    EXPECT_EQ(SavePath("tr").filename(), "save.dat");
    gm.LanguageSet();
    EXPECT_EQ(gm.CurrentGolds(), 111);
}

TEST_F(SessionTest, TwoSavesInOneFrameLeaveTheSecondSnapshot) {
    GameManager& gm = Build();
    gm.LanguageSet();
    // Writes the starting save with 100 gold, so that a file is there to become the backup.
    Frame();
    gm.SetCurrentGolds(1);
    gm.Save();
    gm.SetCurrentGolds(2);
    gm.Save();
    gm.SetCurrentGolds(3);  // not saved: the snapshot was taken at Save
    // Two calls to Save have not touched the file yet: it changes with the next frame.
    EXPECT_EQ(JsonNode::Parse(ReadFile(SavePath()))["currentGolds"].AsInt(), 100);
    Frame();
    EXPECT_EQ(JsonNode::Parse(ReadFile(SavePath()))["currentGolds"].AsInt(), 2);
    // Only the newest snapshot is written: the backup is the file of the step before.
    EXPECT_EQ(JsonNode::Parse(ReadFile(FileIO::BackupPathOf(SavePath())))["currentGolds"].AsInt(),
              100);
}

TEST_F(SessionTest, PendingSnapshotIsWrittenWhenTheSessionStops) {
    GameManager& gm = Build();
    gm.LanguageSet();
    gm.AddGold(5, {});
    // Stops the session with no frame in between, so the 105 gold can only reach the disk through
    // the shutdown.
    engine.reset();
    // The session went with the engine, so the pointer must not be used again.
    session = nullptr;
    EXPECT_EQ(JsonNode::Parse(ReadFile(SavePath()))["currentGolds"].AsInt(), 105);
}

TEST_F(SessionTest, BoardsThatCannotBeReadOrBreakTheGridAreRefused) {
    auto with = [](std::string board, const std::string& from, const std::string& to) {
        board.replace(board.find(from), from.size(), to);
        return board;
    };
    const std::vector<std::pair<std::string, std::string>> bad = {
        {with(kBoard, "\"E\",\"V\"", "\"EE\",\"V\""), "not exactly one character"},
        {with(kBoard, "[True,False]", "[True]"), "1 found-word flags for 2 words"},
        {with(kBoard, "\"0;2;1\"", "\"0;3;1\""), "names word 3"},
        {with(kBoard, "\"0;2;1\"", "\"9;2;1\""), "starts outside"},
        {with(kBoard, "\"wordBoardSize\":2", "\"wordBoardSize\":40"), "board side 40"},
        {with(kBoard, "\"wordBoardSize\":2", "\"wordBoardSize\":3"), "do not make a board"},
        {with(kBoard, "\"EŞ\"", "\"VA\""), "cross at cell 0 with different letters"},
    };
    const std::string good = with(kBoard, "\"levelIndex\":1", "\"levelIndex\":0");
    for (const auto& [board, fault] : bad) {
        WriteFile(SavePath(), Document(board + "," + good));
        GameManager& gm = session != nullptr ? *session : Build();
        Log::Capture log;
        gm.LanguageSet();
        EXPECT_EQ(log.Count(Log::Level::Error, fault), 1) << fault;
        EXPECT_EQ(gm.SavedBoardStates().size(), 1u) << fault;
        EXPECT_TRUE(gm.SavedBoardStates().contains("1_0")) << fault;
        EXPECT_EQ(gm.CurrentGolds(), 42) << fault;
    }
    WriteFile(SavePath(), Document(kBoard + "," + kBoard));
    Log::Capture log;
    session->LanguageSet();
    EXPECT_EQ(log.Count(Log::Level::Error, "GameManager.LoadSave Exception1 : "), 1);
    EXPECT_EQ(session->SavedBoardStates().size(), 1u);
}

namespace {
// The files kept aside beside `file`, by their text.
std::vector<std::string> KeptAside(const std::filesystem::path& file) {
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with(file.filename().string() + ".broken-")) {
            texts.push_back(FileIO::ReadAll(entry.path()).value_or("(unreadable)"));
        }
    }
    return texts;
}

void RemoveKeptAside(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".broken-") != std::string::npos) {
            std::filesystem::remove(entry.path());
        }
    }
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}
}  // namespace

// A file that does not parse, fails its checksum or lacks a key every save has is damaged:
// read on, a damaged key would pass for a missing one and reset what it holds.
TEST_F(SessionTest, ADamagedFileIsKeptAsideAndItsBackupLoaded) {
    GameManager& gm = Build();
    gm.LanguageSet();
    gm.AddGold(1, {});
    Frame();
    gm.AddGold(1, {});
    Frame();  // save.dat holds 102, save.dat.bak 101
    const std::string good = ReadFile(SavePath());
    const std::string backup = ReadFile(FileIO::BackupPathOf(SavePath()));
    ASSERT_EQ(JsonNode::Parse(backup)["currentGolds"].AsInt(), 101);
    // The same document as an older game wrote it, without a checksum.
    const std::string unsealed = good.substr(0, good.rfind(",\"checksum\"")) + "}";
    struct Case {
        std::string text;
        std::string fault;
    };
    const std::vector<Case> cases = {
        {"{\"currentGolds\":10", "is unusable ("},  // cut off
        {"[1,2]", "it is not a JSON object"},
        {Replaced(good, "102", "902"), "its checksum does not match its text"},
        {good.substr(0, good.size() - 3) + "g\"}", "its checksum does not match"},
        {Replaced(unsealed, "currentGolds", "currentGoldr"), "it has no \"currentGolds\""},
        {Replaced(unsealed, "activeLevelIndex", "activeLevelIndey"),
         "it has no \"activeLevelIndex\""},
        {Replaced(unsealed, "savedBoardStates", "savedBoardStatez"),
         "it has no \"savedBoardStates\""},
        {Replaced(unsealed, "}", ",\"checksum\":\"00000000\",\"x\":1}"),
         "its checksum is not at its end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RemoveKeptAside(dataDir);
        WriteFile(FileIO::BackupPathOf(SavePath()), backup);
        WriteFile(SavePath(), c.text);
        Log::Capture log;
        gm.LanguageSet();
        EXPECT_EQ(gm.CurrentGolds(), 101);
        EXPECT_EQ(log.Count(Log::Level::Error, c.fault), 1);
        EXPECT_EQ(log.Count(Log::Level::Error, "loaded the backup"), 1);
        EXPECT_EQ(KeptAside(SavePath()), std::vector<std::string>{c.text});
        EXPECT_EQ(ReadFile(SavePath()), backup);  // the save file is whole again at once
        EXPECT_EQ(ReadFile(FileIO::BackupPathOf(SavePath())), backup);
    }
    // The file of an older game loads as it is.
    RemoveKeptAside(dataDir);
    WriteFile(SavePath(), unsealed);
    gm.LanguageSet();
    EXPECT_EQ(gm.CurrentGolds(), 102);
    EXPECT_TRUE(KeptAside(SavePath()).empty());

    // No room to put the backup back: it is loaded and stays the backup, rather than the
    // damaged file becoming the backup at the next save.
    RemoveKeptAside(dataDir);
    WriteFile(SavePath(), "[1,2]");
    WriteFile(FileIO::BackupPathOf(SavePath()), backup);
    {
        const FileSizeLimit full(16);
        gm.LanguageSet();
    }
    EXPECT_EQ(gm.CurrentGolds(), 101);
    EXPECT_EQ(KeptAside(SavePath()), std::vector<std::string>{"[1,2]"});
    gm.AddGold(1, {});
    Frame();
    EXPECT_EQ(ReadFile(FileIO::BackupPathOf(SavePath())), backup);
    EXPECT_EQ(JsonNode::Parse(ReadFile(SavePath()))["currentGolds"].AsInt(), 102);

    // With the backup unusable too, the language starts afresh; both files stay aside.
    RemoveKeptAside(dataDir);
    WriteFile(SavePath(), "[1,2]");
    WriteFile(FileIO::BackupPathOf(SavePath()), Replaced(good, "102", "101"));
    Log::Capture log;
    gm.LanguageSet();
    EXPECT_EQ(gm.CurrentGolds(), 100);
    EXPECT_EQ(log.Count(Log::Level::Error, "starting the language afresh"), 1);
    EXPECT_EQ(KeptAside(SavePath()).size(), 1u);
    EXPECT_EQ(KeptAside(FileIO::BackupPathOf(SavePath())).size(), 1u);
}

// A kill while the backup was being put back left the backup alone: it is restored, and the
// next saves do not put the fresh defaults over it.
TEST_F(SessionTest, AMissingFileBesideAGoodBackupIsRestoredFromIt) {
    WriteFile(FileIO::BackupPathOf(SavePath()), Document(kBoard));
    GameManager& gm = Build();
    EXPECT_FALSE(gm.IsNew());
    Log::Capture log;
    gm.LanguageSet();
    EXPECT_EQ(gm.CurrentGolds(), 42);
    EXPECT_EQ(gm.ActiveCategoryId(), 2);
    EXPECT_EQ(gm.ActiveLevelIndex(), 1);
    ASSERT_TRUE(gm.SavedBoardStates().contains("1_1"));
    EXPECT_EQ(gm.SavedBoardStates().at("1_1")->foundWords, (std::vector<bool>{true, false}));
    EXPECT_EQ(log.Count(Log::Level::Error, "(it is missing); loaded the backup"), 1);
    EXPECT_EQ(ReadFile(SavePath()), Document(kBoard));
    EXPECT_TRUE(KeptAside(SavePath()).empty());
    gm.AddGold(1, {});
    Frame();
    gm.AddGold(1, {});
    Frame();
    EXPECT_EQ(JsonNode::Parse(ReadFile(FileIO::BackupPathOf(SavePath())))["currentGolds"].AsInt(),
              43);
    EXPECT_EQ(JsonNode::Parse(ReadFile(SavePath()))["activeCategory"].AsInt(), 2);
}

// Values no save of the game holds, each in a file that reads: the one value is mended, and
// the player's place, boards and found words stay.
TEST_F(SessionTest, ImpossibleValuesAreMendedAndTheBoardKept) {
    struct Case {
        std::string text;
        std::string logged;
        std::function<void(GameManager&)> check;
    };
    auto board = [](GameManager& gm) -> const BoardState& {
        return *gm.SavedBoardStates().at("1_1");
    };
    const std::vector<Case> cases = {
        {Replaced(Document(kBoard), "\"activeLevelIndex\":1", "\"activeLevelIndex\":-1"),
         "activeLevelIndex -1 is before the first level; taken as 0",
         [](GameManager& gm) {
             EXPECT_EQ(gm.ActiveCategoryId(), 2);
             EXPECT_EQ(gm.ActiveLevelIndex(), 0);
         }},
        {Document(Replaced(kBoard, "[\"1,0\"]", "[\"7,0\",\"1,0\"]")),
         "board 1_1: hint letter 7,0 names no cell of the grid; dropped",
         [&](GameManager& gm) {
             EXPECT_EQ(board(gm).hintLettersShown, (std::vector<std::pair<int, int>>{{1, 0}}));
         }},
        {Document(Replaced(kBoard, "[\"1,1\"]", "[\"1,1\",\"0,2\"]")),
         "board 1_1: egg 0,2 names no cell of the grid; dropped",
         [&](GameManager& gm) {
             EXPECT_EQ(board(gm).eggIndexes, (std::vector<std::pair<int, int>>{{1, 1}}));
         }},
        {Document(Replaced(kBoard, "[\"1,0\"]", "[\"10\"]")),
         "dropped hint letter pair \"10\" has no comma",
         [&](GameManager& gm) { EXPECT_TRUE(board(gm).hintLettersShown.empty()); }},
        {Document(Replaced(kBoard, "\"nextHintIndex\":1", "\"nextHintIndex\":5")),
         "nextHintIndex 5 is outside the 2 grid words; taken as 1",
         [&](GameManager& gm) { EXPECT_EQ(board(gm).nextHintIndex, 1); }},
        {Document(Replaced(kBoard, "\"nextHintIndex\":1", "\"nextHintIndex\":-4")),
         "nextHintIndex -4 is outside the 2 grid words; taken as 0",
         [&](GameManager& gm) { EXPECT_EQ(board(gm).nextHintIndex, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        WriteFile(SavePath(), c.text);
        GameManager& gm = session != nullptr ? *session : Build();
        Log::Capture log;
        gm.LanguageSet();
        EXPECT_EQ(log.Count(Log::Level::Warning, c.logged), 1);
        EXPECT_EQ(log.Count(Log::Level::Error), 0);
        EXPECT_EQ(gm.CurrentGolds(), 42);
        ASSERT_TRUE(gm.SavedBoardStates().contains("1_1"));
        EXPECT_EQ(board(gm).foundWords, (std::vector<bool>{true, false}));
        c.check(gm);
    }
}

// Save writes its document straight into text: it stays exactly the form that the value
// writer gives the document of ConvertBoardStateToJson's boards.
TEST_F(SessionTest, SaveTextIsTheFormOfTheDocumentWriter) {
    const auto expected = [](GameManager& gm) {
        JsonValue doc;
        doc.Add("currentGolds", gm.CurrentGolds());
        doc.Add("activeCategory", gm.ActiveCategoryId());
        doc.Add("activeLevelIndex", gm.ActiveLevelIndex());
        JsonValue::Array boards;
        for (const auto& [id, state] : gm.SavedBoardStates()) {
            boards.push_back(GameManager::ConvertBoardStateToJson(*state));
        }
        doc.Add("savedBoardStates", std::move(boards));
        doc.Add("lastWeeklyIndex", gm.LastWeeklyIndex());
        doc.Add("weeklyLevel", gm.WeeklyLevel());
        if (gm.ExtraWordCount() > 0) {
            doc.Add("extraWordCount", gm.ExtraWordCount());
        }
        return Utilities::ConvertToJsonString(doc);
    };
    // A weekly puzzle with a quote and a backslash, and extra words counted.
    WriteFile(SavePath(),
              "{\"currentGolds\":-7,\"activeCategory\":2,\"activeLevelIndex\":1,"
              "\"savedBoardStates\":[],\"lastWeeklyIndex\":3,\"weeklyLevel\":"
              "\"Haft\\\"a\\\\lık\",\"extraWordCount\":12}");
    GameManager& gm = Build();
    gm.LanguageSet();
    ASSERT_EQ(gm.ExtraWordCount(), 12);
    EXPECT_EQ(gm.SaveText(), expected(gm)) << "no boards";

    BoardState full;
    full.categoryId = -1;
    full.levelIndex = 2147483647;
    full.wordBoardSize = 2;
    full.nextHintIndex = 3;
    full.puzzleDimension = 4;
    full.version = 2;
    full.eggsShown = true;
    full.words = {u"ŞEKER", u"IĞDIR", u"çay"};
    full.puzzles = {"0;1;2", "a\"b\\c\n\x01", ""};
    full.foundWords = {true, false, true};
    full.tileLetters = std::u16string(u"ŞİĞ") + u'\0' + u"\"\\";
    full.hintLettersShown = {{1, 0}, {-2, 30}};
    full.eggIndexes = {{0, 0}};
    full.extraWords = {u"ÇİÇEK", u"EV"};
    BoardState empty;  // every list empty, nothing shown
    gm.SavedBoardStates()["weekly_3"] = std::make_shared<BoardState>(full);
    gm.SavedBoardStates()["1_0"] = std::make_shared<BoardState>(empty);
    EXPECT_EQ(gm.SaveText(), expected(gm)) << "two boards";

    gm.Save();
    Frame();
    EXPECT_EQ(ReadFile(SavePath()), SaveSeal::Seal(expected(gm))) << "the file Save writes";
}

// In the game the writer's thread writes the save while frames go on: the newest snapshot
// lands, and a save that fails is logged, a frame or two later, on the frame thread.
TEST_F(SessionTest, SavesInTheBackgroundLandNewestAndLogTheirFailures) {
    // The flag is set in the callback that Build takes, so it is in place before the first save.
    GameManager& gm = Build([](GameManager& g) { g.saveInBackground = true; });
    gm.LanguageSet();
    for (int golds = 1; golds <= 40; ++golds) {
        gm.SetCurrentGolds(golds);
        gm.Save();
        // Frames come only after every third save, the last one after 39, so snapshots are
        // replaced before they are written and 40 is still waiting when the loop ends.
        if (golds % 3 == 0) {
            Frame();
        }
    }
    const auto savedGolds = [&] {
        const std::optional<std::string> text = FileIO::ReadAll(SavePath());
        // -1 means that no file can be read yet, which the wait below takes as not done.
        return text ? JsonNode::Parse(*text)["currentGolds"].AsInt() : -1;
    };
    // The writer works in real time while the fake clock's frames fly: each frame waits a
    // little, as a frame of the game would.
    const auto soon = [&](const std::function<bool()>& done) {
        return loop->SecondsUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return done();
            },
            20);
    };
    ASSERT_GE(soon([&] { return savedGolds() == 40; }), 0);
    {
        const FileSizeLimit full(64);
        Log::Capture log;
        gm.SetCurrentGolds(41);
        gm.Save();
        // The failure happens on the writer's thread and reaches the log only through later
        // frames, so the test lets frames run until it appears.
        ASSERT_GE(soon([&] { return log.Count(Log::Level::Error, "GameManager.SaveData") > 0; }),
                  0);
        gm.SetCurrentGolds(42);
        gm.Save();
        // This time no frame follows: the failure must be logged by the time the flush returns,
        // which makes two in all.
        gm.FlushSaves();
        EXPECT_EQ(log.Count(Log::Level::Error, "GameManager.SaveData Exception : FileIO:"), 2);
        // A write that fails part way must leave the last good file untouched.
        EXPECT_EQ(savedGolds(), 40);  // the old save is whole
    }
    // The size limit ended with the block above. The earlier failures must not keep the writer
    // from saving again.
    gm.SetCurrentGolds(43);
    gm.Save();
    gm.FlushSaves();  // waits for the writer, as the game does when it stops
    EXPECT_EQ(savedGolds(), 43);
}

// A save makes again only the text of boards changed since the last one: whatever changed,
// in place or by a new board under an old id, in the board in play or any other, the file
// holds every board as it is now.
TEST_F(SessionTest, EverySaveWritesEachBoardAsItIsNow) {
    WriteFile(SavePath(), Document(kBoard));
    GameManager& gm = Build();
    gm.LanguageSet();
    auto& boards = gm.SavedBoardStates();
    BoardState other = *boards.at("1_1");
    other.levelIndex = 4;
    boards["1_4"] = std::make_shared<BoardState>(other);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"a word found", [&] { boards.at("1_1")->foundWords[1] = true; }},
        {"an extra word", [&] { boards.at("1_4")->extraWords.push_back(u"EVE"); }},
        {"a hint", [&] { boards.at("1_4")->hintLettersShown.emplace_back(0, 1); }},
        {"a letter", [&] { boards.at("1_1")->tileLetters[3] = u'Ç'; }},
        {"eggs shown", [&] { boards.at("1_4")->eggsShown = false; }},
        {"another board under an old id",
         [&] {
             auto fresh = std::make_shared<BoardState>(*boards.at("1_4"));
             fresh->nextHintIndex = 0;
             boards["1_4"] = fresh;
         }},
        {"a board added between",
         [&] {
             BoardState between = other;
             between.levelIndex = 2;
             boards["1_2"] = std::make_shared<BoardState>(between);
         }},
        {"a board gone", [&] { boards.erase("1_1"); }},
        {"the gold", [&] { gm.SetCurrentGolds(7); }},
        {"every board gone", [&] { boards.clear(); }},
        {"a board again", [&] { boards["1_4"] = std::make_shared<BoardState>(other); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        gm.Save();
        Frame();
        EXPECT_EQ(ReadFile(SavePath()), SaveSeal::Seal(gm.SaveText())) << what;
    }
    // Two saves in one step, a board changed between them: the second is written.
    boards.at("1_4")->foundWords[0] = false;
    gm.Save();
    boards.at("1_4")->foundWords[0] = true;
    gm.Save();
    Frame();
    EXPECT_EQ(ReadFile(SavePath()), SaveSeal::Seal(gm.SaveText()));
    EXPECT_NE(ReadFile(SavePath()).find("\"foundWords\":[True,"), std::string::npos);
}
