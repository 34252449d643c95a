#pragma once
// The analytics service of this build: nothing leaves the machine. Each event is one JSON object a line in
// "Analytics.jsonl" in the data folder; past its size bound the oldest lines go first.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "game/meta/analytics/AnalyticsService.h"

class LocalAnalyticsFile final : public IAnalyticsService {
public:
    static constexpr const char* FileName = "Analytics.jsonl";
    static constexpr size_t DefaultMaxBytes = 1 << 20;

    explicit LocalAnalyticsFile(std::filesystem::path folder, size_t maxBytes = DefaultMaxBytes)
        : _path(std::move(folder) / FileName), _maxBytes(maxBytes) {}
    ~LocalAnalyticsFile() override { Flush(); }

    void Activate(const Activation& activation) override;
    void Report(const std::string& name, const std::string& parametersJson) override;
    void Flush() override;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    size_t _maxBytes;
    std::vector<std::string> _buffer;
};
