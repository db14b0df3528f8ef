/*
 * Limits requests with one token bucket per address, refilled by elapsed time when a request
 * arrives, with no timer.
 */
#include "server/RateLimiter.h"

#include <algorithm>

// A bucket capped below 1 could never let a request through.
RateLimiter::RateLimiter(double perSecond, double burst)
    : perSecond_(std::max(perSecond, 0.0)), burst_(std::max(burst, 1.0)) {}

bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = buckets_.find(address);
    if (found == buckets_.end()) {
        if (buckets_.size() >= MaxAddresses) {
            Prune(now);
        }
        found = buckets_.emplace(address, Bucket{burst_, now}).first;
    }
    Bucket& bucket = found->second;
    const double seconds = std::chrono::duration<double>(now - bucket.last).count();
    if (seconds > 0) {
        // At 20 a second and a burst of 40, an empty bucket holds 10 after half a second.
        bucket.tokens = std::min(burst_, bucket.tokens + seconds * perSecond_);
        bucket.last = now;
    }
    if (bucket.tokens < 1) {
        return false;
    }
    bucket.tokens -= 1;
    return true;
}

void RateLimiter::Prune(Clock::time_point now) {
    // A full bucket equals a new one, so forgetting it changes nothing for its address.
    std::erase_if(buckets_, [&](const auto& entry) {
        const Bucket& b = entry.second;
        return b.tokens + std::chrono::duration<double>(now - b.last).count() * perSecond_ >=
               burst_;
    });
    // Every address still busy: start afresh rather than grow.
    if (buckets_.size() >= MaxAddresses) {
        buckets_.clear();
    }
}
