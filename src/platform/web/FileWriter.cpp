#include "platform/storage/FileWriter.h"

#include <exception>
#include <functional>
#include <utility>

#include "platform/storage/FileIO.h"

// The browser gives the game one thread, and its data folder is in memory: a write is done
// before Write returns, and reaches IndexedDB through FileIO's note of the change. Results
// and tickets read as the desktop's do.

FileWriter::FileWriter() = default;

FileWriter::~FileWriter() = default;

std::uint64_t FileWriter::Write(std::filesystem::path file, std::string content, bool keepBackup) {
    return Write(
        std::move(file), [&content] { return std::move(content); }, keepBackup);
}

std::uint64_t FileWriter::Write(std::filesystem::path file, std::function<std::string()> make,
                                bool keepBackup) {
    // A page has no thread of its own for this: the content is made and written at once.
    const std::uint64_t ticket = nextTicket_++;
    Result result{file, ticket, {}};
    try {
        FileIO::WriteAtomic(file, make(), keepBackup);
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    results_.push_back(std::move(result));
    return ticket;
}

void FileWriter::Flush() {}

bool FileWriter::Written(std::uint64_t ticket) const {
    return ticket < nextTicket_;
}

std::vector<FileWriter::Result> FileWriter::TakeResults() {
    return std::exchange(results_, {});
}
