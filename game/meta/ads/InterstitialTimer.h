#pragma once
// The interstitial timer of a map and of the lobby: every 2 s of game time it asks the ad service whether an
// interstitial may come, and after a watched one opens the gift.

#include "engine/scene/Routine.h"

namespace engine {
class Component;
}

namespace InterstitialTimer {
inline constexpr float CheckSeconds = 2;
// The lobby waits this long after it last found a gift open.
inline constexpr float LobbyGiftPause = 5;
enum class Place { Map, Lobby };
// Runs for the life of its owner.
engine::Routine Run(engine::Component& owner, Place place);
}  // namespace InterstitialTimer
