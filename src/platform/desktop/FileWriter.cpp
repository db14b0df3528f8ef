/*
 * Writes files on a thread of its own, so that callers need not wait for the disk. Write queues a
 * job, hands out a ticket and wakes Run, which makes and writes the content with the lock
 * released. Callers follow progress through Written, Flush and TakeResults. mutex_ guards the
 * queue, the tickets, writing_ and the results.
 */
#include "platform/storage/FileWriter.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/storage/FileIO.h"

FileWriter::FileWriter() : thread_([this] { Run(); }) {}

FileWriter::~FileWriter() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock so that Run cannot miss it between its test and its sleep. Jobs still
        // queued are written before join returns.
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::uint64_t FileWriter::Write(std::filesystem::path file, std::string content, bool keepBackup) {
    return Write(
        std::move(file), [content = std::move(content)]() mutable { return std::move(content); },
        keepBackup);
}

std::uint64_t FileWriter::Write(std::filesystem::path file, std::function<std::string()> make,
                                bool keepBackup) {
    std::uint64_t ticket = 0;
    {
        const std::lock_guard lock(mutex_);
        ticket = nextTicket_++;
        std::uint64_t first = ticket;
        // The older content of the file would be replaced at once: it is not written at all.
        std::erase_if(queue_, [&](const Job& job) {
            if (job.file != file) {
                return false;
            }
            // The new job answers for the tickets it replaces: if 5 replaces a waiting 3,
            // firstTicket is 3 and Written(3) stays false until the newer content is through.
            first = std::min(first, job.firstTicket);
            return true;
        });
        queue_.push_back({std::move(file), std::move(make), keepBackup, ticket, first});
    }
    wake_.notify_one();
    return ticket;
}

void FileWriter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && writing_ == 0; });
}

bool FileWriter::Written(std::uint64_t ticket) const {
    const std::lock_guard lock(mutex_);
    // Over unless it or a newer content of its file still waits or is being written.
    std::uint64_t oldestOpen = writing_ != 0 ? writing_ : nextTicket_;
    for (const Job& job : queue_) {
        oldestOpen = std::min(oldestOpen, job.firstTicket);
    }
    // May answer late but not early: while a job with firstTicket 3 is open, a finished 4 also
    // counts as open. A failed write counts as over.
    return ticket < oldestOpen;
}

std::vector<FileWriter::Result> FileWriter::TakeResults() {
    const std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
}

void FileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            return;  // stopping, and everything is written
        }
        Job job = std::move(queue_.front());
        queue_.pop_front();
        writing_ = job.firstTicket;
        lock.unlock();
        Result result{job.file, job.ticket, {}};
        try {
            // make runs here on the writer thread, without the lock, so whatever it reads must
            // stay valid and unshared until then. Its exceptions end up in the result like those
            // of the write.
            FileIO::WriteAtomic(job.file, job.make(), job.keepBackup);
        } catch (const std::exception& e) {
            result.error = e.what();
        }
        lock.lock();
        writing_ = 0;
        results_.push_back(std::move(result));
        if (queue_.empty()) {
            idle_.notify_all();
        }
    }
}
