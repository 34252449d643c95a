/*
 * Splits a number of seconds into calendar fields and builds countdown texts and unit counts from
 * them. CalendarAfterYearOne does the split; the helpers take 1 off the day, since a span shorter
 * than a day falls on day 1. They ignore month and year.
 */
#include "framework/time/TimeFormat.h"

#include <fmt/format.h>

#include "engine/platform/DeviceClock.h"

namespace Vexmor {

CalendarTime CalendarAfterYearOne(int64_t seconds) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Civil date from a day count: days from 1970-01-01, 719162 days after the start of year 1.
    int64_t z = days - 719162 + 719468;
    // The shifted count starts at 1 March of year 0, which puts the leap day at the end of a
    // counted year. An era is 400 years or 146097 days. For second 0, z is 306, the day of the
    // year is 306 and mp is 10, giving 1 January.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    CalendarTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the counted year that began in March, so they belong to the next
    // calendar year.
    t.year = yoe + era * 400 + (t.month <= 2);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

// With every flag on, 93784 seconds give "01:02:03:04". Days need showHour as well. With nothing
// left the zeros are unpadded, and the minute and second flags play no part.
std::string TimeHelper::FormatTimeLeftNumberDHMS(int64_t timeLeft, bool showHour, bool showDays, bool showMinutes,
                                                 bool showSecond) {
    if (timeLeft <= 0) {
        std::string text = "0";
        if (showHour) text = "0:" + text;
        if (showHour && showDays) text = "0:" + text;
        return text;
    }
    CalendarTime t = CalendarAfterYearOne(timeLeft);
    std::string text = showMinutes ? fmt::format("{:02}", t.minute) : "";
    if (showSecond) text += fmt::format(":{:02}", t.second);
    if (showHour) text = fmt::format("{:02}", t.hour) + (showMinutes ? ":" : "") + text;
    if (showHour && showDays) text = fmt::format("{:02}:", t.day - 1) + text;
    return text;
}

std::string TimeHelper::FormatTimeLeftLabelAndValue(int64_t timeLeft, bool days, bool hours, bool minutes, bool seconds,
                                                    const std::vector<std::string>* labels) {
    if (timeLeft <= 0) return "";
    static const std::vector<std::string> defaults = {"d", "h", "m", "s"};
    const std::vector<std::string>& l = labels ? *labels : defaults;
    // A caller's list may be shorter than four; the units past its end get no label.
    auto label = [&](size_t i) { return i < l.size() ? l[i] : std::string(); };
    CalendarTime t = CalendarAfterYearOne(timeLeft);
    std::vector<std::string> parts;
    if (days) parts.push_back(std::to_string(t.day - 1) + label(0));
    if (hours) parts.push_back(std::to_string(t.hour) + label(1));
    if (minutes) parts.push_back(std::to_string(t.minute) + label(2));
    if (seconds) parts.push_back(std::to_string(t.second) + label(3));
    std::string text;
    // Units of 0 are kept: 60 seconds with every flag on give "0d 0h 1m 0s".
    for (const auto& p : parts) text += (text.empty() ? "" : " ") + p;
    return text;
}

int64_t TimeHelper::GetDaysCount(int64_t timeLeft) { return CalendarAfterYearOne(timeLeft).day - 1; }
// Folds the days into the hours, so 93784 seconds give 26. It restarts with the day field: 31 full
// days give 0.
int64_t TimeHelper::GetHoursCount(int64_t timeLeft) {
    CalendarTime t = CalendarAfterYearOne(timeLeft);
    return t.hour + 24 * (t.day - 1);
}
int64_t TimeHelper::GetMinutesCount(int64_t timeLeft) {
    CalendarTime t = CalendarAfterYearOne(timeLeft);
    return t.minute + 60 * t.hour + 1440 * (t.day - 1);
}

// Midnight itself gives 86400 and not 0; 23:59:59 gives 1.
int64_t TimeHelper::MidnightTimeLeft(int hour, int minute, int second) {
    return 86400 - (hour * 3600 + minute * 60 + second);
}

int64_t TimeHelper::GetMidnightTimeLeft() {
    engine::DateTime now = engine::DeviceClock::LocalNow();
    return MidnightTimeLeft(now.hour, now.minute, now.second);
}

}  // namespace Vexmor
