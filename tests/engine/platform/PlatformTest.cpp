/*
 * Checks the small platform services one by one: the platform kind, link opening, the network
 * flag, the choice of data folder, locale parsing, the device clock and Guids. Most tests run a
 * table of inputs or pass in the outside world as arguments, so the result does not depend on the
 * machine. Links go to a recording launcher instead of a browser, and Guids draw from seeded
 * generators. The clock test changes the process's time zone and has to put it back.
 */
#include <cstdlib>
#include <ctime>
#include <set>

#include <gtest/gtest.h>

#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Guid.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformError.h"
#include "engine/platform/SystemLanguage.h"
#include "tests/engine/platform/LogCapture.h"

using namespace engine;

namespace {

TEST(PlatformKind, OneSettingAnswersEveryQuestion) {
    struct Case {
        const char* name;
        bool phone, desktopPlayer, editor;
    };
    const Case cases[] = {
        {"desktop", false, true, false}, {"phone", true, false, false}, {"editor", false, false, true}};
    for (const Case& c : cases) {
        // Names must match exactly, and ToString gives the same name back, so the two can be used
        // for a round trip. Capitals or an empty name give no value.
        auto kind = ParsePlatformKind(c.name);
        ASSERT_TRUE(kind) << c.name;
        EXPECT_STREQ(ToString(*kind), c.name);
        Platform platform(*kind);
        EXPECT_EQ(platform.IsPhone(), c.phone) << c.name;
        EXPECT_EQ(platform.IsDesktopPlayer(), c.desktopPlayer) << c.name;
        EXPECT_EQ(platform.IsEditor(), c.editor) << c.name;
    }
    EXPECT_FALSE(ParsePlatformKind("Desktop"));
    EXPECT_FALSE(ParsePlatformKind(""));
    EXPECT_TRUE(Platform().IsDesktopPlayer());
}

TEST(PlatformLinks, OnlyWellFormedWebLinksAreHandedOn) {
    struct Case {
        std::string url;
        bool opens;
    };
    // The refused rows each break one rule: a scheme other than http or https, no host, a space or
    // control character, a user name before the host, a port that is empty or above 65535, a host
    // starting with a dash, or bytes outside ASCII.
    const Case cases[] = {
        {"https://example.org/privacy-policy/", true},
        {"http://example.org", true},
        {"HTTPS://Example.org:8443/a?b=c#d", true},
        {"https://[2001:db8::1]:443/x", true},
        {"https://chat.example/invite/AbC-123", true},
        {"", false},
        {"ftp://example.org/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.org/", false},
        {"https://example.org/ a", false},
        {"https://example.org/\n", false},
        {"https://example.org/$(id);`id`", true},  // printable: handed over as one argument, never to a shell
        {"https://user@evil.example/", false},
        {"https://example.org:99999/", false},
        {"https://example.org:/", false},
        {"https://-x.example/", false},
        {"https://example.org/\xc3\xa9", false},
        {"  https://example.org/", false},
        {"--help", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Made anew for each row, so the warning counts below start from 0.
        LogCapture log;
        Platform platform;
        std::vector<std::string> opened;
        platform.SetLinkLauncher([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        EXPECT_EQ(Platform::IsOpenableLink(c.url), c.opens);
        EXPECT_EQ(platform.OpenLink(c.url), c.opens);
        // An accepted link reaches the launcher once and unchanged; a refused one never gets
        // there.
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        // An empty link is the usual "no link set" and opens nothing quietly.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.opens || c.url.empty() ? 0 : 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST(PlatformLinks, ALauncherThatFailsIsReported) {
    LogCapture log;
    Platform platform;
    // The link itself is fine here, so the single warning comes from the launcher's false.
    platform.SetLinkLauncher([](const std::string&) { return false; });
    EXPECT_FALSE(platform.OpenLink("https://example.org/"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(PlatformNetwork, ReachableUntilSetOtherwise) {
    Platform platform(PlatformKind::Phone);
    EXPECT_TRUE(platform.IsNetworkReachable());
    platform.SetNetworkReachable(false);
    EXPECT_FALSE(platform.IsNetworkReachable());
}

// The first usable source wins: the given folder as it stands, then XDG_DATA_HOME, then the home
// folder. Null stands for an unset variable, as getenv returns it, and counts the same as empty.
// With nothing left to choose from it throws.
TEST(DataFolder, FlagThenXdgThenHome) {
    EXPECT_EQ(DataFolder::Choose("/my/data", "/xdg", "/home/p"), "/my/data");
    EXPECT_EQ(DataFolder::Choose("", "/xdg", "/home/p"), "/xdg/tervansk");
    // A relative XDG_DATA_HOME is not to be used.
    EXPECT_EQ(DataFolder::Choose("", "relative/xdg", "/home/p"), "/home/p/.local/share/tervansk");
    EXPECT_EQ(DataFolder::Choose("", "", "/home/p"), "/home/p/.local/share/tervansk");
    EXPECT_EQ(DataFolder::Choose("", nullptr, "/home/p"), "/home/p/.local/share/tervansk");
    EXPECT_THROW(DataFolder::Choose("", nullptr, nullptr), PlatformError);
    DataFolder folder("/d");
    EXPECT_EQ(folder.Temp(), "/d/Temp");
}

// The language is what stands before the first _, -, . or @, in small letters. C and POSIX name no
// language, and digits are no code, so these give an empty string.
TEST(SystemLanguage, LocaleNamesGiveTheirLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "en"},  {"pt-BR", "pt"}, {"ru", "ru"},  {"DE_de", "de"}, {"sr@latin", "sr"},
        {"zh_CN.GB2312", "zh"}, {"C", ""},       {"POSIX", ""}, {"C.UTF-8", ""}, {"", ""},
        {"12_34", ""},
    };
    for (auto [locale, language] : cases) EXPECT_EQ(LanguageOfLocale(locale), language) << locale;
    // Whatever the machine is set to, the answer is a code or nothing.
    std::string system = SystemLanguage();
    // Feeding a bare code or an empty string back in must return it unchanged, which holds on any
    // machine.
    EXPECT_EQ(system, LanguageOfLocale(system));
}

TEST(DeviceClock, CalendarReadings) {
    EXPECT_EQ(DeviceClock::Utc(0), (DateTime{1970, 1, 1, 0, 0, 0, 0}));
    // 2000 is a leap year because it divides by 400, so 29 February exists; the last 123 are the
    // milliseconds.
    EXPECT_EQ(DeviceClock::Utc(951782400123), (DateTime{2000, 2, 29, 0, 0, 0, 123}));
    // Times before 1970 round down: -1 ms is the last millisecond of 1969, not a negative part of
    // a second.
    EXPECT_EQ(DeviceClock::Utc(-1), (DateTime{1969, 12, 31, 23, 59, 59, 999}));

    const char* oldZone = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer getenv gave. From here on oldZone
    // only tells whether TZ was set.
    std::string saved = oldZone ? oldZone : "";
    ::setenv("TZ", "XYZ-3", 1);  // three hours east of UTC
    ::tzset();
    // POSIX zones count hours west of UTC as positive, so XYZ-3 lies to the east and midnight UTC
    // reads 03:00.
    EXPECT_EQ(DeviceClock::Local(0), (DateTime{1970, 1, 1, 3, 0, 0, 0}));
    oldZone ? ::setenv("TZ", saved.c_str(), 1) : ::unsetenv("TZ");
    ::tzset();

    DateTime now = DeviceClock::UtcNow();
    EXPECT_GE(now.year, 2024);
}

TEST(Guid, StandardFormFromTheCallersSource) {
    // Two generators with one seed, stepped side by side: equal output shows that Guid::New draws
    // on nothing but its source.
    std::mt19937 a(42), b(42);
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string text = Guid::New(a).ToString();
        EXPECT_EQ(text, Guid::New(b).ToString());  // the same seed repeats
        ASSERT_EQ(text.size(), 36u);
        for (size_t k : {8u, 13u, 18u, 23u}) EXPECT_EQ(text[k], '-') << text;
        // Position 14 is the version digit. Position 19 holds the variant, whose top two bits are
        // 1 and 0, which leaves 8, 9, a or b.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        EXPECT_EQ(text.find_first_not_of("0123456789abcdef-"), std::string::npos) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100u);
    // With all random bits 0, just the fixed version and variant bits remain.
    EXPECT_EQ(Guid::New([] { return 0u; }).ToString(), "00000000-0000-4000-8000-000000000000");
}

}  // namespace
