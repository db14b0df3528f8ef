/*
 * Converts between millisecond instants and 64-bit stamps, whose two top bits give the kind and
 * whose other 62 hold the ticks. Encode builds a stamp and Now writes it as text; Parse turns such
 * text back into a number, which ToUtcMs converts to an instant and MsSince compares with the
 * clock. Callers must test for the stamp 0 themselves, as Parse accepts it and ToUtcMs would read
 * it as an instant around year 1.
 */
#include "data/TimeStamp.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/system/Clock.h"
#include "platform/system/Log.h"

namespace {

constexpr std::int64_t kTicksMask = 0x3FFFFFFFFFFFFFFFLL;
constexpr std::uint64_t kKindMask = 0xC000000000000000ULL;
constexpr std::uint64_t kKindUtc = 0x4000000000000000ULL;
constexpr std::uint64_t kKindLocal = 0x8000000000000000ULL;
constexpr std::int64_t kMaxTicks = kTicksMask;

}  // namespace

std::int64_t TimeStamp::Encode(double utcMs) {
    // Whole milliseconds and the rest apart: the ticks of today need more digits than a
    // double holds exactly.
    const double wholeMs = std::floor(utcMs);
    constexpr double lowestMs = -static_cast<double>(UnixEpochTicks / TicksPerMillisecond);
    // One millisecond is kept back because the rest can round up to a full 10000 ticks, which must
    // not spill into the kind bits.
    constexpr double highestMs =
        static_cast<double>((kMaxTicks - UnixEpochTicks) / TicksPerMillisecond) - 1;
    if (!std::isfinite(utcMs) || wholeMs < lowestMs || wholeMs > highestMs) {
        throw std::out_of_range("TimeStamp: the instant cannot be written as a stamp");
    }
    // The floor keeps the rest from being negative: -0.25 ms becomes the whole -1 and 7500 ticks.
    const auto restTicks = static_cast<std::int64_t>(
        std::llround((utcMs - wholeMs) * static_cast<double>(TicksPerMillisecond)));
    const std::int64_t ticks =
        static_cast<std::int64_t>(wholeMs) * TicksPerMillisecond + restTicks + UnixEpochTicks;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kKindLocal);
}

std::string TimeStamp::Now(const Clock& clock) {
    return std::to_string(Encode(clock.NowMs()));
}

std::int64_t TimeStamp::Parse(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        throw std::invalid_argument("TimeStamp: \"" + Log::Escaped(text) +
                                    "\" is not a time stamp");
    }
    return value;
}

double TimeStamp::ToUtcMs(std::int64_t stamp, int localOffsetSeconds) {
    const std::uint64_t kind = static_cast<std::uint64_t>(stamp) & kKindMask;
    std::int64_t ticks = stamp & kTicksMask;
    if (kind != kKindUtc && kind != kKindLocal) {
        ticks -= static_cast<std::int64_t>(localOffsetSeconds) * 1000 * TicksPerMillisecond;
    }
    // Whole milliseconds first, as in Encode, so that a stamp of a whole millisecond reads back
    // exactly.
    const std::int64_t sinceEpoch = ticks - UnixEpochTicks;
    const std::int64_t wholeMs = sinceEpoch / TicksPerMillisecond;
    // Division truncates toward zero and the remainder takes the same sign, so instants before
    // 1970 add up too: -15000 ticks give -1 and -5000, which is -1.5 ms.
    const std::int64_t restTicks = sinceEpoch % TicksPerMillisecond;
    return static_cast<double>(wholeMs) +
           static_cast<double>(restTicks) / static_cast<double>(TicksPerMillisecond);
}

double TimeStamp::MsSince(std::int64_t stamp, const Clock& clock) {
    return clock.NowMs() - ToUtcMs(stamp, clock.LocalOffsetSeconds());
}
