#pragma once
// The framework plays through the engine's sound sources.

#include "engine/audio/AudioSource.h"

namespace Vexmor {

using engine::AudioSource;

}  // namespace Vexmor
