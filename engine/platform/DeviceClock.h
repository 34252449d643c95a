#pragma once

#include <cstdint>

namespace engine {

// A calendar reading of the device clock.
struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    bool operator==(const DateTime&) const = default;
};

// The wall clock of the device, as distinct from the game's clocks, which the engine steps itself.
class DeviceClock final {
public:
    static std::int64_t UnixMilliseconds();
    static DateTime UtcNow();
    // The same moment in the device's time zone.
    static DateTime LocalNow();

    static DateTime Utc(std::int64_t unixMilliseconds);
    static DateTime Local(std::int64_t unixMilliseconds);
};

}  // namespace engine
