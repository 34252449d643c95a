/*
 * Checks that a signal or a direct request marks the program for ending, and that exit hooks run
 * once, in order, even if one throws.
 */
#include <csignal>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/platform/Quit.h"
#include "tests/engine/platform/LogCapture.h"

using namespace engine;

namespace {

TEST(Quit, SignalsAskForTheEnd) {
    Quit::InstallSignalHandlers();
    for (int signal : {SIGINT, SIGTERM}) {
        // The signal mark outlives a Quit object, so the first round's would make the second start
        // as already requested.
        Quit::ClearSignal();
        Quit quit;
        EXPECT_FALSE(quit.IsRequested());
        // Returns only after the handler has run, so no wait is needed.
        std::raise(signal);
        EXPECT_TRUE(quit.IsRequested()) << signal;
    }
    Quit::ClearSignal();
}

TEST(Quit, HooksRunOnceInOrderPastAFailingOne) {
    LogCapture log;
    Quit quit;
    std::vector<int> ran;
    quit.AddHook([&] { ran.push_back(1); });
    quit.AddHook([] { throw std::runtime_error("disk full"); });
    int removed = quit.AddHook([&] { ran.push_back(99); });
    quit.AddHook([&] { ran.push_back(3); });
    quit.RemoveHook(removed);
    quit.Request();
    EXPECT_TRUE(quit.IsRequested());
    quit.RunHooks();
    // The second call must add nothing to the list.
    quit.RunHooks();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_TRUE(quit.HooksRan());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "disk full"));
}

}  // namespace
