#include "platform/storage/FileWriter.h"
#include "support/Numbered.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/storage/FileIO.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

// Files land in the order given with their newest content; a failed write names its file
// and stops nothing after it; whatever is still queued is written before the writer goes.
TEST(FileWriterTest, WritesTheNewestContentInOrderAndReportsEachEnd) {
    TempFolder temp;
    const fs::path a = temp / "a.dat";
    const fs::path b = temp / "b.dat";
    const fs::path nowhere = temp / "missing" / "c.dat";
    auto writer = std::make_unique<FileWriter>();
    std::uint64_t last = 0;
    for (int i = 0; i < 200; ++i) {
        last = writer->Write(i % 2 == 0 ? a : b, "content " + std::to_string(i), true);
    }
    const std::uint64_t failed = writer->Write(nowhere, "lost", false);
    const std::uint64_t after = writer->Write(a, "after the failure", true);
    EXPECT_LT(last, failed);
    writer->Flush();
    EXPECT_TRUE(writer->Written(last));
    EXPECT_TRUE(writer->Written(after));
    EXPECT_EQ(FileIO::ReadAll(a), "after the failure");
    EXPECT_EQ(FileIO::ReadAll(b), "content 199");

    const std::vector<FileWriter::Result> results = writer->TakeResults();
    ASSERT_GE(results.size(), 3u);  // at least the last of each file
    EXPECT_LE(results.size(), 203u);
    // Tickets end in the order given; only the failed one carries an error, naming its file.
    for (std::size_t i = 1; i < results.size(); ++i) {
        EXPECT_LT(results[i - 1].ticket, results[i].ticket);
    }
    int errors = 0;
    for (const FileWriter::Result& r : results) {
        if (!r.error.empty()) {
            ++errors;
            EXPECT_EQ(r.file, nowhere);
            EXPECT_NE(r.error.find(nowhere.string()), std::string::npos) << r.error;
        }
    }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(results.back().ticket, after);
    EXPECT_TRUE(writer->TakeResults().empty());

    writer->Write(b, "at the end", true);
    writer.reset();
    EXPECT_EQ(FileIO::ReadAll(b), "at the end");
}

// A content replaced before its turn is never written: its ticket counts as over once the
// content that replaced it is on disk, never earlier.
TEST(FileWriterTest, AReplacedContentIsOverWithTheOneThatReplacedIt) {
    TempFolder temp;
    FileWriter writer;
    // Many files queued at once keep the writer busy while the first file is queued again.
    std::uint64_t firstOfA = writer.Write(temp / "a.dat", "old", true);
    for (int i = 0; i < 50; ++i) {
        writer.Write(temp / Numbered("f", i), std::string(4096, 'x'), false);
    }
    const std::uint64_t newOfA = writer.Write(temp / "a.dat", "new", true);
    while (!writer.Written(newOfA)) {
        if (writer.Written(firstOfA)) {
            // Over early only if it was written itself, before the newer content came.
            EXPECT_TRUE(FileIO::Exists(temp / "a.dat"));
        }
    }
    EXPECT_TRUE(writer.Written(firstOfA));
    EXPECT_EQ(FileIO::ReadAll(temp / "a.dat"), "new");
}
