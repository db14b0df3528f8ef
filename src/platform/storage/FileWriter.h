#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Writes whole files with FileIO::WriteAtomic on a thread of its own, so that the write and
// its flushes to disk never hold up a frame. Files are written in the order they were given;
// content given again for a file whose earlier content has not been started yet replaces it
// (only the newest state of a file is worth a flush) and moves to the back of the line. The
// crash safety is WriteAtomic's: at every moment each file holds one complete content.
class FileWriter {
public:
    // How one write ended: `error` is empty when the file was written.
    struct Result {
        std::filesystem::path file;
        std::uint64_t ticket = 0;
        std::string error;
    };

    FileWriter();
    // Writes everything still queued, then stops the thread.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Queues `content` for `file`; returns the ticket that Written() and the result carry.
    std::uint64_t Write(std::filesystem::path file, std::string content, bool keepBackup);
    // The same, the content made by `make` on the writer's thread when its turn comes (never,
    // when newer content replaces it first). An exception from `make` fails the write.
    std::uint64_t Write(std::filesystem::path file, std::function<std::string()> make,
                        bool keepBackup);
    // Blocks until everything queued so far has been written (or has failed).
    void Flush();
    // True when the write of `ticket` is over: it, or a newer content of its file that
    // replaced it, has been written (or has failed).
    bool Written(std::uint64_t ticket) const;
    // The results of the writes finished since the last call, in the order they ended.
    std::vector<Result> TakeResults();

private:
    struct Job {
        std::filesystem::path file;
        std::function<std::string()> make;
        bool keepBackup = false;
        std::uint64_t ticket = 0;
        // The oldest ticket this job stands for: that of the content it replaced, if any.
        std::uint64_t firstTicket = 0;
    };

    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    // The oldest ticket of the job being written, 0 when none is.
    std::uint64_t writing_ = 0;
    std::vector<Result> results_;
    std::uint64_t nextTicket_ = 1;
    bool stopping_ = false;
    std::thread thread_;
};
