#pragma once
// Sounds named by resource path, in scene data and in code: "Game/Audio/shot" reads shot.wav or shot.ogg.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Types.h"

namespace engine {

class Resources;

// The clip at a resource path, decoded once per world and named by that path. Null when no such file exists
// (quietly: callers look sounds up by id) or when it cannot be decoded (logged, naming the file).
std::shared_ptr<const AudioClip> LoadClip(Resources& resources, std::string_view path);
bool ClipExists(const Resources& resources, std::string_view path);
// The resource paths of the sounds directly in a folder, sorted: for loading a folder ahead of play.
std::vector<std::string> ListClips(const Resources& resources, std::string_view folder);

// A clip field reads a resource path. A path that names no sound fails with the file and the place; a damaged
// sound is logged and leaves the field empty, so the object is built without it.
template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
    static void Read(const Json& j, std::shared_ptr<const AudioClip>& v, LoadContext& c);
    static void Write(Json& j, const std::shared_ptr<const AudioClip>& v, const SaveContext& c);
};

}  // namespace engine
