#pragma once
// Whether an entity should be drawn, judged from the main camera a few times a second: shown when it lies on or
// near the screen within the item range, hidden once it is out of view and farther than a short distance in
// Play mode (a long one in Edit mode), and left as it is in between, so that it does not flicker at the edge.

class LevelEntity;

enum class ScreenVerdict { Show, Hide, Keep };

// Seconds of game time between two judgements.
inline constexpr float OnScreenPeriod = 0.2f;

// Keep when there is no main camera.
ScreenVerdict JudgeOnScreen(const LevelEntity& entity);
