#pragma once

#include <chrono>

// Moments of the committed seasons, which begin on Monday 2026-12-21 at 00:00 UTC.
inline std::chrono::system_clock::time_point SeasonTime(int month, int day, int hour = 12) {
    using namespace std::chrono;
    const year y{month == 12 ? 2026 : 2027};
    return sys_days{year_month_day{y, std::chrono::month{static_cast<unsigned>(month)},
                                   std::chrono::day{static_cast<unsigned>(day)}}} +
           hours{hour};
}
