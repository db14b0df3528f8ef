/*
 * Exercises FileIO on real files, each test in a temporary folder of its own. It covers limited
 * reads, atomic writes with an optional backup, writes to user-named outputs, and setting a file
 * aside under a stamped name. Tests prepare files with plain streams and read results back through
 * FileIO, then also check the side files, since a write may use a temporary file and a backup next
 * to its target. One test forks a writer and kills it to check that no partial file is ever
 * visible.
 */
#include "platform/storage/FileIO.h"

#include "platform/system/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& file) {
    return FileIO::ReadAll(file).value_or("<none>");
}

// Writes without FileIO, so the starting state does not depend on the code under test. The stream
// is a temporary and closes at the end of the statement, so the content is in the file on return.
void Put(const fs::path& file, std::string_view content) {
    std::ofstream(file, std::ios::binary) << content;
}

// Formats a time as KeepAside does in its file names; 0 gives "19700101T000000". It uses UTC, so
// the local time zone makes no difference.
std::string Stamp(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return text;
}

}  // namespace

TEST(FileIOTest, ReadAllAndExists) {
    TempFolder temp;
    const fs::path file = temp / "save.dat";
    EXPECT_FALSE(FileIO::Exists(file));
    EXPECT_EQ(FileIO::ReadAll(file), std::nullopt);

    // The length is given because the content has a zero byte in the middle, where a plain literal
    // would end. Ş takes two bytes in UTF-8, which makes 14 bytes of JSON, the zero and four more:
    // 19.
    const std::string content("{\"a\":\"ŞEKER\"}\0tail", 19);
    Put(file, content);
    EXPECT_TRUE(FileIO::Exists(file));
    EXPECT_EQ(FileIO::ReadAll(file), content);

    Put(file, "");
    // An empty file reads as an empty string, not as nullopt, which is kept for a failed read.
    EXPECT_EQ(FileIO::ReadAll(file), "");
}

TEST(FileIOTest, ReadAllRefusesFoldersAndFilesOverTheLimit) {
    TempFolder temp;
    Log::Capture log;
    EXPECT_EQ(FileIO::ReadAll(temp.path()), std::nullopt);
    Put(temp / "big", std::string(1000, 'x'));
    // The limit itself is still allowed: 1000 bytes are refused at 999 and read at 1000.
    EXPECT_EQ(FileIO::ReadAll(temp / "big", 999), std::nullopt);
    EXPECT_EQ(log.Count(Log::Level::Warning, "over the limit of 999"), 1);
    EXPECT_EQ(FileIO::ReadAll(temp / "big", 1000)->size(), 1000u);
}

TEST(FileIOTest, WriteAtomicCreatesAndReplaces) {
    TempFolder temp;
    const fs::path file = temp / "save.dat";
    FileIO::WriteAtomic(file, "first", true);
    EXPECT_EQ(Slurp(file), "first");
    EXPECT_FALSE(FileIO::Exists(FileIO::BackupPathOf(file)));  // nothing to back up yet
    EXPECT_FALSE(FileIO::Exists(FileIO::TempPathOf(file)));

    FileIO::WriteAtomic(file, "second", false);
    EXPECT_EQ(Slurp(file), "second");
    EXPECT_FALSE(FileIO::Exists(FileIO::BackupPathOf(file)));
    EXPECT_FALSE(FileIO::Exists(FileIO::TempPathOf(file)));
}

// An output named by the user may be anything; run as root, replacing a device (by a
// rename over it) would break the machine. Only regular files are written, through links.
TEST(FileIOTest, WriteOutputRefusesWhatIsNotARegularFileAndFollowsLinksToOne) {
    TempFolder temp;
    const fs::path fifo = temp / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(temp / "folder");
    fs::create_symlink(fifo, temp / "to_fifo");
    fs::create_symlink(temp / "nothing", temp / "to_nothing");
    // Two of these are links: one leads to the pipe and one to nothing. A dangling link is refused
    // too, and its target is not created.
    for (const char* name : {"fifo", "to_fifo", "to_nothing", "folder"}) {
        SCOPED_TRACE(name);
        const fs::path target = temp / name;
        // symlink_status looks at the name itself without following it, so the check after the
        // call would notice a link replaced by a regular file.
        const fs::file_type before = fs::symlink_status(target).type();
        EXPECT_THROW(FileIO::WriteOutput(target, "state"), std::runtime_error);
        EXPECT_EQ(fs::symlink_status(target).type(), before);
        EXPECT_FALSE(FileIO::Exists(FileIO::TempPathOf(target)));
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_FALSE(FileIO::Exists(temp / "nothing"));

    std::ofstream(temp / "old.json") << "old";
    fs::create_symlink(temp / "old.json", temp / "link.json");
    // The content goes to the file behind the link and the link stays. A rename over the given
    // name would have replaced the link and left old.json unchanged.
    FileIO::WriteOutput(temp / "link.json", "new");
    EXPECT_TRUE(fs::is_symlink(temp / "link.json"));
    EXPECT_EQ(Slurp(temp / "old.json"), "new");
    FileIO::WriteOutput(temp / "fresh.json", "fresh");
    EXPECT_EQ(Slurp(temp / "fresh.json"), "fresh");
    FileIO::WriteOutput(temp / "old.json", "again");
    EXPECT_EQ(Slurp(temp / "old.json"), "again");
}

TEST(FileIOTest, WriteAtomicKeepsThePreviousFileAsBackup) {
    TempFolder temp;
    const fs::path file = temp / "save.dat";
    const fs::path backup = temp / "save.dat.bak";
    FileIO::WriteAtomic(file, "one", true);
    // The backup is one generation deep: after "one", "two" and "three" the file holds "three" and
    // the backup "two", and "one" is gone.
    FileIO::WriteAtomic(file, "two", true);
    EXPECT_EQ(Slurp(file), "two");
    EXPECT_EQ(Slurp(backup), "one");
    FileIO::WriteAtomic(file, "three", true);
    EXPECT_EQ(Slurp(file), "three");
    EXPECT_EQ(Slurp(backup), "two");
    // A write without backup leaves the old backup alone.
    FileIO::WriteAtomic(file, "four", false);
    EXPECT_EQ(Slurp(file), "four");
    EXPECT_EQ(Slurp(backup), "two");
    EXPECT_FALSE(FileIO::Exists(temp / "save.dat.tmp"));
    EXPECT_FALSE(FileIO::Exists(temp / "save.dat.bak.tmp"));
}

TEST(FileIOTest, WriteAtomicReplacesALeftoverTemporaryFile) {
    TempFolder temp;
    const fs::path file = temp / "save.dat";
    Put(FileIO::TempPathOf(file), "half a write from a crash");
    FileIO::WriteAtomic(file, "whole", true);
    EXPECT_EQ(Slurp(file), "whole");
    EXPECT_FALSE(FileIO::Exists(FileIO::TempPathOf(file)));
}

TEST(FileIOTest, WriteAtomicFailureThrowsWithPathAndLeavesTheFile) {
    TempFolder temp;
    const fs::path missing = temp / "no-such-folder" / "save.dat";
    try {
        FileIO::WriteAtomic(missing, "x", true);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        // The message has to name both the target path and the system's reason, so that a failed
        // save can be understood from the log alone.
        EXPECT_NE(what.find(missing.string()), std::string::npos) << what;
        EXPECT_NE(what.find("No such file or directory"), std::string::npos) << what;
    }
}

// A folder at one of the names a write uses (someone's folder, for all the game knows) is
// kept whole under another name; the write goes on, and the next one finds the name free.
TEST(FileIOTest, AFolderInTheWayOfAWriteIsKeptAsideAndTheWriteGoesOn) {
    // The empty suffix stands for the target itself; the others are the temporary file, the backup
    // and the backup's own temporary file.
    for (const char* suffix : {".tmp", ".bak", ".bak.tmp", ""}) {
        SCOPED_TRACE(suffix);
        TempFolder temp;
        const fs::path file = temp / "save.dat";
        FileIO::WriteAtomic(file, "old", true);
        const fs::path blocked = fs::path(file.string() + suffix);
        // A regular file already has this name, and create_directory would fail on it, so it has
        // to go first.
        if (blocked == file) {
            fs::remove(file);
        }
        fs::create_directory(blocked);
        Put(blocked / "photo.png", "someone's file");
        // Opened after the setup, so the single expected warning can only come from the write
        // below.
        Log::Capture log;
        FileIO::WriteAtomic(file, "new", true);
        EXPECT_EQ(Slurp(file), "new");
        EXPECT_EQ(log.Count(Log::Level::Warning, "was in the way"), 1);
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(temp.path())) {
            // The new name ends in a time stamp that is not known in advance, so only the part
            // before it is compared.
            if (entry.path().string().rfind(blocked.string() + ".broken-", 0) == 0) {
                EXPECT_EQ(Slurp(entry.path() / "photo.png"), "someone's file");
                ++kept;
            }
        }
        EXPECT_EQ(kept, 1);
        log.Clear();
        // With the folder moved away this is an ordinary write again: it logs nothing and backs up
        // the content of the write before.
        FileIO::WriteAtomic(file, "newer", true);
        EXPECT_EQ(Slurp(file), "newer");
        EXPECT_EQ(Slurp(FileIO::BackupPathOf(file)), "new");
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST(FileIOTest, WriteAtomicKeepsTheFileModeOfTheFileItReplaces) {
    TempFolder temp;
    const fs::path file = temp / "save.dat";
    FileIO::WriteAtomic(file, "one", false);
    // Differs from the usual mode of a new file, which also lets others read. Since the write puts
    // a new file in place of the old one, the mode has to be carried over explicitly.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    FileIO::WriteAtomic(file, "two", true);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A writer killed at any moment leaves the file whole: the old or the new content.
TEST(FileIOTest, AWriterKilledAtAnyMomentLeavesACompleteFile) {
    TempFolder temp;
    const fs::path file = temp / "save.dat";
    // The two contents differ in letter and length, so a cut or mixed file equals neither.
    const std::string a(200000, 'a');
    const std::string b(150000, 'b');
    FileIO::WriteAtomic(file, a, true);
    for (int round = 0; round < 8; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                try {
                    // Starts with b because the file holds a, so each write really changes the
                    // content.
                    FileIO::WriteAtomic(file, i % 2 == 0 ? b : a, true);
                } catch (...) {
                    // _exit ends the child without running destructors or the test framework's
                    // exit work, which belong to the parent; the temporary folder would otherwise
                    // be deleted under it. The code 3 marks a write that failed.
                    _exit(3);
                }
            }
        }
        // The delay grows from 5 to 54 ms over the eight rounds, so the kill lands at different
        // points of a write.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * round));
        // Meanwhile a reader only ever sees complete files.
        for (int i = 0; i < 20; ++i) {
            const std::string seen = Slurp(file);
            ASSERT_TRUE(seen == a || seen == b) << "size " << seen.size();
        }
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so nothing can change the file during the checks
        // below. The status also tells a killed writer from one that left with code 3.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        const std::string after = Slurp(file);
        EXPECT_TRUE(after == a || after == b) << "size " << after.size();
        // There may be no backup yet if the first child was killed before it made one, but one
        // that exists must be complete.
        if (FileIO::Exists(FileIO::BackupPathOf(file))) {
            const std::string backup = Slurp(FileIO::BackupPathOf(file));
            EXPECT_TRUE(backup == a || backup == b) << "size " << backup.size();
        }
        // The next write cleans up whatever the killed one left behind.
        FileIO::WriteAtomic(file, a, true);
        EXPECT_EQ(Slurp(file), a);
    }
}

TEST(FileIOTest, KeepAsideRenamesWithUtcStamp) {
    TempFolder temp;
    const fs::path file = temp / "save.dat";
    Put(file, "unreadable");
    // The clock is read on both sides of the call because the second may change in between; the
    // name must carry one of the two stamps.
    const std::time_t before = std::time(nullptr);
    const fs::path aside = FileIO::KeepAside(file);
    const std::time_t after = std::time(nullptr);
    EXPECT_FALSE(FileIO::Exists(file));
    EXPECT_EQ(Slurp(aside), "unreadable");
    EXPECT_EQ(aside.parent_path(), temp.path());
    const std::string name = aside.filename().string();
    EXPECT_TRUE(name == "save.dat.broken-" + Stamp(before) ||
                name == "save.dat.broken-" + Stamp(after))
        << name;
}

TEST(FileIOTest, KeepAsideNeverOverwrites) {
    TempFolder temp;
    const fs::path file = temp / "save.dat";
    // Take the names of this second and the next one.
    const std::time_t now = std::time(nullptr);
    // Taking two seconds' names leaves no free plain name even if the clock ticks over before the
    // call, so the new file has to get a numbered suffix.
    for (const std::time_t when : {now, now + 1}) {
        Put(temp / ("save.dat.broken-" + Stamp(when)), "older");
    }
    Put(file, "newest");
    const fs::path aside = FileIO::KeepAside(file);
    EXPECT_EQ(aside.filename().string().substr(aside.filename().string().size() - 2), "-1")
        << aside;
    EXPECT_EQ(Slurp(aside), "newest");
    Put(file, "newer still");
    // A second file set aside at nearly the same moment gets yet another name, and the earlier
    // ones keep their content.
    const fs::path second = FileIO::KeepAside(file);
    EXPECT_NE(second, aside);
    EXPECT_EQ(Slurp(second), "newer still");
    EXPECT_EQ(Slurp(aside), "newest");
    for (const std::time_t when : {now, now + 1}) {
        EXPECT_EQ(Slurp(temp / ("save.dat.broken-" + Stamp(when))), "older");
    }
}

TEST(FileIOTest, KeepAsideOfAMissingFileThrows) {
    TempFolder temp;
    EXPECT_THROW(FileIO::KeepAside(temp / "missing"), std::runtime_error);
}
