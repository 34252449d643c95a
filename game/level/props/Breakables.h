/*
 * Declares level props that other objects act on through contact, damage or fire. Damage to the
 * box goes straight to Crack with no body, whatever the hit carried, while Pressure and the
 * collision callback take a moving body into account. The interior piece and the fire effect are
 * driven by trigger callbacks, and the fire item itself only holds a reference to its effect.
 */
#pragma once
// The breakable box, the scenery that a car knocks loose, and fire that spreads to limbs and the player.

#include <string>
#include <vector>

#include "game/level/props/Explosives.h"

// Forward declarations are enough here, since these classes appear only behind pointers and
// references held by Ref.
class LevelCharacterPartSelfHealth;
class LevelItemPlayer;
class LevelItemCar;

class LevelItemBox : public LevelItem, public PropDamageable<LevelItemBox> {
public:
    static void Describe(engine::Fields<LevelItemBox>& f);

    void Damage(HitInformation&) override { Crack(nullptr); }
    // Both bases offer a Push, so this override settles which one a call on the box reaches: the
    // item's.
    void Push(engine::Vec3 direction) override { LevelItem::Push(direction); }
    void Pressure(engine::Rigidbody* body, float mass, engine::Vec2 velocity);
    void Crack(engine::Rigidbody* body);
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    float _pushForce = 2;
    float _torqueForce = 100;
    float _breakForce = 4;
    std::vector<engine::Ref<engine::Rigidbody>> _parts;
    engine::Vec3 _oldVelocity{0};
};

class LevelDestructibleInterior : public engine::Component {
public:
    static void Describe(engine::Fields<LevelDestructibleInterior>& f);
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Pressure(LevelItemCar* car, engine::Vec2 direction);

private:
    std::string _particle;
    engine::Ref<engine::Rigidbody> _rigid;
    engine::Ref<engine::Object> _leftStays;
    engine::Ref<engine::Object> _leftDestroy;
    bool _destroySelf = false;
    engine::Ref<engine::Object> _particleTargetPlace;
    double _skipStart = 0;
};

class LevelFireEffect : public engine::Component {
public:
    static void Describe(engine::Fields<LevelFireEffect>& f);
    static constexpr int maxFire = 50;

    void SetTarget(LevelEntity* entity);
    void OnTriggerStay(engine::Collider& other) override;
    void Update() override;
    bool IsSource() const { return _source; }

private:
    float _liveTime = 5;
    float _damageCooldown = 1;
    // Starts out true, so an effect counts as a source unless something sets it otherwise.
    bool _source = true;
    engine::Ref<LevelCharacterPartSelfHealth> _part;
    engine::Ref<LevelItemPlayer> _player;
    double _damageTimer = 0;
};

class LevelFire : public LevelItem {
public:
    static void Describe(engine::Fields<LevelFire>& f) { f.Add("_effectSource", &LevelFire::_effectSource); }

private:
    engine::Ref<LevelFireEffect> _effectSource;
};
