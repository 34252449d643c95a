/*
 * Flies pooled shots through the level, finds what they strike and hands out damage, holes,
 * effects and sounds. FromPool takes an object, Init must then set up the flight, and LateUpdate
 * moves it: CheckImpaction tests the stretch ahead, Impact handles a hit and DestroyObject gives
 * the shot back to its pool. The derived classes replace parts of this path: penetrating shots go
 * on through targets, ricochets reflect, and grenades detonate and are destroyed instead of
 * pooled. Shots in one world share ShotRecords, which holds the time of the next impact
 * announcement and the holes of each player.
 */
#include "game/firstperson/projectiles/Projectile.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Decal.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/common/ExplosionShakeCameras.h"
#include "framework/managers/GameManager.h"
#include "game/characters/damage/Blast.h"
#include "game/characters/damage/IWeaponDamageable.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/input/InputManager.h"
#include "game/firstperson/input/LevelInputPlayerController.h"
#include "game/firstperson/items/ItemData.h"
#include "game/firstperson/projectiles/ShotRecords.h"
#include "game/level/LevelMessages.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/pools/LevelPoolController.h"

namespace FPC {

namespace {

constexpr int GroundLayer = Vexmor::Layers::GetEnum(Vexmor::Layers::LayersEnum::Ground);

// Null when the world has no level master or the master has no pool controller, so callers test
// the result.
LevelPoolController* Pool(engine::World& world) {
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(world);
    return master ? master->GetController<LevelPoolController>() : nullptr;
}

// A vector shorter than 1e-5 gives zero, which avoids dividing by almost nothing.
engine::Vec3 Unit(engine::Vec3 v) {
    const float l = glm::length(v);
    return l < 1e-5f ? engine::Vec3{0} : v / l;
}

// Climbs from the struck object through its parents and takes the nearest damageable, so a
// collider deep in a body still finds its receiver.
IWeaponDamageable* DamageableOf(engine::Object* o) {
    for (; o; o = o->Parent())
        if (auto* d = o->GetComponent<IWeaponDamageable>()) return d;
    return nullptr;
}

// Whether the damageable is the shooter or one of its body parts, which a shot passes through.
bool IsShooter(IWeaponDamageable* d, const LevelEntity* owner) {
    // Either match is enough: the same entity, or an owner object that is the shooter's object. A
    // shot without an owner has no shooter to pass through.
    return owner && d && (d->GetEntity() == owner || d->GetOwner() == &owner->GetObject());
}

// A direction of almost no length leaves the object facing as it was.
void Face(engine::Object& o, engine::Vec3 forward) {
    if (glm::length(forward) > 1e-5f) o.SetForward(forward);
}

// A sound is heard where it happened when that is near the listener point, else 20 units from it, away from it.
engine::Vec3 HeardAt(engine::Vec3 s, engine::Vec3 p) {
    // With s at the origin, a p at (5, 0, 0) is returned as it is, while a p at (50, 0, 0) gives
    // (-20, 0, 0). If both points are the same, Unit gives zero and the result is that point.
    const engine::Vec3 c = s + 20.0f * Unit(s - p);
    return glm::length(s - c) > glm::length(s - p) ? p : c;
}

template <class M>
void Publish(engine::World& world, LevelEntity* owner, engine::Object& projectile) {
    // An exception from building or publishing the message is logged and goes no further, so the
    // shot carries on with its flight or impact.
    try {
        if (auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(world))
            master->EventManager().Publish(M(master, owner, &projectile));
    } catch (const std::exception& e) {
        engine::Log::Error("a shot's message failed: {}", e.what());
    }
}

}  // namespace

// Joins the logic and visual names because Init creates the visual once and the object then keeps
// it. Two weapons that share the logic but not the visual must not draw from the same pool.
std::string Projectile::PoolKey(const WeaponObject& weapon) {
    return LevelPoolController::TemplateName(weapon.projectileLogicPrefab) +
           LevelPoolController::TemplateName(weapon.projectileVisualPrefab);
}

// Gives null without a pool or when the object has no Projectile. The result is not ready to fly
// until Init has run.
Projectile* Projectile::FromPool(engine::World& world, const WeaponObject& weapon) {
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(world);
    auto* pool = master ? master->GetController<LevelPoolController>() : nullptr;
    engine::Object* o = pool ? pool->FromPoolPrefab(weapon.projectileLogicPrefab, PoolKey(weapon), 0) : nullptr;
    return o ? o->GetComponent<Projectile>() : nullptr;
}

void Projectile::Describe(engine::Fields<Projectile>& f) {
    f.Add("_holeCharacters", &Projectile::_holeCharacters)
        .Add("_holeRest", &Projectile::_holeRest)
        .Add("_groundImpactEffect", &Projectile::_groundImpactEffect)
        .Add("_vehicleImpactEffect", &Projectile::_vehicleImpactEffect)
        .Add("_baseSpeed", &Projectile::_baseSpeed)
        .Add("_slowMoSpeed", &Projectile::_slowMoSpeed)
        .Add("_gravityScale", &Projectile::_gravityScale)
        .Add("_maxHolePerOwner", &Projectile::_maxHolePerOwner)
        .Add("_layerMask", &Projectile::_layerMask);
}

void Projectile::Awake() { OnAwaken(); }

// Sets the flight state anew, since the object may have flown before. Without a start object the
// shot leaves from where it already is.
void Projectile::Init(engine::Object* pos, engine::Vec3 dir, LevelEntity* owner, const WeaponObject* weaponData) {
    engine::Object& o = GetObject();
    o.SetActive(true);
    _startPoint = engine::Ref<engine::Object>(pos);
    _hasStart = pos != nullptr;
    _startPosition = pos ? pos->Position() : engine::Vec3{0, 0, -1};
    _isDestroyed = false;
    _prevPos = pos ? pos->Position() : o.Position();
    _lifeTime = 5;
    Direction = dir;
    _weaponData = weaponData;
    _owner = engine::Ref<LevelEntity>(owner);
    // Targets struck on an earlier flight must count again on this one.
    if (auto* p = dynamic_cast<ProjectilePenetrating*>(this)) p->_struck.clear();
    // Kept because DestroyObject must return the shot to the same pool it came from.
    if (weaponData) _poolKey = PoolKey(*weaponData);
    o.SetPosition(_prevPos);
    _firedImpact = false;
    Face(o, Direction);
    // A pooled shot's lifetime belongs to this flight only: a shot back in the pool must not be ended again.
    StopRoutine(_lifeRoutine);
    engine::Ref<Projectile> self(this);
    // The lambda captures nothing and takes the Ref and the time as parameters, which a coroutine
    // copies into its own frame. Captures would be lost with the temporary lambda while the
    // routine still waits.
    _lifeRoutine = StartRoutine([](engine::Ref<Projectile> s, float t) -> engine::Routine {
        co_await engine::WaitSeconds(t);
        if (auto* p = s.Get()) p->DestroyObject();
    }(self, _lifeTime));
    // This overload announces and strikes nothing.
    Impact();
    // Done on the first flight only; a second visual would otherwise be added at each reuse.
    if (!_init && weaponData && !weaponData->projectileVisualPrefab.empty()) {
        _effect = engine::Ref<engine::Object>(GetWorld().Instantiate(weaponData->projectileVisualPrefab, &o));
    }
    _init = true;
    Fire();
}

// Announces the shot only if a player fired it; a missing owner fails the cast as well.
void Projectile::Fire() {
    if (dynamic_cast<LevelItemPlayer*>(_owner.Get())) Publish<LevelPlayerFire>(GetWorld(), _owner.Get(), GetObject());
}

// Limits how often shots make their first announcement, across the whole world. If one shot
// announces at 10.0, another at 10.1 stays silent, as the next time is 10.2. The first shot may
// announce again at 10.1, since its flag is set, and that moves the next time to 10.3.
void Projectile::Impact() {
    const double now = GetWorld().Time().Time();
    ShotRecords& records = ShotRecords::Of(GetWorld());
    if (!_firedImpact && records.nextImpactAnnouncement > now) return;
    _firedImpact = true;
    records.nextImpactAnnouncement = now + 0.2;
    Publish<LevelPlayerFireImpact>(GetWorld(), _owner.Get(), GetObject());
}

void Projectile::LateUpdate() { Move(); }

// Tests the stretch ahead before moving, so a fast shot does not skip over a thin wall. After a
// hit the position has been set by StopAt and the move is left out. Gravity bends Direction after
// the test, so this frame's step already follows the bent line.
void Projectile::Move() {
    if (_isDestroyed) return;
    const engine::Clock& clock = GetWorld().Time();
    const float scale = clock.TimeScale();
    // Time scales of 0 and 1 use the base speed, and other scales use the slow-motion speed.
    const float moveDelta = (scale == 0 || scale == 1 ? _baseSpeed : _slowMoSpeed) * clock.DeltaTime();
    if (moveDelta <= 0) return;
    if (CheckImpaction(moveDelta)) return;
    ApplyGravity();
    _prevPos += moveDelta * Direction;
    engine::Object& o = GetObject();
    o.SetPosition(_prevPos);
    Face(o, Direction);
}

// Changes the direction and not a separate velocity, so Direction grows longer as the shot falls
// and the step grows with it.
void Projectile::ApplyGravity() { Direction.y -= GetWorld().Time().DeltaTime() * _gravityScale; }

// Returns the first hit that is neither the shot itself nor its shooter. Without a physics system
// there is no hit and the shot flies on.
std::optional<engine::RaycastHit> Projectile::Ray(float moveDelta) const {
    auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
    if (!physics) return std::nullopt;
    const LevelEntity* owner = _owner.Get();
    for (const engine::RaycastHit& h :
         physics->RaycastAll(_prevPos, Unit(Direction), Travel(moveDelta), _layerMask.bits)) {
        if (!h.collider || &h.collider->GetObject() == &GetObject()) continue;
        // A shot flies on through the one who fired it.
        IWeaponDamageable* d = DamageableOf(&h.collider->GetObject());
        if (IsShooter(d, owner)) continue;
        return h;
    }
    return std::nullopt;
}

// A character's shot flies along a direction that is not unit: the whole of each frame's move is checked.
float Projectile::Travel(float moveDelta) const { return moveDelta * glm::length(Direction); }

void Projectile::StopAt(engine::Vec3 point) {
    engine::Object& o = GetObject();
    o.SetPosition(point);
    Face(o, Direction);
}

// True tells Move that this frame's step is over. Impact itself answers another question: whether
// the shot is finished.
bool Projectile::CheckImpaction(float moveDelta) {
    auto hit = Ray(moveDelta);
    if (!hit) return false;
    if (Impact(*hit->collider, hit->point, hit->normal)) DestroyObject();
    StopAt(hit->point);
    return true;
}

// Holes pass 0 for returnAfter, because AddHole sees to their return, while short effects pass 3.
// Null means an empty path, no pool or nothing to take, and callers must allow for it.
engine::Object* Projectile::FromPool(const std::string& templatePath, engine::Vec3 point, engine::Vec3 normal,
                                     float returnAfter) {
    LevelPoolController* pool = Pool(GetWorld());
    if (templatePath.empty() || !pool) return nullptr;
    engine::Object* o = pool->FromPoolPrefab(templatePath, returnAfter);
    if (!o) return nullptr;
    o->SetPosition(point);
    o->SetActive(true);
    Face(*o, normal);
    return o;
}

// Deals with one hit: damage first, then the marks the struck entity asks for, then the end of the
// shot. True means that the shot is finished. Callers then call DestroyObject again, which does
// nothing the second time.
bool Projectile::Impact(engine::Collider& collider, engine::Vec3 point, engine::Vec3 normal) {
    engine::Object& struck = collider.GetObject();
    if (&struck == &GetObject()) return false;
    if (IWeaponDamageable* d = DamageableOf(&struck)) {
        LevelEntity* entity = d->GetEntity();
        if (IsShooter(d, _owner.Get())) {
            PlayImpactSound(struck);
            return false;
        }
        HitInformation hit;
        hit.Type = HitInformation::HitType::Gun;
        hit.Damage = _weaponData ? _weaponData->weaponDamage : 0;
        hit.Direction = Direction;
        hit.Owner = _owner.Get();
        hit.Place = point;
        d->Damage(hit);
        // A damageable without an entity takes the damage but gets no hole, effect or sound.
        const ShotMark mark = entity ? entity->MarkOfShot() : ShotMark::None;
        if (mark == ShotMark::Sound) {
            PlayImpactSound(struck);
            if (EndsAtTarget()) DestroyObject();
            return false;
        }
        if (mark != ShotMark::None) {
            // The hole follows the part it struck, so that it moves and falls with the body.
            if (engine::Object* hole = FromPool(_holeCharacters, point, normal, 0)) {
                engine::Object* target = d->GetTargetTransform(point);
                // The damageable may name a part near the point to carry the hole; if it names
                // none, the struck object does.
                hole->SetParent(target ? target : &struck);
                Face(*hole, normal);
                AddHole(hole);
            }
            // entity cannot be null here, since a mark other than None comes only from an entity.
            // The sound goes by the tag of the entity's object, not of the part that was struck.
            if (mark == ShotMark::HoleAndSparks) {
                FromPool(_vehicleImpactEffect, point, normal, 3);
                PlayImpactSound(entity->GetObject());
            }
            Impact();
        }
        if (!EndsAtTarget()) return false;
        DestroyObject();
        return true;
    }
    // Ground gets a hole and an effect without taking damage.
    if (struck.Layer() == GroundLayer) {
        engine::Object* hole = FromPool(_holeRest, point, normal, 0);
        // Lifted by 0.01 along the normal so that the hole does not lie in the same plane as the
        // surface and flicker.
        if (hole) hole->SetPosition(point + normal * 0.01f);
        FromPool(_groundImpactEffect, point, normal, 3);
        Impact();
        AddHole(hole);
    }
    PlayImpactSound(struck);
    // Ground stops even a shot that would go on through targets.
    if (!EndsAtTarget() && struck.Layer() != GroundLayer) return false;
    DestroyObject();
    return true;
}

// Limits the holes a player can leave by sending the oldest back to the pool. With a limit of 20,
// the hole after the twentieth replaces the first. Holes from other shooters are not listed and
// return after a delay of 2. A null hole is ignored, so callers can pass on what FromPool gave.
void Projectile::AddHole(engine::Object* hole) {
    if (!hole) return;
    LevelPoolController* pool = Pool(GetWorld());
    if (!pool) return;
    auto* shooter = dynamic_cast<LevelItemPlayer*>(_owner.Get());
    if (!shooter) {
        pool->ToPool(*hole, 2);
        return;
    }
    auto& list = ShotRecords::Of(GetWorld()).HolesOf(*shooter);
    if (static_cast<int>(list.size()) >= _maxHolePerOwner && !list.empty()) {
        // A hole that no longer exists is just dropped from the list.
        if (engine::Object* oldest = list.front().Get()) pool->ToPool(*oldest);
        list.erase(list.begin());
    }
    list.emplace_back(hole);
}

// Can be called repeatedly: the flag lets the first call through, so the object enters the pool
// once per flight. The lifetime routine is stopped so that it cannot end a later flight.
void Projectile::DestroyObject() {
    if (_isDestroyed) return;
    _isDestroyed = true;
    StopRoutine(_lifeRoutine);
    GetObject().SetActive(false);
    if (LevelPoolController* pool = Pool(GetWorld())) pool->ToPool(GetObject(), 0, &_poolKey);
}

// Measures from the start object where it is now, or from its stored position if it is gone. An
// impact 50 units away is therefore placed 20 units from the start, on the far side from the
// impact.
engine::Vec3 Projectile::GetSoundPos() const {
    if (!_hasStart) return engine::Vec3{0, 0, -1};
    const engine::Object* start = _startPoint.Get();
    return HeardAt(start ? start->Position() : _startPosition, GetObject().Position());
}

// Plays a general impact sound and, for the tags in the table, a surface sound on top. Nothing
// plays when the main camera is 50 units or more from the shot; without a camera there is no
// distance test.
void Projectile::PlayImpactSound(engine::Object& struck) {
    const engine::Vec3 at = GetSoundPos();
    engine::Camera* cam = engine::Camera::Main(GetWorld());
    if (cam && glm::distance(cam->GetObject().Position(), GetObject().Position()) >= 50) return;
    Vexmor::AudioController* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld());
    if (!audio) return;
    const int n = GetWorld().Random().Range(1, 4);
    audio->PlayOneShotInPlace3D("SND_impact_bullet_" + std::to_string(n), at);
    static const std::map<std::string, std::string, std::less<>> BySurface{
        {"DirtSurface", "SND_impact_dirt"},
        {"WoodSurface", "SND_impact_wood"},
        {"MetalSurface", "SND_impact_metal_bullet"},
        {"ConcreteSurface", "SND_impact_concrete_bullet"}};
    if (auto it = BySurface.find(struck.Tag()); it != BySurface.end()) audio->PlayOneShotInPlace3D(it->second, at);
}

// Handles the hits along the step in turn instead of stopping at the first. Ground ends the walk,
// so later hits in the list are not touched; otherwise false lets Move carry the shot on.
bool ProjectilePenetrating::CheckImpaction(float moveDelta) {
    auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
    if (!physics) return false;
    const LevelEntity* owner = _owner.Get();
    for (const engine::RaycastHit& h :
         physics->RaycastAll(_prevPos, Unit(Direction), Travel(moveDelta), _layerMask.bits)) {
        if (!h.collider || &h.collider->GetObject() == &GetObject()) continue;
        engine::Object& struck = h.collider->GetObject();
        if (struck.Layer() == GroundLayer) {
            if (Impact(*h.collider, h.point, h.normal)) DestroyObject();
            StopAt(h.point);
            return true;
        }
        IWeaponDamageable* d = DamageableOf(&struck);
        if (IsShooter(d, owner)) continue;
        // One target counts once, however many of its colliders the line crosses.
        const void* key = d ? static_cast<const void*>(d->GetOwner() ? d->GetOwner() : &struck) : &struck;
        // The key is the owner object if there is one, else the struck object. _struck lasts for
        // the whole flight, so a body that takes several frames to cross is still hurt once.
        if (!_struck.insert(key).second) continue;
        Impact(*h.collider, h.point, h.normal);
    }
    return false;
}

bool ProjectileRicochet::CheckImpaction(float moveDelta) {
    auto hit = Ray(moveDelta);
    if (!hit) return false;
    // It bounces off only what takes no damage: a character's receiver and body parts stop it, whether they are
    // damageable themselves or entities that stand for one.
    engine::Object& struck = hit->collider->GetObject();
    // Looks at the struck object itself and at what its entity refers to, and does not climb
    // through the parents as DamageableOf does.
    auto* entity = struck.GetComponent<LevelEntity>();
    if (struck.GetComponent<IWeaponDamageable>() ||
        (entity && dynamic_cast<IWeaponDamageable*>(entity->ReferenceObject()))) {
        if (Impact(*hit->collider, hit->point, hit->normal)) DestroyObject();
        StopAt(hit->point);
        return true;
    }
    const engine::Vec3 n = hit->normal;
    // Mirrors the direction at the surface and keeps its length: (1, -1, 0) on a floor with normal
    // (0, 1, 0) becomes (1, 1, 0). Returning false lets Move take this frame's step from _prevPos
    // along the new line.
    Direction = Direction - 2 * glm::dot(Direction, n) * n;
    return false;
}

void ProjectileGrenade::Describe(engine::Fields<ProjectileGrenade>& f) {
    f.Add("_damage", &ProjectileGrenade::_damage)
        .Add("_force", &ProjectileGrenade::_force)
        .Add("_radius", &ProjectileGrenade::_radius)
        .Add("_explosionPrefab", &ProjectileGrenade::_explosionPrefab)
        .Add("_destroyDecalPrefab", &ProjectileGrenade::_destroyDecalPrefab);
}

// Whatever is struck sets the grenade off, so the point and normal are not needed. The
// DestroyObject that follows in CheckImpaction does nothing, because Detonate has set
// _isDestroyed.
bool ProjectileGrenade::Impact(engine::Collider& collider, engine::Vec3, engine::Vec3) {
    if (&collider.GetObject() == &GetObject()) return false;
    Detonate();
    return true;
}

// Goes off once. Both flags are set before the blast, so a call that comes back here during
// Explode returns at once, and the centre is stored for the steps that follow.
void ProjectileGrenade::Detonate() {
    if (Detonated) return;
    Detonated = true;
    _isDestroyed = true;
    const engine::Vec3 centre = GetObject().Position();
    Blast(GetObject(), _radius, _damage, _force, _owner.Get()).Explode(GetWorld());
    if (Vexmor::AudioController* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld())) {
        auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
        auto* play = master ? master->GetController<LevelInputPlayerController>() : nullptr;
        // Placed by the distance from the player's position; without a player controller it is
        // heard at the centre.
        audio->PlayOneShotInPlace3D("SND_explosion", play ? HeardAt(play->GetPosition(), centre) : centre);
    }
    if (auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>(); physics && !_destroyDecalPrefab.empty()) {
        const uint32_t ground = Vexmor::Layers::Bit(Vexmor::Layers::LayersEnum::Ground);
        // The ray starts 1 above the centre, so a grenade resting on the ground or slightly in it
        // still finds the surface below. It sees the ground layer only, so bodies and props do not
        // receive the decal.
        if (auto h = physics->Raycast(centre + engine::Vec3{0, 1, 0}, engine::Vec3{0, -1, 0}, INFINITY, ground))
            if (engine::Object* decal = GetWorld().Instantiate(_destroyDecalPrefab, h->point, engine::Quat{1, 0, 0, 0}))
                if (auto* projector = decal->GetComponentInChildren<engine::DecalProjector>())
                    projector->SetSize(engine::Vec3{5, 5, 0.5f});
    }
    if (!_explosionPrefab.empty()) {
        if (engine::Object* effect = GetWorld().Instantiate(_explosionPrefab, centre, engine::Quat{1, 0, 0, 0})) {
            // The effect grows with the blast: a radius of 5 gives a scale of 2.
            effect->SetLocalScale(engine::Vec3{_radius * 0.4f});
            GetWorld().Destroy(*effect, 2);
        }
    }
    Vexmor::ExplosionShakeCameras::Shake(GetWorld(), centre, 60);
    // Comes last, since the steps above still use this object. A grenade is not reused, so Init
    // has no need to clear Detonated.
    GetWorld().Destroy(GetObject());
}

}  // namespace FPC
