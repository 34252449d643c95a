#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioTypes() {
    auto& types = Types::Global();
    types.RegisterEnum<AudioRolloff>("AudioRolloff",
                                     {{"Logarithmic", AudioRolloff::Logarithmic}, {"Linear", AudioRolloff::Linear}});
    types.RegisterComponent<AudioSource>("AudioSource");
    types.RegisterComponent<AudioListener>("AudioListener");
}

}  // namespace engine
