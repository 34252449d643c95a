#pragma once
// Resources: the content folder, read by paths like "Game/Prefabs/Level/Items/Crate".
// A path cannot leave the folder.

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Types.h"

namespace engine {

class LayerTable;

class Resources {
public:
    explicit Resources(std::string root);
    ~Resources();
    const std::string& Root() const { return _root; }

    // Relative, no "..", no absolute part, no backslash or NUL.
    static bool IsSafePath(std::string_view path);
    // The file of a resource: the path itself, or with one of the data endings; null when unsafe or missing.
    std::optional<std::string> FileFor(std::string_view path) const;
    bool Exists(std::string_view path) const { return FileFor(path).has_value(); }
    // The parsed file, cached; null when missing. Throws ContentError when it cannot be parsed.
    const Json* LoadJson(std::string_view path);
    // The paths of every data file read so far, for tools that note what their output was made from.
    std::vector<std::string> LoadedJsonPaths() const;
    // Names of the resources directly in a folder, without their endings, sorted.
    std::vector<std::string> List(std::string_view folder) const;
    // The same for asset files with one of the endings, such as the sounds of a folder.
    std::vector<std::string> List(std::string_view folder, std::initializer_list<std::string_view> endings) const;
    // A file's bytes, for models, images and sounds; null when unsafe or missing.
    std::optional<std::string> ReadBytes(std::string_view path) const;

    // The file of a model, image or sound: the path as it stands, or with the first of the endings that exists.
    std::optional<std::string> AssetFileFor(std::string_view path,
                                            std::initializer_list<std::string_view> endings) const;
    // An asset made once per path by load and then shared; a failure (null) is kept too, so it is reported once.
    template <class T, class Load>
    std::shared_ptr<const T> CachedAsset(std::string_view path, Load&& load);

    // The content's table of layers, read on first use; without one (or with a broken one, logged) it names none.
    const LayerTable& Layers();

    // A record read from a data file, cached and shared. Null, with a logged error, when missing or bad.
    template <class T>
    std::shared_ptr<const T> LoadRecord(std::string_view path);
    // Every record in a folder, in name order; bad ones are logged and left out.
    template <class T>
    std::vector<std::shared_ptr<const T>> LoadRecords(std::string_view folder);

private:
    bool ReadRecordInto(std::string_view path, void* self, const TypeInfo& info);
    std::string _root;
    std::map<std::string, std::unique_ptr<Json>, std::less<>> _json;
    std::map<std::string, std::shared_ptr<const void>, std::less<>> _records;
    std::map<std::string, std::shared_ptr<const void>, std::less<>> _assets;
    std::unique_ptr<LayerTable> _layers;
};

template <class T, class Load>
std::shared_ptr<const T> Resources::CachedAsset(std::string_view path, Load&& load) {
    std::string key = typeid(T).name();
    key += ':';
    key.append(path);
    if (auto it = _assets.find(key); it != _assets.end()) return std::static_pointer_cast<const T>(it->second);
    std::shared_ptr<const T> asset = load();
    _assets[key] = asset;
    return asset;
}

template <class T>
std::shared_ptr<const T> Resources::LoadRecord(std::string_view path) {
    std::string key = std::string(TypeName<T>()) + ":" + std::string(path);
    if (auto it = _records.find(key); it != _records.end()) return std::static_pointer_cast<const T>(it->second);
    auto record = std::make_shared<T>();
    if (!ReadRecordInto(path, record.get(), Types::Global().RecordOf<T>())) return nullptr;
    _records[key] = record;
    return record;
}

template <class T>
std::vector<std::shared_ptr<const T>> Resources::LoadRecords(std::string_view folder) {
    std::vector<std::shared_ptr<const T>> out;
    for (const std::string& name : List(folder))
        if (auto r = LoadRecord<T>(std::string(folder) + "/" + name)) out.push_back(std::move(r));
    return out;
}

}  // namespace engine
