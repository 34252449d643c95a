/*
 * Connects resource paths, scene data and clips. Loading goes through the cache in Resources by
 * path, and the path also becomes the clip's name, which is what Write saves and Read later
 * resolves. While cloning, a serial stands in for the path, and Cloned finds the clip again
 * between the Write and the Read.
 */
#include "engine/audio/AudioClipAsset.h"

#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/scene/Resources.h"

namespace engine {
namespace {

const std::initializer_list<std::string_view> SoundEndings = {".wav", ".ogg"};

// Clips written by a clone and read back by it, by serial: a clip made in code has no path to write.
// Entries go once their clip has gone.
std::map<uint64_t, std::weak_ptr<const AudioClip>>& Cloned() {
    static std::map<uint64_t, std::weak_ptr<const AudioClip>> clips;
    return clips;
}

}  // namespace

std::shared_ptr<const AudioClip> LoadClip(Resources& resources, std::string_view path) {
    return resources.CachedAsset<AudioClip>(path, [&]() -> std::shared_ptr<const AudioClip> {
        auto file = resources.AssetFileFor(path, SoundEndings);
        if (!file) return nullptr;
        return AudioClip::TryLoad(*file, std::string(path));
    });
}

bool ClipExists(const Resources& resources, std::string_view path) {
    return resources.AssetFileFor(path, SoundEndings).has_value();
}

std::vector<std::string> ListClips(const Resources& resources, std::string_view folder) {
    std::vector<std::string> paths;
    // A sound shot in Game/Audio becomes Game/Audio/shot; for the empty folder no slash is put in
    // front.
    for (const std::string& name : resources.List(folder, SoundEndings))
        paths.push_back(folder.empty() ? name : std::string(folder) + "/" + name);
    return paths;
}

void FieldCodec<std::shared_ptr<const AudioClip>>::Read(const Json& j, std::shared_ptr<const AudioClip>& v,
                                                        LoadContext& c) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    // A number is accepted only while cloning; otherwise it falls through to the string check and
    // fails. The lookup gives null when the clip has gone since it was written, as the map does
    // not keep it alive.
    if (c.Cloning() && j.is_number_unsigned()) {
        auto it = Cloned().find(j.get<uint64_t>());
        v = it == Cloned().end() ? nullptr : it->second.lock();
        return;
    }
    if (!j.is_string()) c.Fail(fmt::format("expected the resource path of a sound, found {}", j.type_name()));
    const auto path = j.get<std::string>();
    if (path.empty()) {
        v = nullptr;
        return;
    }
    Resources* resources = c.Assets();
    // The code below relies on Fail not returning: resources is dereferenced soon after this
    // check.
    if (!resources) c.Fail("a sound can only be named where the content folder is known");
    if (!Resources::IsSafePath(path)) c.Fail(fmt::format("the sound path '{}' leaves the content folder", path));
    if (!ClipExists(*resources, path)) c.Fail(fmt::format("no sound '{}' (looked for .wav and .ogg)", path));
    // The file was found just above, so null here means it could not be decoded.
    v = LoadClip(*resources, path);
}

void FieldCodec<std::shared_ptr<const AudioClip>>::Write(Json& j, const std::shared_ptr<const AudioClip>& v,
                                                         const SaveContext& c) {
    if (!v) {
        j = nullptr;
    } else if (c.cloning) {
        std::erase_if(Cloned(), [](const auto& entry) { return entry.second.expired(); });
        Cloned()[v->Serial()] = v;
        j = v->Serial();
    } else {
        j = v->Name();
    }
}

}  // namespace engine
