/*
 * Props that react to force, cars and fire. A box compares the momentum of a hit with its limit
 * and, when it breaks, releases prepared pieces and destroys itself. A destructible interior prop
 * is knocked loose by a car's collider and leaves remains and particles behind. A source fire
 * stays where it is and puts a copy of itself on a character part or player that stands in it; the
 * copy follows its target, deals damage at intervals and burns out.
 */
#include "game/level/props/Breakables.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterRagDoll.h"
#include "game/characters/damage/LevelCharacterPartSelfHealth.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/audio/CarCrashSounds.h"

namespace {
constexpr float PieceLifeMin = 4, PieceLifeMax = 6;
constexpr float InteriorGrace = 1;
constexpr float InteriorKick = 10;
constexpr float RemainsSeconds = 5;
constexpr float ParticleSeconds = 2;
constexpr int PartFireDamage = 15;
constexpr int PlayerFireDamage = 5;
constexpr const char* UsePrompt = "Detect Collider";

// A vector of almost no length gives zero, which avoids a division by zero and the NaN it would
// spread into velocities.
engine::Vec3 Unit(engine::Vec3 v) {
    float l = glm::length(v);
    return l < 0.00001f ? engine::Vec3(0) : v / l;
}
}  // namespace

void LevelItemBox::Describe(engine::Fields<LevelItemBox>& f) {
    f.Add("_pushForce", &LevelItemBox::_pushForce)
        .Add("_torqueForce", &LevelItemBox::_torqueForce)
        .Add("_breakForce", &LevelItemBox::_breakForce)
        .Add("_parts", &LevelItemBox::_parts);
}

void LevelItemBox::Update() {
    // By the time a collision is reported the solver may already have changed the velocity, so the
    // speed before the impact is kept here for OnCollisionEnter.
    if (Rigid) _oldVelocity = Rigid->Velocity();
}

void LevelItemBox::OnCollisionEnter(const engine::Collision& collision) {
    LevelItem::OnCollisionEnter(collision);
    engine::Rigidbody* other =
        collision.gameObject ? collision.gameObject->GetComponentInParent<engine::Rigidbody>() : nullptr;
    // Hitting something without a rigidbody, such as a wall, is judged by the box's own mass and
    // its speed before the impact. Otherwise the other body's mass and the relative velocity
    // count.
    if (!other) {
        if (Rigid) Pressure(Rigid.Get(), Rigid->Mass(), engine::Vec2(_oldVelocity.x, _oldVelocity.y));
        return;
    }
    Pressure(other, other->Mass(), engine::Vec2(collision.relativeVelocity.x, collision.relativeVelocity.y));
}

void LevelItemBox::Pressure(engine::Rigidbody* body, float mass, engine::Vec2 velocity) {
    // The measure is mass times speed in the x-y plane. A body of mass 2 at velocity (3, 4) has
    // speed 5 and yields 10, which breaks a box whose _breakForce is 10 or less.
    if (glm::length(velocity) * mass >= _breakForce) Crack(body);
}

void LevelItemBox::Crack(engine::Rigidbody* body) {
    // Several contacts can report in a row; only the first may release the pieces.
    if (IsDestroyed()) return;
    // A limb with its own health that strikes the box knocks its character over.
    if (body)
        if (auto* part = body->GetObject().GetComponent<LevelCharacterPartSelfHealth>())
            if (LevelItemCharacter* character = part->Character()) {
                if (CharacterRagDoll* ragDoll = character->RagDoll()) ragDoll->Drop(false);
                character->PlayDropSound();
                engine::Vec3 v = Rigid ? Rigid->Velocity() : engine::Vec3(0);
                // The lift grows with the box's speed. With _pushForce 10 and velocity (3, 4, 0)
                // the direction is (0.6, 0.8, 0) and the lift 0.2 * 10 * 0.4 * 5 = 4, so the push
                // is (0.6, 4.8, 0).
                engine::Vec3 push = Unit(v) + engine::Vec3(0, 1, 0) * (0.2f * _pushForce * 0.4f * glm::length(v));
                if (LevelCharacterPart* bodyPart = character->Body.Get()) bodyPart->Push(push);
            }
    SetKinematic(true);
    engine::Random& random = GetWorld().Random();
    // Pieces leave the box's hierarchy before DestroyItem runs, so that they can outlive it.
    for (auto& p : _parts)
        if (engine::Rigidbody* piece = p.Get()) piece->GetObject().SetParent(nullptr);
    for (auto& p : _parts) {
        engine::Rigidbody* piece = p.Get();
        if (!piece) continue;
        piece->GetObject().SetActive(true);
        engine::Vec2 c;
        // Draws points in a square until one falls inside the unit circle, which spreads
        // directions evenly: (0.9, 0.9) has length 1.27 and is redrawn, (0.6, 0.6) has 0.85 and is
        // kept.
        do {
            c = engine::Vec2(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        } while (glm::length(c) > 1);
        float s = random.Range(0.5f * _pushForce, _pushForce);
        piece->SetVelocity(engine::Vec3(c.x * s, c.y * s, 0));
        engine::Vec3 torque;
        // The sign is drawn apart from the strength, so each axis turns either way with at least
        // half of _torqueForce.
        for (int i = 0; i < 3; ++i)
            torque[i] = random.Range(0.5f * _torqueForce, _torqueForce) * (random.Range(0, 2) == 1 ? -1.0f : 1.0f);
        piece->AddTorque(torque);
        GetWorld().Destroy(piece->GetObject(), random.Range(PieceLifeMin, PieceLifeMax));
    }
    DestroyItem();
}

void LevelDestructibleInterior::Describe(engine::Fields<LevelDestructibleInterior>& f) {
    f.Add("_particle", &LevelDestructibleInterior::_particle)
        .Add("_rigid", &LevelDestructibleInterior::_rigid)
        .Add("_leftStays", &LevelDestructibleInterior::_leftStays)
        .Add("_leftDestroy", &LevelDestructibleInterior::_leftDestroy)
        .Add("_destroySelf", &LevelDestructibleInterior::_destroySelf)
        .Add("_particleTargetPlace", &LevelDestructibleInterior::_particleTargetPlace);
}

void LevelDestructibleInterior::Start() { _skipStart = GetWorld().Time().Time(); }

// The prop is pushed away from the collider that entered. The collider named by UsePrompt is
// passed over, since it belongs to a car's surroundings and not to its body.
void LevelDestructibleInterior::OnTriggerEnter(engine::Collider& other) {
    if (other.GetObject().Name() == UsePrompt) return;
    auto* car = other.GetObject().GetComponentInParent<LevelItemCar>();
    if (!car) return;
    engine::Vec3 d = Unit(GetObject().Position() - other.GetObject().Position());
    Pressure(car, engine::Vec2(d.x, d.y));
}

void LevelDestructibleInterior::Pressure(LevelItemCar* car, engine::Vec2 direction) {
    // Contacts in the first second after Start are ignored, so a car already overlapping the prop
    // does not wreck it at once. With a start at 12.0, a contact at 12.6 does nothing and one at
    // 13.0 counts.
    if (GetWorld().Time().Time() - _skipStart < InteriorGrace) return;
    if (auto* sounds = car ? car->GetComponent<Dravik::CarCrashSounds>() : nullptr)
        if (const auto* control = car->GetComponent<CarExternalControl>())
            sounds->PlayCrashSoundBySpeed(control->Speed());
    if (auto* r = _rigid.Get()) {
        // The body must stop being kinematic before it is given a velocity. A direction of (0.6,
        // 0.8) becomes (6, 8, 0).
        r->SetKinematic(false);
        r->SetVelocity(engine::Vec3(InteriorKick * direction.x, InteriorKick * direction.y, 0));
    }
    if (auto* o = _leftStays.Get()) {
        o->SetActive(true);
        // The remains move up to the prop's own parent, so they stay when the prop is destroyed
        // below.
        o->SetParent(GetObject().Parent());
    }
    if (auto* o = _leftDestroy.Get()) {
        o->SetActive(true);
        o->SetParent(GetObject().Parent());
        GetWorld().Destroy(*o, RemainsSeconds);
    }
    // The place is read before the prop is marked for destruction.
    engine::Vec3 at = _particleTargetPlace ? _particleTargetPlace->Position() : GetObject().Position();
    if (_destroySelf) GetWorld().Destroy(GetObject());
    if (!_particle.empty())
        if (engine::Object* p = GetWorld().Instantiate(_particle, at, engine::Quat(1, 0, 0, 0)))
            GetWorld().Destroy(*p, ParticleSeconds);
}

void LevelFireEffect::Describe(engine::Fields<LevelFireEffect>& f) {
    f.Add("_liveTime", &LevelFireEffect::_liveTime)
        .Add("_damageCooldown", &LevelFireEffect::_damageCooldown)
        .Add("_source", &LevelFireEffect::_source);
}

void LevelFireEffect::OnTriggerStay(engine::Collider& other) {
    // Copies have _source cleared, so fire passes only from a source and never from one burning
    // target to another.
    if (!_source || maxFire <= 0) return;
    engine::Object& o = other.GetObject();
    if (!o.GetComponent<LevelCharacterPartSelfHealth>() && !o.GetComponent<LevelItemPlayer>()) return;
    auto* entity = o.GetComponent<LevelEntity>();
    if (!entity) return;
    // A direct child with a fire effect means the target already burns. Without this check each
    // physics step inside the trigger would add another copy.
    for (int i = 0; i < o.ChildCount(); ++i)
        if (o.Child(i).GetComponent<LevelFireEffect>()) return;
    engine::Object* copy = GetWorld().Instantiate(GetObject());
    if (auto* effect = copy ? copy->GetComponent<LevelFireEffect>() : nullptr) effect->SetTarget(entity);
}

// At most one kind of target is expected to match; Update picks the damage by whichever reference
// is set. Clearing _source starts the countdown of _liveTime.
void LevelFireEffect::SetTarget(LevelEntity* entity) {
    _player = engine::Ref<LevelItemPlayer>(dynamic_cast<LevelItemPlayer*>(entity));
    _part = engine::Ref<LevelCharacterPartSelfHealth>(dynamic_cast<LevelCharacterPartSelfHealth*>(entity));
    _source = false;
    if (!entity) return;
    // The copy is moved onto the target before it is parented, so it then travels with it.
    GetObject().SetPosition(entity->Position());
    GetObject().SetParent(&entity->GetObject());
}

void LevelFireEffect::Update() {
    if (!_source) {
        _liveTime -= GetWorld().Time().DeltaTime();
        if (_liveTime < 0) {
            GetWorld().Destroy(GetObject());
            return;
        }
    }
    double now = GetWorld().Time().Time();
    // The timer moves on only after a hit. With a cooldown of 0.5 and a hit at 10.0, the next one
    // falls in the first frame later than 10.5.
    if (now <= _damageTimer) return;
    HitInformation hit;
    hit.Type = HitInformation::HitType::Fire;
    if (auto* part = _part.Get()) {
        hit.Damage = PartFireDamage;
        hit.Place = part->Position();
        part->TakeDamage(hit);
    } else if (auto* player = _player.Get()) {
        engine::Log::Debug("Tale");
        hit.Damage = PlayerFireDamage;
        hit.Place = player->Position();
        player->Damage(hit);
    } else {
        // A source, or a copy whose target is gone, has nobody to hurt and leaves the timer alone.
        return;
    }
    _damageTimer = now + _damageCooldown;
}
