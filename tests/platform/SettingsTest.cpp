/*
 * Exercises a key-value store kept in an SQLite file, from plain typed reads and writes to files
 * that are damaged, foreign or out of reach. Each test works in a TempFolder of its own, and a
 * Log::Capture started before the opening counts the lines that opening writes. Where a test needs
 * a second process, InChildProcess runs the writes or the opening in a fork and hands back an exit
 * code, and the parent then reads the same file. BrokenCopies finds the files the store has set
 * aside, so a test can tell how many there are and compare their bytes with what was damaged.
 */
#include "platform/storage/Settings.h"

#include "platform/storage/FileIO.h"
#include "platform/system/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

namespace fs = std::filesystem;

namespace {

// Runs `body` in a child process that ends with _exit (no destructors, no clean close of the
// store, as after a crash) and returns its exit code.
int InChildProcess(const std::function<int()>& body) {
    // The child works on a copy of the parent's memory: `body` can read captured locals, but only
    // files and the exit code come back.
    const pid_t child = fork();
    if (child == 0) {
        int code = 100;
        try {
            code = body();
        } catch (...) {
            // An exception must not leave this branch, or the child would carry on through the
            // remaining tests as a second test runner.
            code = 101;
        }
        // _exit also leaves the output buffers copied from the parent unwritten, so no test output
        // appears twice.
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // WEXITSTATUS means something only after a normal exit; a child ended by a signal gives -1,
    // which no caller expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Lists the files beside `file` whose names begin with its own name and ".broken-", passing over
// "-wal" and "-journal" companions so that one set-aside store counts once. The folder must exist,
// or the iterator throws. The order is unspecified, so callers check that there is exactly one
// before they use broken[0].
std::vector<fs::path> BrokenCopies(const fs::path& file) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(file.filename().string() + ".broken-") &&
            name.find("-wal") == std::string::npos && name.find("-journal") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

}  // namespace

// The other tests build their paths from the constant and would pass with any name; this one pins
// the name itself, which decides whether an existing file is found again.
TEST(SettingsTest, FileNameOfTheGame) {
    EXPECT_STREQ(Settings::FileName, "settings.sqlite");
}

// A key holds one value with one type, and a getter of another type answers with its default
// instead of converting.
TEST(SettingsTest, ValuesKeepTheirType) {
    TempFolder temp;
    Settings settings(temp / Settings::FileName);
    EXPECT_TRUE(settings.IsPersistent());
    settings.SetInt("EFFECT", 1);
    settings.SetFloat("volume", 0.25f);
    settings.SetString("LANG", "tr");

    EXPECT_EQ(settings.GetInt("EFFECT"), 1);
    EXPECT_EQ(settings.GetFloat("volume"), 0.25f);
    EXPECT_EQ(settings.GetString("LANG"), "tr");

    // Another type's getter gives its default.
    EXPECT_EQ(settings.GetInt("LANG", -7), -7);
    // -7 is neither 0 nor 1, so a getter that rounded 0.25 in either direction would be caught.
    EXPECT_EQ(settings.GetInt("volume", -7), -7);
    EXPECT_EQ(settings.GetFloat("EFFECT", 9.5f), 9.5f);
    EXPECT_EQ(settings.GetString("EFFECT", "none"), "none");
    EXPECT_EQ(settings.GetString("volume"), "");

    // Absent keys give the defaults.
    EXPECT_EQ(settings.GetInt("missing"), 0);
    EXPECT_EQ(settings.GetInt("missing", 1), 1);
    EXPECT_EQ(settings.GetFloat("missing"), 0.0f);
    EXPECT_EQ(settings.GetString("missing", "x"), "x");

    // Setting another type replaces the value and its type.
    settings.SetString("EFFECT", "on");
    // EFFECT held the integer 1 until now; 5 shows that the old integer does not live on beside
    // the new string.
    EXPECT_EQ(settings.GetInt("EFFECT", 5), 5);
    EXPECT_EQ(settings.GetString("EFFECT"), "on");
}

TEST(SettingsTest, EdgeValuesRoundTrip) {
    TempFolder temp;
    Settings settings(temp / Settings::FileName);
    using namespace std::string_literals;
    // The s suffix keeps the full length; a plain literal would end at the first NUL, as "a". The
    // quotes and the SQL would break a statement that had the value pasted into its text.
    const std::string binary = "a\0b\xff\n'\"; DROP TABLE settings; --"s;
    const std::string key = "ke'y\0with nul"s;
    const struct {
        int value;
    } ints[] = {{0}, {-1}, {std::numeric_limits<int>::min()}, {std::numeric_limits<int>::max()}};
    // Each round overwrites the same key, and 12345 is not in the table, so a write that got lost
    // cannot pass.
    for (const auto& c : ints) {
        settings.SetInt("int", c.value);
        EXPECT_EQ(settings.GetInt("int", 12345), c.value);
    }
    // A float widened to double and narrowed again is unchanged, so exact comparison is fair even
    // for 0.1f. Since -0.0f == 0.0f, the sign of zero is not compared.
    for (const float value :
         {0.0f, -0.0f, 1e-30f, 3.4e38f, -1.5f, 0.1f, std::numeric_limits<float>::infinity()}) {
        settings.SetFloat("float", value);
        EXPECT_EQ(settings.GetFloat("float", 7), value);
    }
    // NaN is unequal even to itself, hence isnan below. SQLite turns a bound NaN into NULL, so
    // this value does not come back by itself as other floats do.
    settings.SetFloat("float", std::nanf(""));
    EXPECT_TRUE(std::isnan(settings.GetFloat("float", 7)));

    settings.SetString(key, binary);
    EXPECT_EQ(settings.GetString(key), binary);
    EXPECT_FALSE(settings.HasKey("ke'y"));  // the key's NUL is part of it
    settings.SetString("FoundWords", ",ŞEKER,ÇİĞDEM,");
    EXPECT_EQ(settings.GetString("FoundWords"), ",ŞEKER,ÇİĞDEM,");
    settings.SetString("", "empty key");
    EXPECT_EQ(settings.GetString(""), "empty key");
    // 1 << 20 is 1,048,576 bytes, far more than one database page holds.
    const std::string big(1 << 20, 'z');
    settings.SetString("big", big);
    EXPECT_EQ(settings.GetString("big"), big);
}

TEST(SettingsTest, HasKeyDeleteKeyAndDeleteAll) {
    TempFolder temp;
    Settings settings(temp / Settings::FileName);
    EXPECT_FALSE(settings.HasKey("EFFECT"));
    // Zero is also what GetInt gives for an absent key, so HasKey has to look for the entry and
    // not at its value.
    settings.SetInt("EFFECT", 0);
    settings.SetString("LANG", "en");
    settings.SetFloat("f", 1);
    EXPECT_TRUE(settings.HasKey("EFFECT"));
    EXPECT_TRUE(settings.HasKey("LANG"));
    EXPECT_TRUE(settings.HasKey("f"));

    settings.DeleteKey("EFFECT");
    EXPECT_FALSE(settings.HasKey("EFFECT"));
    // The stored value was 0; getting the default 1 shows that the entry is gone and not merely
    // reset.
    EXPECT_EQ(settings.GetInt("EFFECT", 1), 1);
    settings.DeleteKey("EFFECT");  // deleting an absent key is harmless
    EXPECT_TRUE(settings.HasKey("LANG"));

    settings.DeleteAll();
    EXPECT_FALSE(settings.HasKey("LANG"));
    EXPECT_FALSE(settings.HasKey("f"));
    // DeleteAll empties the store but leaves it open for further writes.
    settings.SetInt("after", 3);
    EXPECT_EQ(settings.GetInt("after"), 3);
}

TEST(SettingsTest, WritesSurviveTheEndOfTheProcessThatMadeThem) {
    TempFolder temp;
    const fs::path file = temp / Settings::FileName;
    const int code = InChildProcess([&] {
        Settings settings(file);
        settings.SetInt("EFFECT", 0);
        settings.SetInt("END_GAME", 6);
        settings.SetFloat("volume", 0.75f);
        settings.SetString("LANG", "tr");
        settings.SetString("gone", "soon");
        settings.DeleteKey("gone");
        // A child whose store lived only in memory returns 1, and the ASSERT then stops the test
        // before values are looked for that never reached the file.
        return settings.IsPersistent() ? 0 : 1;  // _exit: no destructor, no clean close
    });
    ASSERT_EQ(code, 0);

    Log::Capture log;
    Settings reopened(file);
    // The default 1 differs from the stored 0, so a missing entry cannot pass for the written one.
    EXPECT_EQ(reopened.GetInt("EFFECT", 1), 0);
    EXPECT_EQ(reopened.GetInt("END_GAME"), 6);
    EXPECT_EQ(reopened.GetFloat("volume"), 0.75f);
    EXPECT_EQ(reopened.GetString("LANG"), "tr");
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_EQ(log.Count(Log::Level::Error, ""), 0);
    EXPECT_TRUE(BrokenCopies(file).empty());
}

TEST(SettingsTest, AnOpenStoreSeesWritesOfAnotherProcess) {
    TempFolder temp;
    const fs::path file = temp / Settings::FileName;
    // This store stays open across the fork. The child opens its own, because an SQLite connection
    // must not be carried into a forked process, and _exit keeps the child from destroying its
    // copy of this one.
    Settings settings(file);
    settings.SetInt("counter", 1);
    ASSERT_EQ(InChildProcess([&] {
                  Settings other(file);
                  if (other.GetInt("counter") != 1) {
                      return 2;
                  }
                  other.SetInt("counter", 2);
                  return 0;
              }),
              0);
    // 1 was written through this very object, so the read has to go back to the file to see the 2.
    EXPECT_EQ(settings.GetInt("counter"), 2);
}

TEST(SettingsTest, ReopeningInTheSameProcessKeepsValues) {
    TempFolder temp;
    const fs::path file = temp / "nested" / "folder" / Settings::FileName;
    {
        Settings settings(file);  // the folder is made
        settings.SetString("PURCHASES", "gold_1,gold_2");
    }
    // After a clean close the store is one file, beside its backup.
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(fs::exists(FileIO::BackupPathOf(file)));
    // A "-wal", "-shm" or "-journal" file left behind would raise the count to 3.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              2);
    Settings settings(file);
    EXPECT_EQ(settings.GetString("PURCHASES"), "gold_1,gold_2");
}

TEST(SettingsTest, ACorruptStoreIsKeptAsideWithOneErrorLine) {
    TempFolder temp;
    const fs::path file = temp / Settings::FileName;
    // An SQLite file starts with the text "SQLite format 3", so these bytes are refused as no
    // database.
    const std::string garbage =
        "this is not a database \x01\x02\x03 at all, just bytes" + std::string(5000, '\xAB');
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the store opens it.
    std::ofstream(file, std::ios::binary) << garbage;

    Log::Capture log;
    Settings settings(file);
    EXPECT_EQ(log.Count(Log::Level::Error, ""), 1);
    EXPECT_EQ(log.Count(Log::Level::Error, file.string()), 1);
    EXPECT_EQ(log.Count(Log::Level::Warning, ""), 0);
    EXPECT_TRUE(settings.IsPersistent());

    const std::vector<fs::path> broken = BrokenCopies(file);
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(FileIO::ReadAll(broken[0]), garbage);  // kept as it was

    // The fresh store works and lasts.
    EXPECT_FALSE(settings.HasKey("LANG"));
    settings.SetString("LANG", "en");
    EXPECT_EQ(settings.GetString("LANG"), "en");
    Settings reopened(file);
    EXPECT_EQ(reopened.GetString("LANG"), "en");
    // Still 1: opening the fresh file a second time reports nothing new.
    EXPECT_EQ(log.Count(Log::Level::Error, ""), 1);
}

TEST(SettingsTest, DamageInsideAValidDatabaseIsFoundAtOpening) {
    TempFolder temp;
    const fs::path file = temp / Settings::FileName;
    {
        Settings settings(file);
        // 2000 values of 100 bytes make at least 200,000 bytes, well beyond the stretch
        // overwritten below.
        for (int i = 0; i < 2000; ++i) {
            settings.SetString("key" + std::to_string(i), std::string(100, 'v'));
        }
    }
    // Overwrite pages after the header, leaving the header intact.
    {
        // in together with out keeps the contents; out alone would empty the file.
        std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
        // Writing starts at byte 4196 and covers 20,000 bytes. With SQLite's default page of 4096
        // bytes the first page stays whole, so the file still looks like a database.
        stream.seekp(4096 + 100);
        const std::string noise(20000, '\x5A');
        stream.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    Log::Capture log;
    Settings settings(file);
    // Checked before any value is read: the opening itself has to find the damage.
    EXPECT_EQ(log.Count(Log::Level::Error, file.string()), 1);
    EXPECT_EQ(BrokenCopies(file).size(), 1u);
    settings.SetInt("works", 1);
    EXPECT_EQ(settings.GetInt("works"), 1);
}

TEST(SettingsTest, AStoreThatCannotBeMadeLivesInMemory) {
    TempFolder temp;
    std::ofstream(temp / "file") << "x";
    // No folder can be made below a regular file, whoever runs the test, so this needs no change
    // of permissions.
    const fs::path impossible = temp / "file" / Settings::FileName;  // below a regular file
    Log::Capture log;
    Settings settings(impossible);
    EXPECT_FALSE(settings.IsPersistent());
    EXPECT_EQ(log.Count(Log::Level::Error, impossible.string()), 1);
    settings.SetInt("EFFECT", 0);
    EXPECT_EQ(settings.GetInt("EFFECT", 1), 0);
}

TEST(SettingsTest, ADifferentDatabaseInThePlaceIsKeptAside) {
    TempFolder temp;
    const fs::path file = temp / Settings::FileName;
    // Another program's database with a table of our name but other columns.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The file is a sound database, so only a look at the table's columns can tell that it is not
    // a settings store.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings(a, b)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    Log::Capture log;
    Settings settings(file);
    EXPECT_EQ(log.Count(Log::Level::Error, file.string()), 1);
    settings.SetInt("x", 1);
    EXPECT_EQ(settings.GetInt("x"), 1);
}

TEST(SettingsTest, ADamagedStoreIsReplacedByItsBackupWithTheValuesOfTheLastClose) {
    TempFolder temp;
    const fs::path file = temp / Settings::FileName;
    {
        // The end of this scope closes the store, which leaves the backup that the next opening
        // falls back on.
        Settings settings(file);
        settings.SetString("LANG", "en");
        settings.SetInt("EFFECT", 0);
    }
    const std::string garbage = "not a database" + std::string(5000, '\xAB');
    std::ofstream(file, std::ios::binary | std::ios::trunc) << garbage;

    Log::Capture log;
    {
        Settings settings(file);
        EXPECT_TRUE(settings.RestoredFromBackup());
        EXPECT_TRUE(settings.IsPersistent());
        EXPECT_EQ(settings.GetString("LANG"), "en");
        EXPECT_EQ(settings.GetInt("EFFECT", 1), 0);
        EXPECT_EQ(log.Count(Log::Level::Error, ""), 1);
        // Together with the total of 1 above, this shows that damage and restoring are told in one
        // line.
        EXPECT_EQ(log.Count(Log::Level::Error, "restored the backup"), 1);
        const std::vector<fs::path> broken = BrokenCopies(file);
        ASSERT_EQ(broken.size(), 1u);
        EXPECT_EQ(FileIO::ReadAll(broken[0]), garbage);
    }

    // A backup that is no database either: a fresh store, and both files stay as they were.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << garbage;
    std::ofstream(FileIO::BackupPathOf(file), std::ios::binary | std::ios::trunc) << "junk";
    // Drops the lines of the first half, so the count below belongs to this opening alone.
    log.Clear();
    Settings fresh(file);
    EXPECT_FALSE(fresh.RestoredFromBackup());
    EXPECT_FALSE(fresh.HasKey("LANG"));
    EXPECT_EQ(log.Count(Log::Level::Error, "the backup is unusable too"), 1);
    // One copy from each half: the second must get a name of its own and not replace the first.
    EXPECT_EQ(BrokenCopies(file).size(), 2u);
}

// Permission is not damage: the file is sound, and renaming it aside would lose it for the
// next start, when the permission may be back.
TEST(SettingsTest, AStoreThatCannotBeOpenedForWantOfPermissionIsLeftAlone) {
    TempFolder temp;
    const fs::path file = temp / Settings::FileName;
    {
        Settings settings(file);
        settings.SetString("LANG", "en");
    }
    const std::optional<std::string> before = FileIO::ReadAll(file);
    fs::permissions(file, fs::perms::none);
    // Root reads any file: the store is opened by an unprivileged user in a child.
    fs::permissions(temp.path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const int code = InChildProcess([&] {
        // Root drops its rights first, the group before the user, since after setuid the process
        // may no longer change its group. Each failure has its own code, 3 to 6, so the parent's
        // message shows which step failed.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            return 3;
        }
        Log::Capture log;
        Settings settings(file);
        if (settings.IsPersistent()) {
            return 4;
        }
        if (log.Count(Log::Level::Error, "for want of permission") != 1 ||
            log.Count(Log::Level::Error, "Permission denied") != 1) {
            return 5;
        }
        settings.SetInt("x", 1);  // the session goes on in memory
        return settings.GetInt("x") == 1 ? 0 : 6;
    });
    // EXPECT and not ASSERT, so that the permissions are given back below even after a failure;
    // the last comparison has to read the file.
    EXPECT_EQ(code, 0);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(BrokenCopies(file).empty());
    EXPECT_EQ(FileIO::ReadAll(file), before);
}
