#pragma once
// What an explosion leaves behind, shared by everything that goes off: its sound, heard from no farther than a
// given distance, the effect template, and the scorch on the ground below, which fades back into its pool.

#include <string>

#include "engine/math/Math.h"

namespace engine {
class World;
}
class LevelItem;

// The scorch decal's template.
inline constexpr const char* ScorchTemplate = "Explosions/ExplosionDecal";

// Plays the explosion at the place, or on the line to the listener no farther than `farthest` from it.
void PlayExplosionSound(engine::World& world, engine::Vec3 at, float farthest);
// A scorch of that size on the ground below the point (none without ground), fading after the delay.
void LayScorch(LevelItem& item, engine::Vec3 at, engine::Vec3 size, float fadeDelay);
// The effect template at the place and scale, gone after two seconds; nothing for an empty or unknown one.
void ShowExplosionEffect(engine::World& world, const std::string& effect, engine::Vec3 at, float scale);
