#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// The end of a run: closing the window, SIGINT and SIGTERM all ask for it, and the main loop then runs the
// hooks once: if (window.CloseRequested()) quit.Request(); if (quit.IsRequested()) quit.RunHooks();
class Quit final {
public:
    // SIGINT and SIGTERM only set a flag that IsRequested reads; the loop does the rest outside the handler.
    static void InstallSignalHandlers();

    void Request() { _requested = true; }
    bool IsRequested() const;

    // Returns an id for RemoveHook. Hooks run in the order added.
    int AddHook(std::function<void()> hook);
    void RemoveHook(int id);
    // Runs every hook once, the first time it is called; a hook that throws is logged and the rest still run.
    void RunHooks();
    bool HooksRan() const { return _ran; }

    // Forgets a signal that arrived, for tests and for a new run in the same process.
    static void ClearSignal();

private:
    std::vector<std::pair<int, std::function<void()>>> _hooks;
    int _nextId = 1;
    bool _requested = false;
    bool _ran = false;
};

}  // namespace engine
