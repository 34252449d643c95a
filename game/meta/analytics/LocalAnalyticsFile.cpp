/*
 * Collects each activation and event as a line of JSON in memory, and writes the lines to the file
 * on Flush. Flush appends while the file stays within its bound; otherwise it rewrites the file
 * with the newest lines only. The destructor flushes too, so lines reported without a Flush are
 * still written at the end.
 */
#include "game/meta/analytics/LocalAnalyticsFile.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

void LocalAnalyticsFile::Activate(const Activation& activation) {
    // The key stays out of the file; only that activation happened is worth keeping.
    nlohmann::ordered_json j;
    j["activate"] = {{"update", activation.FirstActivationIsUpdate}, {"version", activation.AppVersion}};
    _buffer.push_back(j.dump());
}

void LocalAnalyticsFile::Report(const std::string& name, const std::string& parametersJson) {
    nlohmann::ordered_json j;
    j["event"] = name;
    if (!parametersJson.empty()) {
        // Parsing without exceptions gives a discarded value for bad JSON; the raw text is then
        // kept as a string, so the event is not lost.
        auto params = nlohmann::ordered_json::parse(parametersJson, nullptr, false);
        j["params"] = params.is_discarded() ? nlohmann::ordered_json(parametersJson) : params;
    }
    _buffer.push_back(j.dump());
}

void LocalAnalyticsFile::Flush() {
    if (_buffer.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(_path.parent_path(), ec);
    size_t adding = 0;
    // The extra byte is the line break written after each line.
    for (auto& line : _buffer) adding += line.size() + 1;
    auto size = std::filesystem::file_size(_path, ec);
    // A file that does not exist yet gives an error here and counts as empty.
    if (ec) size = 0;
    if (size + adding <= _maxBytes) {
        std::ofstream out(_path, std::ios::app);
        for (auto& line : _buffer) out << line << '\n';
        _buffer.clear();
        if (!out) engine::Log::Warning("Analytics: cannot write {}", _path.string());
        return;
    }
    // Past the bound: keep the newest lines within half of it, so that the file is not rewritten on every event.
    std::vector<std::string> lines;
    if (std::ifstream in(_path); in)
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(std::move(line));
    // Buffered lines go after those read from the file, so the list runs from oldest to newest, as
    // the trimming below needs.
    for (auto& line : _buffer) lines.push_back(std::move(line));
    _buffer.clear();
    size_t total = 0;
    // Walks back from the newest line. With a bound of 100 and lines of 19 characters, each takes
    // 20 of the 50 allowed, so two are kept.
    size_t first = lines.size();
    while (first > 0 && total + lines[first - 1].size() + 1 <= _maxBytes / 2) total += lines[--first].size() + 1;
    std::ofstream out(_path, std::ios::trunc);
    for (size_t i = first; i < lines.size(); ++i) out << lines[i] << '\n';
    if (!out) engine::Log::Warning("Analytics: cannot write {}", _path.string());
}
