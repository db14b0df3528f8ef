#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

// A token bucket per client address: each address may send `burst` requests at once and
// then `perSecond` a second. Safe to use from the server's worker threads.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // The most addresses remembered; beyond it, the addresses whose buckets are full again
    // are forgotten, so that a flood of addresses cannot grow the table without bound.
    static constexpr std::size_t MaxAddresses = 100000;

    RateLimiter(double perSecond, double burst);

    // Takes one request of `address` at `now`; false when its bucket is empty.
    bool Allow(const std::string& address, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point last;
    };

    void Prune(Clock::time_point now);

    double perSecond_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};
