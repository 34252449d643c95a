#pragma once

namespace engine {

// The sound components and their enums, for scene data.
void RegisterAudioTypes();

}  // namespace engine
