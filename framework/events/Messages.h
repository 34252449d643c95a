#pragma once
// The game's bus messages that name no game type. Delivery is by exact class: receivers subscribe for these.

#include "engine/math/Math.h"
#include "framework/events/EventManagerLocal.h"

namespace Vexmor {

// Tickets appear at a viewport position (depth taken as 0) and fly to the ticket counter.
class GameEventCurrencyAppear : public GameEvent {
public:
    engine::Vec3 ViewPortPosition{0};
    int Value = 0;
};

class LevelJump : public LevelEvent {
public:
    explicit LevelJump(LevelMaster* master = nullptr) : LevelEvent(master) {}
};

class LevelPlayerDeadEvent : public LevelEvent {
public:
    explicit LevelPlayerDeadEvent(LevelMaster* master = nullptr) : LevelEvent(master) {}
};

class LevelPoliceStartAlarm : public LevelEvent {
public:
    explicit LevelPoliceStartAlarm(LevelMaster* master = nullptr) : LevelEvent(master) {}
};

class LevelPoliceFadeAlarm : public LevelEvent {
public:
    explicit LevelPoliceFadeAlarm(LevelMaster* master = nullptr) : LevelEvent(master) {}
};

}  // namespace Vexmor
