#pragma once
// Every shot is a pooled projectile that flies one step after each frame, casting a ray over the step: damageable
// things take a hit, the ground and bodies get holes, impacts sound by surface. Kinds: plain, grenade,
// penetrating and ricochet.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Routine.h"
#include "framework/common/Layers.h"
#include "game/level/entities/LevelEntity.h"

namespace FPC {

class WeaponObject;

class Projectile : public engine::Component {
public:
    static void Describe(engine::Fields<Projectile>& f);

    std::string _holeCharacters, _holeRest, _groundImpactEffect, _vehicleImpactEffect;
    float _baseSpeed = 300;
    float _slowMoSpeed = 300;
    float _gravityScale = 0.03f;
    int _maxHolePerOwner = 10;
    engine::Vec3 Direction{0};
    engine::LayerMaskField _layerMask{Vexmor::Layers::GetRoughLayersWithItems()};

    // The pool key: the logic template's name followed by the visual template's.
    static std::string PoolKey(const WeaponObject& weapon);
    // A shot of that weapon from the level's pool; null without a level pool or a projectile on the template.
    static Projectile* FromPool(engine::World& world, const WeaponObject& weapon);

    void Init(engine::Object* pos, engine::Vec3 dir, LevelEntity* owner, const WeaponObject* weaponData);
    void Fire();
    void Impact();
    bool IsDestroyed() const { return _isDestroyed; }
    LevelEntity* Owner() const { return _owner.Get(); }
    engine::Vec3 GetSoundPos() const;

    void Awake() override;
    void LateUpdate() override;

protected:
    virtual void OnAwaken() {}
    virtual void AddHole(engine::Object* hole);
    virtual void Move();
    virtual void ApplyGravity();
    // Whether the step ends here.
    virtual bool CheckImpaction(float moveDelta);
    // Whether the flight ends at this hit.
    virtual bool Impact(engine::Collider& collider, engine::Vec3 point, engine::Vec3 normal);
    virtual void DestroyObject();
    virtual void PlayImpactSound(engine::Object& struck);
    // Whether a hit on something that takes damage ends the flight.
    virtual bool EndsAtTarget() const { return true; }

    std::optional<engine::RaycastHit> Ray(float moveDelta) const;
    // How far a frame's move of moveDelta carries the shot.
    float Travel(float moveDelta) const;
    void StopAt(engine::Vec3 point);
    engine::Object* FromPool(const std::string& templatePath, engine::Vec3 point, engine::Vec3 normal,
                             float returnAfter);

    const WeaponObject* _weaponData = nullptr;
    engine::Ref<LevelEntity> _owner;
    engine::Vec3 _prevPos{0};
    bool _isDestroyed = true;
    float _lifeTime = 5;
    bool _init = false;
    engine::Ref<engine::Object> _effect;
    bool _firedImpact = false;
    engine::Ref<engine::Object> _startPoint;
    engine::Vec3 _startPosition{0, 0, -1};
    bool _hasStart = false;
    std::string _poolKey;
    std::string _logicTemplate;
    engine::RoutineHandle _lifeRoutine;
};

class ProjectileGrenade : public Projectile {
public:
    static void Describe(engine::Fields<ProjectileGrenade>& f);
    bool Detonated = false;
    int _damage = 50;
    float _force = 100;
    float _radius = 4;
    std::string _explosionPrefab;
    std::string _destroyDecalPrefab;

    void Detonate();

protected:
    bool Impact(engine::Collider& collider, engine::Vec3 point, engine::Vec3 normal) override;
    // A grenade is never pooled again: it ends in its blast.
    void DestroyObject() override {}
};

class ProjectilePenetrating : public Projectile {
protected:
    void ApplyGravity() override {}
    bool CheckImpaction(float moveDelta) override;
    bool EndsAtTarget() const override { return false; }

private:
    friend class Projectile;
    // Each target is struck once per flight.
    std::set<const void*> _struck;
};

class ProjectileRicochet : public Projectile {
protected:
    bool CheckImpaction(float moveDelta) override;
};

}  // namespace FPC
