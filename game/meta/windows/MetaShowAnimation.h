#pragma once
// The show animation the meta windows share: the panel starts 50 units below its place, transparent and taking
// no clicks, and within 0.3 s moves back and fades in, taking clicks again at the end.

#include "engine/math/Math.h"
#include "engine/scene/Routine.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace MetaShowAnimation {
inline constexpr float Drop = 50;
inline constexpr float Seconds = 0.3f;
// Real time, so that it also runs in a window that froze the game; game time when realTime is false.
engine::Routine Play(engine::CanvasGroup* group, engine::RectTransform* panel, bool realTime = true);
}  // namespace MetaShowAnimation
