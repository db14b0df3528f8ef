#include <gtest/gtest.h>

#include "platform/system/Log.h"
#include "server/RequestLog.h"

// Under load the request log writes a few lines a second and counts the rest; errors always.
TEST(RequestLogTest, ASecondKeepsItsFirstLinesCountsTheRestAndEveryError) {
    const RequestLog::Clock::time_point start{std::chrono::seconds(100)};
    Log::Capture log;
    {
        RequestLog requests(3);
        for (int i = 0; i < 10; ++i) {
            requests.Write("GET", "/brenmo", i == 9 ? 404 : 200, 0.1, "127.0.0.1",
                           start + std::chrono::milliseconds(i));
        }
        requests.Write("GET", "/attribution", 500, 1.5, "127.0.0.1",
                       start + std::chrono::milliseconds(20));
        // The next second begins afresh, after the count of the last one.
        requests.Write("GET", "/healthz", 200, 0.1, "127.0.0.1", start + std::chrono::seconds(1));
        EXPECT_EQ(log.Count(Log::Level::Info, "path=\"/brenmo\" status=200"), 3);
        EXPECT_EQ(log.Count(Log::Level::Error, "path=\"/attribution\" status=500 ms=1.500"), 1);
        EXPECT_EQ(log.Count(Log::Level::Info,
                            "request log: 7 more requests in that second (2xx 6, 4xx 1)"),
                  1);
        EXPECT_EQ(log.Count(Log::Level::Info, "path=\"/healthz\""), 1);
        requests.Write("GET", "/a\"b\n", 200, 0.1, "127.0.0.1", start + std::chrono::seconds(1));
        requests.Write("GET", "/c", 200, 0.1, "127.0.0.1", start + std::chrono::seconds(1));
        requests.Write("GET", "/d", 200, 0.1, "127.0.0.1", start + std::chrono::seconds(1));
        EXPECT_EQ(log.Count(Log::Level::Info, "path=\"/a?b?\""), 1);
    }
    // Its end writes the count of its last second.
    EXPECT_EQ(log.Count(Log::Level::Info, "request log: 1 more requests in that second (2xx 1)"),
              1);
}
