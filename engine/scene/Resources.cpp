/*
 * Maps content paths to files under one root folder and reads them as JSON, typed records or raw
 * bytes. FileFor picks the file for a path, LoadJson parses it and keeps the result under the path
 * as it was asked for, and ReadRecordInto fills a record from that JSON. Layers is built on the
 * same record loading and falls back to an empty table. The lookups answer an unsafe path with an
 * empty result, while LoadJson throws, which ReadRecordInto turns into a logged failure.
 */
#include "engine/scene/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/scene/LayerTable.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Tried in this order, so with both Crate.jsonc and Crate.json present, "Crate" means the first.
constexpr const char* DataEndings[] = {".jsonc", ".json"};

std::optional<std::string> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

Resources::Resources(std::string root) : _root(std::move(root)) {}
// Defined here because the header only declares LayerTable, and destroying the unique_ptr needs
// the complete type.
Resources::~Resources() = default;

const LayerTable& Resources::Layers() {
    if (_layers) return *_layers;
    // Set before loading, so a missing or broken table leaves an empty one that later calls return
    // without trying again.
    _layers = std::make_unique<LayerTable>();
    // Having no table is allowed; without this check LoadRecord would log a missing record.
    if (!Exists(LayerTable::Path)) return *_layers;
    if (auto rows = LoadRecord<LayerRows>(LayerTable::Path)) {
        try {
            *_layers = LayerTable::From(*rows, std::string(LayerTable::Path));
        } catch (const ContentError& e) {
            Log::Error("{}", e.what());
        }
    }
    return *_layers;
}

bool Resources::IsSafePath(std::string_view path) { return Files::IsContainedPath(path); }

std::optional<std::string> Resources::FileFor(std::string_view path) const {
    if (!IsSafePath(path)) return std::nullopt;
    std::string base = _root + "/" + std::string(path);
    std::error_code ec;
    for (const char* ending : DataEndings)
        if (fs::is_regular_file(base + ending, ec)) return base + ending;
    // The bare path comes last here, whereas AssetFileFor tries it first.
    if (fs::is_regular_file(base, ec)) return base;
    return std::nullopt;
}

std::optional<std::string> Resources::AssetFileFor(std::string_view path,
                                                   std::initializer_list<std::string_view> endings) const {
    if (!IsSafePath(path)) return std::nullopt;
    std::string base = _root + "/" + std::string(path);
    std::error_code ec;
    if (fs::is_regular_file(base, ec)) return base;
    for (std::string_view ending : endings)
        if (fs::is_regular_file(base + std::string(ending), ec)) return base + std::string(ending);
    return std::nullopt;
}

const Json* Resources::LoadJson(std::string_view path) {
    // "A" and "A.json" are separate entries even when they lead to the same file. A missing file
    // is not remembered, so a later call looks for it again.
    if (auto it = _json.find(path); it != _json.end()) return it->second.get();
    if (!IsSafePath(path)) throw ContentError(std::string(path), "", "a resource path must stay inside the content");
    auto file = FileFor(path);
    if (!file) return nullptr;
    auto text = ReadFile(*file);
    if (!text) throw ContentError(*file, "", "cannot be read");
    auto parsed = json::Parse(*text, std::string(path));
    const Json* raw = parsed.get();
    _json.emplace(std::string(path), std::move(parsed));
    return raw;
}

std::vector<std::string> Resources::LoadedJsonPaths() const {
    std::vector<std::string> paths;
    for (const auto& [path, json] : _json) paths.push_back(path);
    return paths;
}

std::vector<std::string> Resources::List(std::string_view folder) const {
    return List(folder, {DataEndings[0], DataEndings[1]});
}

std::vector<std::string> Resources::List(std::string_view folder,
                                         std::initializer_list<std::string_view> endings) const {
    std::vector<std::string> names;
    if (!folder.empty() && !IsSafePath(folder)) return names;
    std::error_code ec;
    fs::path dir = folder.empty() ? fs::path(_root) : fs::path(_root) / std::string(folder);
    // A folder that cannot be opened sets ec and yields an empty list instead of an exception.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        for (std::string_view e : endings) {
            // The strict size test leaves out a file whose whole name is an ending, such as
            // ".json".
            if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) {
                names.push_back(name.substr(0, name.size() - e.size()));
                break;
            }
        }
    }
    std::sort(names.begin(), names.end());
    // Crate.json and Crate.jsonc both become "Crate"; sorting first puts the two side by side for
    // unique.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::optional<std::string> Resources::ReadBytes(std::string_view path) const {
    if (!IsSafePath(path)) return std::nullopt;
    return ReadFile(_root + "/" + std::string(path));
}

bool Resources::ReadRecordInto(std::string_view path, void* self, const TypeInfo& info) {
    try {
        const Json* j = LoadJson(path);
        if (!j) {
            Log::Error("Missing record '{}'", path);
            return false;
        }
        LoadContext context{std::string(path), nullptr};
        context.SetAssets(this);
        detail::ReadRecord(*j, self, info, context);
        // Runs once the whole record has been read; a ContentError from here fails the record like
        // one from a field.
        context.ResolveDeferred();
        return true;
    } catch (const ContentError& e) {
        Log::Error("{}", e.what());
        return false;
    }
}

}  // namespace engine
