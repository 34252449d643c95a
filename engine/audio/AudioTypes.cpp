/*
 * Enters the roll-off enum and the sound components into the global type table by name; the
 * strings are separate from the C++ identifiers, so renaming a class leaves its registered name
 * alone.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/LayeredLoopSound.h"

namespace engine {

void RegisterAudioTypes() {
    auto& types = Types::Global();
    types.RegisterEnum<AudioRolloff>("AudioRolloff",
                                     {{"Logarithmic", AudioRolloff::Logarithmic}, {"Linear", AudioRolloff::Linear}});
    types.RegisterComponent<AudioSource>("AudioSource");
    types.RegisterComponent<AudioListener>("AudioListener");
    types.RegisterComponent<LayeredLoopSound>("LayeredLoopSound");
}

}  // namespace engine
