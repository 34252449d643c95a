/*
 * Reads the system clock as milliseconds since 1970 and turns such counts into calendar fields.
 * Utc and Local share one path: Split separates the seconds from the milliseconds, the C library
 * breaks the seconds down, and FromParts builds the DateTime. The two Now methods feed the current
 * count into that path.
 */
#include "engine/platform/DeviceClock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

constexpr std::int64_t MillisecondsPerSecond = 1000;

DateTime FromParts(const std::tm& parts, int millisecond) {
    // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
            parts.tm_min,         parts.tm_sec,     millisecond};
}

// Splits into whole seconds and a millisecond 0..999, also before 1970.
std::pair<std::time_t, int> Split(std::int64_t unixMilliseconds) {
    std::int64_t seconds = unixMilliseconds / MillisecondsPerSecond;
    std::int64_t rest = unixMilliseconds % MillisecondsPerSecond;
    // Division truncates toward zero, so -1 gives 0 seconds and a rest of -1. Borrowing a second
    // makes that -1 and 999, which is 23:59:59.999 on the last day of 1969.
    if (rest < 0) {
        rest += MillisecondsPerSecond;
        --seconds;
    }
    return {static_cast<std::time_t>(seconds), static_cast<int>(rest)};
}

}  // namespace

std::int64_t DeviceClock::UnixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

DateTime DeviceClock::Utc(std::int64_t unixMilliseconds) {
    auto [seconds, millisecond] = Split(unixMilliseconds);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    return FromParts(parts, millisecond);
}

DateTime DeviceClock::Local(std::int64_t unixMilliseconds) {
    auto [seconds, millisecond] = Split(unixMilliseconds);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return FromParts(parts, millisecond);
}

DateTime DeviceClock::UtcNow() { return Utc(UnixMilliseconds()); }
DateTime DeviceClock::LocalNow() { return Local(UnixMilliseconds()); }

}  // namespace engine
