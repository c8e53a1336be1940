// The host's clock starts from the local time of day, not from UTC. CTest runs this under a zone
// five hours east of UTC that keeps no daylight saving time.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "clock_text.h"
#include "win32_host_services.h"

namespace orvel {
namespace {

constexpr std::int64_t kZoneOffsetSeconds = std::int64_t{5} * 3600;

std::string UtcPlusOffset(const SYSTEMTIME& utc) {
    const std::int64_t seconds = (utc.wHour * 60 + utc.wMinute) * 60 + utc.wSecond;
    return ClockText::Write((seconds + kZoneOffsetSeconds) % 86400);
}

TEST(Win32HostServicesClock, StartsFromTheLocalTimeOfDay) {
    SYSTEMTIME before;
    GetSystemTime(&before);
    Win32HostServices host;
    const std::string text = host.TimeOfDay();
    SYSTEMTIME after;
    GetSystemTime(&after);
    EXPECT_TRUE(text == UtcPlusOffset(before) || text == UtcPlusOffset(after))
        << text << " is not between " << UtcPlusOffset(before) << " and " << UtcPlusOffset(after);
}

}  // namespace
}  // namespace orvel
