#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "components/Toast.h"
#include "platform/storage/FileIO.h"
#include "platform/system/Log.h"
#include "platform/ui/Text.h"
#include "session/SaveSeal.h"
#include "support/FileSizeLimit.h"
#include "support/SceneHarness.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The text of the toast on screen, "" when none is.
std::string ToastText() {
    Toast* toast = Toast::instance();
    if (toast == nullptr || !toast->isShowing()) {
        return "";
    }
    return toast->messageTransform->gameObject().GetComponent<ui::Text>()->text();
}

// Needs the file's full name directly before ".broken-", so copies of other files in the folder do
// not count. Names with "-wal" are left out, so a database set aside together with that companion
// counts once.
int BrokenCopiesOf(const fs::path& file) {
    int found = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        found += name.starts_with(file.filename().string() + ".broken-") &&
                         name.find("-wal") == std::string::npos
                     ? 1
                     : 0;
    }
    return found;
}

std::string Progress(int golds, int level) {
    return "{\"currentGolds\":" + std::to_string(golds) +
           ",\"activeCategory\":1,\"activeLevelIndex\":" + std::to_string(level) +
           ",\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
}

}  // namespace

TEST(DataSafetySceneTest, ADamagedSaveFileIsKeptAsideAndTheBackupLoadsAndThePlayerIsTold) {
    // One bit of the gold flipped in a file the game wrote: "30" reads "20", but the
    // checksum no longer matches.
    std::string flipped = SaveSeal::Seal(Progress(30, 4));
    flipped[std::string("{\"currentGolds\":").size()] ^= 1;
    struct Case {
        const char* what;
        std::string saveText;  // "" : no save file
        const char* toast;
        int keptAside;
    };
    const std::vector<Case> cases = {
        {"cut off by a crash of the disk", "{\"currentGolds\":3", "saveRestored", 1},
        {"one bit flipped", flipped, "saveRestored", 1},
        {"missing beside its backup", "", "saveRecovered", 0},
    };
    for (const char* lang : {"tr", "en"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(lang) + ", " + c.what);
            SceneHarness h(SceneHarness::With([&](SceneHarness::Options& o) {
                o.lang = lang;
                o.textTables = true;
                o.saveText = c.saveText.empty() ? "{}" : c.saveText;
            }));
            const fs::path save = GameManager::SaveDataPath(h.dataDir(), lang);
            if (c.saveText.empty()) {
                fs::remove(save);
            }
            WriteText(FileIO::BackupPathOf(save), Progress(77, 2));
            h.Run("wait 0.5");
            EXPECT_EQ(h.State()["screen"].Value(), "main");
            EXPECT_EQ(h.session().CurrentGolds(), 77);
            EXPECT_EQ(h.session().ActiveLevelIndex(), 2);
            EXPECT_EQ(ToastText(), Language::getText(c.toast));
            EXPECT_NE(ToastText(), c.toast);  // a text of the table, not its key
            EXPECT_EQ(BrokenCopiesOf(save), c.keptAside);
            EXPECT_EQ(JsonNode::Parse(FileIO::ReadAll(save).value())["currentGolds"].AsInt(), 77);
        }
    }
}

TEST(DataSafetySceneTest, ADamagedSettingsStoreIsRestoredFromItsBackupAndThePlayerIsTold) {
    // With two languages, falling back to one fixed default would fail at least one of the rounds.
    for (const char* lang : {"tr", "en"}) {
        SCOPED_TRACE(lang);
        TempFolder data;
        {
            Settings settings(data / Settings::FileName);
            settings.SetString("LANG", lang);
        }
        WriteText(GameManager::SaveDataPath(data.path(), lang), Progress(12, 1));
        // Nothing of the store is left in its own file, so the stored language has to come from
        // the backup.
        WriteText(data / Settings::FileName, "no database at all" + std::string(4096, '\x01'));
        const fs::path dataDir = data.path();
        SceneHarness h(SceneHarness::With([&](SceneHarness::Options& o) {
                           o.lang = "";  // the stored choice decides, as at a real start
                           o.textTables = true;
                       }),
                       &dataDir);
        h.Run("wait 0.5");
        EXPECT_EQ(Language::GetLanguage(), lang);  // the store's language came back
        EXPECT_EQ(h.State()["screen"].Value(), "main");
        EXPECT_EQ(h.session().CurrentGolds(), 12);
        EXPECT_EQ(ToastText(), Language::getText("settingsRestored"));
        EXPECT_EQ(BrokenCopiesOf(data / Settings::FileName), 1);
    }
}

TEST(DataSafetySceneTest, OnAFullDiskTheOldSaveSurvivesAndThePlayerIsToldOnce) {
    SceneHarness h(SceneHarness::With([](SceneHarness::Options& o) { o.textTables = true; }));
    const fs::path save = GameManager::SaveDataPath(h.dataDir(), "tr");
    h.Run("wait 0.5\nclick Continue\nwait 3");
    ASSERT_TRUE(h.session().ActiveBoardState());
    // Taken once the board is in play and before the limit applies, as the text that the failed
    // saves must leave untouched.
    const std::string before = FileIO::ReadAll(save).value();
    {
        // The limit lasts until the end of this block, and saves work again after it.
        const FileSizeLimit full(64);
        Log::Capture log;
        // Finding a word makes the game save, and this is the first save to fail.
        h.Run("find ARA\nwait 1");
        EXPECT_EQ(FileIO::ReadAll(save), before);  // the old save is whole
        EXPECT_GE(log.Count(Log::Level::Error, "GameManager.SaveData Exception"), 1);
        EXPECT_EQ(ToastText(), Language::getText("saveFailed"));
        // Lets the first toast go away, so that a second one would be noticed.
        h.Run("wait 4");
        // A second change means a second failed save, which must stay silent.
        h.session().AddGold(5, {});
        h.Run("wait 1");
        EXPECT_EQ(FileIO::ReadAll(save), before);
        EXPECT_EQ(ToastText(), "");  // told once while it keeps failing
        // An empty text alone could hide a toast that is still waiting its turn.
        EXPECT_TRUE(Toast::instance()->queue().empty());
    }
    // A full disk is no damage: the settings store stays where it is.
    EXPECT_EQ(BrokenCopiesOf(h.dataDir() / Settings::FileName), 0);
    // Room again: the next save holds everything since.
    h.session().AddGold(1, {});
    h.Run("wait 0.5");
    const JsonNode saved = JsonNode::Parse(FileIO::ReadAll(save).value());
    // Includes the 5 golds given while the disk was full, since a save writes the whole state and
    // not just the latest change.
    EXPECT_EQ(saved["currentGolds"].AsInt(), h.session().CurrentGolds());
    // ARA, the first of the level's two words, was found during the failure and is now on disk;
    // the other is still open.
    EXPECT_NE(FileIO::ReadAll(save).value().find("\"foundWords\":[True,False]"), std::string::npos);
}

TEST(DataSafetySceneTest, FoldersAtTheNamesASaveUsesDoNotStopSaving) {
    SceneHarness h(SceneHarness::With([](SceneHarness::Options& o) { o.textTables = true; }));
    const fs::path save = GameManager::SaveDataPath(h.dataDir(), "tr");
    for (const fs::path& name : {FileIO::TempPathOf(save), FileIO::BackupPathOf(save),
                                 fs::path(FileIO::BackupPathOf(save).string() + ".tmp")}) {
        fs::create_directories(name);
        // A file inside makes the folder non-empty, so a plain remove would fail on it and its
        // content can be followed to the new place.
        WriteText(name / "notes.txt", "kept");
    }
    Log::Capture log;
    h.Run("wait 0.5\nclick Continue\nwait 3\nfind ARA\nwait 1");
    EXPECT_EQ(log.Count(Log::Level::Error, "GameManager.SaveData Exception"), 0);
    // One warning for each of the three folders: once moved, a folder does not get in the way of
    // later saves.
    EXPECT_EQ(log.Count(Log::Level::Warning, "was in the way"), 3);
    EXPECT_NE(FileIO::ReadAll(save).value().find("\"foundWords\":[True,False]"), std::string::npos);
    EXPECT_NE(ToastText(), Language::getText("saveFailed"));
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(h.dataDir())) {
        if (entry.path().filename().string().find(".broken-") != std::string::npos) {
            // The content is read as well, so a folder that was made anew under the broken name
            // would not count.
            kept += FileIO::ReadAll(entry.path() / "notes.txt") == "kept" ? 1 : 0;
        }
    }
    EXPECT_EQ(kept, 3);
}

// A settings store whose file cannot be read (damaged here, with no backup; a full disk
// does the same) has lost the language chosen, not the player: the newest save file names
// it, and the player goes on where they were instead of starting as a new player.
TEST(DataSafetySceneTest, ASettingsStoreThatCannotBeReadIsNoFirstStart) {
    for (const char* lang : {"tr", "en"}) {
        SCOPED_TRACE(lang);
        // The system speaks the other language, which has no save file.
        const ScopedEnv system("LANGUAGE", std::string(lang) == "tr" ? "en" : "tr");
        TempFolder data;
        WriteText(GameManager::SaveDataPath(data.path(), lang), Progress(12, 1));
        WriteText(data / Settings::FileName, "no database at all" + std::string(4096, '\x01'));
        const fs::path dataDir = data.path();
        SceneHarness h(SceneHarness::With([&](SceneHarness::Options& o) {
                           o.lang = "";  // the stored choice decides, as at a real start
                           o.textTables = true;
                       }),
                       &dataDir);
        h.Run("wait 0.5");
        EXPECT_EQ(Language::GetLanguage(), lang);
        EXPECT_EQ(h.State()["screen"].Value(), "main");
        EXPECT_EQ(h.session().CurrentGolds(), 12);
        EXPECT_EQ(h.session().ActiveLevelIndex(), 1);
        EXPECT_EQ(h.engine.settings().GetString("LANG"), lang);  // chosen again, for good
    }
}
