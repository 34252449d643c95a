#pragma once
// The player's health and armour with their four events, and the respawner that puts the player back.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "framework/input/ClickHandler.h"

class LevelItemPlayer;

namespace FPC {

class HealthManager : public engine::Component {
public:
    static void Describe(engine::Fields<HealthManager>& f);

    int maxHealth = 100;
    int maxArmor = 100;
    Vexmor::Callbacks OnDeath, OnDamage, OnRestore, OnHeal;
    bool _isImmortal = false;

    int Health() const { return _health; }
    // Clamped to the maximum; raises nothing.
    void SetHealth(int h);
    int Armor() const { return _armor; }
    // Clamped to the maximum; raises nothing.
    void SetArmor(int a);
    bool IsDead() const { return _health <= 0; }

    void Awake() override;
    void Update() override;
    void Damage(int amount);
    void AddHealth(int count);
    void AddArmor(int count) { SetArmor(_armor + count); }
    void SetImmortal(bool a) { _isImmortal = a; }
    void RestoreHealth();

private:
    int _health = 0;
    int _armor = 0;
    int _regenSpeed = 1;
    float _regenTmer = 0;
    double _regenStartTimer = 0;
};

// The same damage for every fall from above the threshold, unless the player is immune to falls.
class DamageManager : public engine::Component {
public:
    static void Describe(engine::Fields<DamageManager>& f);
    int fallDamage = 30;
    int fallDamageHeightThreshold = 5;

    void Awake() override;
    void Start() override;
    void FallDamagePlayer(float height);

private:
    engine::Ref<LevelItemPlayer> _player;
    engine::Ref<HealthManager> _healthManager;
};

class PlayerRespawn : public engine::Component {
public:
    static void Describe(engine::Fields<PlayerRespawn>& f);
    engine::Vec3 defaultRespawnPosition{0, 1, 0};

    void Awake() override;
    void OnEnable() override;
    void RespawnPlayer(bool withTeleport, bool withItemDestroy);

private:
    engine::Ref<LevelItemPlayer> _player;
};

}  // namespace FPC
