/*
 * Counts tokens per address for one UTC day and empties the whole table when the day number
 * changes, all under one mutex.
 */
#include "server/TokenQuota.h"

bool TokenQuota::Allow(const std::string& address, std::int64_t nowMs) {
    if (perDay_ <= 0) {
        return true;
    }
    const std::int64_t day = nowMs / 86400000;
    std::lock_guard<std::mutex> lock(mutex_);
    if (day != day_) {
        counts_.clear();
        day_ = day;
    }
    auto found = counts_.find(address);
    if (found == counts_.end()) {
        if (counts_.size() >= MaxAddresses) {
            return false;
        }
        found = counts_.emplace(address, 0).first;
    }
    if (found->second >= perDay_) {
        return false;
    }
    // Refused calls have returned by now, so only granted tokens count.
    ++found->second;
    return true;
}
