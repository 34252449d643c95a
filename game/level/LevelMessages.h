#pragma once
// Level-bus messages that carry the game's own entities.

#include "engine/math/Math.h"
#include "engine/scene/Object.h"
#include "framework/events/EventManagerLocal.h"

class LevelEntity;
class LevelItemEquip;

// The held item was switched; none when nothing is held.
class LevelChangeEquip : public Vexmor::LevelEvent {
public:
    explicit LevelChangeEquip(Vexmor::LevelMaster* master = nullptr) : LevelEvent(master) {}
    LevelItemEquip* Item = nullptr;
};

class LevelCharacterDeadEvent : public Vexmor::LevelEvent {
public:
    explicit LevelCharacterDeadEvent(Vexmor::LevelMaster* master = nullptr) : LevelEvent(master) {}
    LevelEntity* Owner = nullptr;
    // The owner of the last hit taken; none when it took none.
    LevelEntity* From = nullptr;
};

class LevelCharacterTakeDamageEvent : public Vexmor::LevelEvent {
public:
    LevelCharacterTakeDamageEvent(Vexmor::LevelMaster* master, LevelEntity* owner, LevelEntity* from, bool isKilling)
        : LevelEvent(master), _isKilling(isKilling), _owner(owner), _from(from) {}
    bool IsKilling() const { return _isKilling; }
    LevelEntity* Owner() const { return _owner; }
    LevelEntity* From() const { return _from; }

private:
    bool _isKilling;
    LevelEntity* _owner;
    LevelEntity* _from;
};

// A shot or a strike of the player; receivers react at the projectile when there is one, else at Place.
class LevelPlayerFire : public Vexmor::LevelEvent {
public:
    LevelPlayerFire(Vexmor::LevelMaster* master, LevelEntity* owner, engine::Object* projectile)
        : LevelEvent(master), _owner(owner), Projectile(projectile) {}
    LevelEntity* Owner() const { return _owner; }
    engine::Vec3 Place{0};

private:
    LevelEntity* _owner;

public:
    engine::Object* Projectile;
};

class LevelPlayerFireImpact : public LevelPlayerFire {
public:
    using LevelPlayerFire::LevelPlayerFire;
};
