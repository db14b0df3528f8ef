#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

// How many tokens each client address may register in one UTC day; 0 is no cap. The counts
// live in this server's memory (servers behind one balancer each keep their own). Safe to
// use from the server's worker threads.
class TokenQuota {
public:
    // The most addresses counted in a day; a new address beyond it is refused, so that a
    // flood of addresses cannot grow the table without bound.
    static constexpr std::size_t MaxAddresses = 200000;

    explicit TokenQuota(int perDay) : perDay_(perDay) {}

    // Takes one token for `address` at `nowMs` (milliseconds since the epoch); false when
    // the address has had its day's tokens.
    bool Allow(const std::string& address, std::int64_t nowMs);

private:
    int perDay_;
    std::mutex mutex_;
    std::int64_t day_ = -1;
    std::unordered_map<std::string, int> counts_;
};
