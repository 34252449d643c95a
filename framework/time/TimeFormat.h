#pragma once
// Countdown texts. A time left is read as the calendar moment that many seconds after the start of year 1, so the
// day field is the day of the month minus 1 and restarts after 31 days.

#include <cstdint>
#include <string>
#include <vector>

namespace Vexmor {

struct CalendarTime {
    int64_t year = 1;
    int month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The calendar moment seconds after 00:00:00 on 1 January of year 1.
CalendarTime CalendarAfterYearOne(int64_t seconds);

class TimeHelper {
public:
    static std::string FormatTimeLeftNumberDHMS(int64_t timeLeft, bool showHour, bool showDays, bool showMinutes,
                                                bool showSecond);
    // labels: days, hours, minutes, seconds; none gives "d", "h", "m", "s".
    static std::string FormatTimeLeftLabelAndValue(int64_t timeLeft, bool days, bool hours, bool minutes, bool seconds,
                                                   const std::vector<std::string>* labels = nullptr);
    static int64_t GetDaysCount(int64_t timeLeft);
    static int64_t GetHoursCount(int64_t timeLeft);
    static int64_t GetMinutesCount(int64_t timeLeft);
    // Whole seconds from now to the next local midnight, both read on the device's local clock.
    static int64_t GetMidnightTimeLeft();
    // The same for a given local clock reading.
    static int64_t MidnightTimeLeft(int hour, int minute, int second);
};

}  // namespace Vexmor
