#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A fixed number of threads that run the jobs posted to them, oldest first. The server runs
// the requests that wait on the database here, so that the HTTP threads go on serving the
// others however slow the database is.
class WorkerPool {
public:
    explicit WorkerPool(int threads);
    // Runs every job posted so far, then ends the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Post(std::function<void()> job);
    // Waits until every job posted so far has run.
    void Drain();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable posted_, idle_;
    int busy_ = 0;
    std::deque<std::function<void()>> jobs_;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};
