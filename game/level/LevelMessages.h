#pragma once
// Level-bus messages that carry the game's own entities. A handler may keep what one names, so each is a reference
// that reads as none once its target is gone.

#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/scene/Object.h"
#include "framework/events/EventManagerLocal.h"

class LevelEntity;
class LevelItemEquip;

// The held item was switched; none when nothing is held.
class LevelChangeEquip : public Vexmor::LevelEvent {
public:
    explicit LevelChangeEquip(Vexmor::LevelMaster* master = nullptr) : LevelEvent(master) {}
    engine::Ref<LevelItemEquip> Item;
};

class LevelCharacterDeadEvent : public Vexmor::LevelEvent {
public:
    explicit LevelCharacterDeadEvent(Vexmor::LevelMaster* master = nullptr) : LevelEvent(master) {}
    engine::Ref<LevelEntity> Owner;
    // The owner of the last hit taken; none when it took none or the hitter is gone.
    engine::Ref<LevelEntity> From;
};

class LevelCharacterTakeDamageEvent : public Vexmor::LevelEvent {
public:
    LevelCharacterTakeDamageEvent(Vexmor::LevelMaster* master, engine::Ref<LevelEntity> owner,
                                  engine::Ref<LevelEntity> from, bool isKilling)
        : LevelEvent(master), _isKilling(isKilling), _owner(owner), _from(from) {}
    bool IsKilling() const { return _isKilling; }
    engine::Ref<LevelEntity> Owner() const { return _owner; }
    engine::Ref<LevelEntity> From() const { return _from; }

private:
    bool _isKilling;
    engine::Ref<LevelEntity> _owner;
    engine::Ref<LevelEntity> _from;
};

// A shot or a strike of the player; receivers react at the projectile when there is one, else at Place.
class LevelPlayerFire : public Vexmor::LevelEvent {
public:
    LevelPlayerFire(Vexmor::LevelMaster* master, engine::Ref<LevelEntity> owner, engine::Ref<engine::Object> projectile)
        : LevelEvent(master), _owner(owner), Projectile(projectile) {}
    engine::Ref<LevelEntity> Owner() const { return _owner; }
    engine::Vec3 Place{0};

private:
    engine::Ref<LevelEntity> _owner;

public:
    engine::Ref<engine::Object> Projectile;
};

class LevelPlayerFireImpact : public LevelPlayerFire {
public:
    using LevelPlayerFire::LevelPlayerFire;
};
