/*
 * Ends a run in two steps: Request or a signal marks the wish, and RunHooks later does the work on
 * the caller's own stack. The signal flag is one per process, so each Quit object sees it, while
 * hooks belong to their object.
 */
#include "engine/platform/Quit.h"

#include <algorithm>
#include <csignal>
#include <exception>

#include "engine/core/Log.h"

namespace engine {
namespace {

volatile std::sig_atomic_t signalled = 0;

extern "C" void OnQuitSignal(int) { signalled = 1; }

}  // namespace

void Quit::InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restarts interrupted reads and writes, so that a signal during a save does not fail it.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void Quit::ClearSignal() { signalled = 0; }

bool Quit::IsRequested() const { return _requested || signalled != 0; }

int Quit::AddHook(std::function<void()> hook) {
    _hooks.emplace_back(_nextId, std::move(hook));
    return _nextId++;
}

void Quit::RemoveHook(int id) {
    std::erase_if(_hooks, [id](const auto& entry) { return entry.first == id; });
}

void Quit::RunHooks() {
    if (_ran) return;
    // Set before the loop, so a hook that calls RunHooks again returns at once.
    _ran = true;
    // Walks a copy, so a hook may add or remove hooks without upsetting the loop.
    auto snapshot = _hooks;
    for (auto& [id, hook] : snapshot) {
        try {
            hook();
        } catch (const std::exception& e) {
            Log::Error("A quit hook failed: {}", e.what());
        } catch (...) {
            Log::Error("A quit hook failed");
        }
    }
}

}  // namespace engine
