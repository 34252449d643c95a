/*
 * Records engine log messages with their levels from construction to destruction and keeps them
 * off the console meanwhile, so tests can count or search them.
 */
#pragma once
// Collects what the engine logs during one test.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

class LogCapture {
public:
    LogCapture() {
        // The listener holds this object's address, so it must be removed before the object goes.
        // The text is copied because a string_view owns nothing.
        _id = engine::Log::AddListener([this](engine::LogLevel level, std::string_view message) {
            _lines.emplace_back(level, std::string(message));
        });
        engine::Log::SetConsoleEnabled(false);
    }
    ~LogCapture() {
        engine::Log::RemoveListener(_id);
        engine::Log::SetConsoleEnabled(true);
    }

    int Count(engine::LogLevel level) const {
        int n = 0;
        for (const auto& [l, text] : _lines) n += l == level;
        return n;
    }
    bool Contains(engine::LogLevel level, const std::string& part) const {
        for (const auto& [l, text] : _lines) {
            if (l == level && text.find(part) != std::string::npos) return true;
        }
        return false;
    }

private:
    int _id = 0;
    std::vector<std::pair<engine::LogLevel, std::string>> _lines;
};
