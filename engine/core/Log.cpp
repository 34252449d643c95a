#include "engine/core/Log.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    int errors = 0;
    LogLevel consoleLevel = LogLevel::Info;
    bool console = true;
    bool writing = false;  // a listener that logs must not recurse forever
};

LogState& State() {
    static LogState state;
    return state;
}

// Long enough for any message a person writes; a file's whole contents quoted into one is cut here, so that
// neither the console nor a listener (the play-test driver's answer) is flooded.
constexpr std::size_t MaxMessageLength = 1000;

std::string Shortened(std::string_view message) {
    std::size_t cut = MaxMessageLength;
    // Back up to the start of a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
    return fmt::format("{}... ({} more characters)", message.substr(0, cut), message.size() - cut);
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    std::string shortened;
    if (message.size() > MaxMessageLength) {
        shortened = Shortened(message);
        message = shortened;
    }
    LogState& s = State();
    if (level == LogLevel::Error) ++s.errors;
    if (s.console && level >= s.consoleLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()), message.data());
    }
    if (s.writing) return;
    s.writing = true;
    auto snapshot = s.listeners;
    for (auto& [id, listener] : snapshot) {
        try {
            listener(level, message);
        } catch (...) {
            // A listener that fails must not take the log down with it.
        }
    }
    s.writing = false;
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    s.listeners.emplace_back(s.nextId, std::move(listener));
    return s.nextId++;
}

void Log::RemoveListener(int id) {
    auto& l = State().listeners;
    std::erase_if(l, [id](const auto& e) { return e.first == id; });
}

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }
void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }
int Log::ErrorCount() { return State().errors; }

}  // namespace engine
