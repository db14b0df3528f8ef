#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

// Writes that come in together, committed as one transaction (one sync to the disk). Each
// caller of Write waits until its write is committed; the first caller to find no commit
// under way makes the next one, with every write queued by then. A store that syncs each
// commit takes as many writes a second as it takes commits, times the writes that wait.
template <class Handle>
class GroupCommit {
public:
    // One write of a batch: `apply` runs it on the store's handle; `error` is what it threw
    // or what the commit of its batch threw.
    struct Entry {
        const std::function<void(Handle)>* apply = nullptr;
        std::exception_ptr error;
        bool done = false;
    };
    // Commits a batch: runs every entry's apply in one transaction, setting the errors.
    using Committer = std::function<void(std::vector<Entry*>& batch)>;

    explicit GroupCommit(Committer commit) : commit_(std::move(commit)) {}

    // Runs `apply` in the next commit; returns once it is committed, or throws what it or the
    // commit threw.
    void Write(const std::function<void(Handle)>& apply) {
        Entry entry;
        entry.apply = &apply;
        std::unique_lock<std::mutex> lock(mutex_);
        queue_.push_back(&entry);
        while (!entry.done) {
            if (committing_) {
                committed_.wait(lock);
                continue;
            }
            committing_ = true;
            std::vector<Entry*> batch;
            batch.swap(queue_);
            lock.unlock();
            try {
                commit_(batch);
            } catch (...) {
                for (Entry* e : batch) {
                    e->error = std::current_exception();
                }
            }
            lock.lock();
            for (Entry* e : batch) {
                e->done = true;
            }
            committing_ = false;
            committed_.notify_all();
        }
        if (entry.error) {
            std::rethrow_exception(entry.error);
        }
    }

private:
    Committer commit_;
    std::mutex mutex_;
    std::condition_variable committed_;
    std::vector<Entry*> queue_;
    bool committing_ = false;
};
