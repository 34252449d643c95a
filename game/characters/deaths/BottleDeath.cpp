/*
 * Shows how bottle characters are hurt and die: sprays at struck limbs, flying shards and caps, a
 * decal, sounds and the spin of a reactive flight. The BottleDeath functions are shared helpers
 * that keep no state and work on the character or world handed to them. CharacterDeathBottle
 * decides when a hit sprays and whether a lost chest bursts or leads to a death through Execute.
 * BottleReactiveFly draws its torque in Begin, which has to run before Spin.
 */
#include "game/characters/deaths/BottleDeath.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/Layers.h"
#include "framework/common/Names.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/characters/effects/CharacterEffects.h"
#include "game/characters/effects/CharacterSounds.h"

namespace {
constexpr float ShardSeconds = 2;
constexpr float CapSeconds = 5;
constexpr float ShardSpin = 3;
constexpr double HitEffectCoolDown = 0.1;
constexpr int ImmortalVetoSeconds = 1;
constexpr float TorqueScale = 300;

// Explosion, fire and car hits, and those of type None, draw no spray.
bool Sprays(HitInformation::HitType t) {
    using T = HitInformation::HitType;
    return t == T::Gun || t == T::KnifeStrike || t == T::Blunt || t == T::HandStrike;
}
// The sounds' ids end in 1 or 2.
std::string OneOfTwo(engine::World& world, const std::string& id) {
    // Range leaves out its upper bound, so a third variant of a sound would need Range(1, 4).
    return id + std::to_string(world.Random().Range(1, 3));
}
}  // namespace

namespace BottleDeath {

// Gives null when the character has no effects or none is handed out for the id, so callers must
// check. The pose is set after the parent, so attaching cannot shift it.
LevelEffect* PlaceEffect(LevelItemCharacter& c, const std::string& id, float time, engine::Object* parent,
                         engine::Vec3 place, engine::Vec3 up) {
    CharacterEffects* fx = c.Effects();
    LevelEffect* e = fx ? fx->GetEffect(id, time, false) : nullptr;
    if (!e) return nullptr;
    engine::Object& o = e->GetObject();
    if (parent) o.SetParent(parent, true);
    // A near-zero up has no direction, and dividing by its length would spoil the rotation, so the
    // effect is then left unrotated.
    float len = glm::length(up);
    o.SetPositionAndRotation(
        place, len > 1e-5f ? engine::math::FromToRotation(engine::math::Up, up / len) : engine::Quat(1, 0, 0, 0));
    return e;
}

LevelEffect* PlaceEffectLooking(LevelItemCharacter& c, const std::string& id, float time, engine::Object* parent,
                                engine::Vec3 place, engine::Vec3 target) {
    LevelEffect* e = PlaceEffect(c, id, time, parent, place, engine::math::Up);
    // With the target on the place itself there is nothing to look along, and the upright pose
    // from PlaceEffect stays.
    if (e && glm::length(target - place) > 1e-5f) e->GetObject().LookAt(target);
    return e;
}

void BurstShards(engine::World& world, std::vector<engine::Ref<engine::Object>>& glass, float f) {
    auto& random = world.Random();
    for (auto& g : glass) {
        engine::Object* shard = g.Get();
        if (!shard) continue;
        shard->SetActive(true);
        // Freed from its parent, a shard flies on its own and does not follow the body while its 2
        // seconds run.
        shard->SetParent(nullptr);
        if (auto* r = shard->GetComponent<engine::Rigidbody>()) {
            engine::Vec2 v = random.InsideUnitCircle(), s = random.InsideUnitCircle();
            // The added 1 lifts the draw from -1..1 to 0..2, so shards do not start downwards:
            // with f = 4 they rise at 0 to 8 and drift sideways at up to 4. The zero keeps them in
            // one plane.
            r->SetVelocity({f * v.x, f * (v.y + 1), 0});
            // The spin is reckoned in radians and handed over in degrees: f = 2 gives at most 6
            // radians, about 344 degrees, a second.
            r->SetAngularVelocity(glm::degrees(engine::Vec3(ShardSpin * f * s.x, ShardSpin * f * s.y, 0)));
        }
        world.Destroy(*shard, ShardSeconds);
    }
}

void BloodDecal(LevelItemCharacter& c) {
    CharacterEffects* fx = c.Effects();
    LevelEffect* decal = fx ? fx->GetEffect("BloodExplosionDecal", -1, false) : nullptr;
    if (!decal) return;
    auto& random = c.GetWorld().Random();
    decal->GetObject().SetPositionAndRotation(c.CenterPosition(), engine::Quat(1, 0, 0, 0));
    // These are whole-number draws made into floats: 6, 7 or 8 here, and 2 or 3 for the last
    // argument.
    fx->FadeDecal(*decal, static_cast<float>(random.Range(6, 9)), c.Settings().BloodColor, 1,
                  static_cast<float>(random.Range(2, 4)));
}

void FireCap(LevelItemCharacter& c, const std::string& capTemplate, engine::Object& pivot, float f) {
    if (capTemplate.empty()) return;
    engine::World& world = c.GetWorld();
    engine::Object* cap = world.Instantiate(capTemplate, pivot.Position(), engine::Quat(1, 0, 0, 0));
    if (!cap) return;
    cap->SetLayer(Vexmor::Layers::GetEnum(Vexmor::Layers::LayersEnum::GroundTrash));
    // The turn must come before the launch, because the velocity below is read from the cap's own
    // up; the cap thus leaves along the pivot's up at speed f.
    cap->SetRotation(engine::math::FromToRotation(engine::math::Up, pivot.Up()));
    cap->SetLocalScale(c.GetObject().LocalScale());
    if (auto* r = cap->GetComponent<engine::Rigidbody>()) {
        engine::Vec2 s = world.Random().InsideUnitCircle();
        r->SetAngularVelocity(glm::degrees(engine::Vec3(f * s.x, f * s.y, 0)));
        r->SetVelocity(cap->Up() * f);
    }
    world.Destroy(*cap, CapSeconds);
}

void PlayHeadshotSound(LevelItemCharacter& c, engine::Vec3 source) {
    CharacterSounds* s = c.Sounds();
    if (!s) return;
    s->PlayAt(OneOfTwo(c.GetWorld(), Vexmor::SoundNames::Bottleman_headshot),
              CharacterSounds::DeathPoint(s->ListenerPosition(), source));
}

void PlayOnSource(LevelItemCharacter& c, const std::string& id, engine::AudioSource* source) {
    if (CharacterSounds* s = c.Sounds()) s->PlayOnSource(OneOfTwo(c.GetWorld(), id), source);
}

}  // namespace BottleDeath

bool CharacterDeathBottle::Heavy() const {
    LevelItemCharacter* c = Character();
    return c && c->CurrentVisualState() == LevelItemCharacter::VisualState::Heavy;
}

bool CharacterDeathBottle::Seen() const {
    LevelItemCharacter* c = Character();
    return c && c->IsSeen;
}

// Sprays only for a seen character and a limb that is still on and has its effects enabled. Heads
// are left out, and chests too unless the caller asks for them.
void CharacterDeathBottle::SprayOnLimb(LevelCharacterPart& part, HitInformation& hit, bool chestSprays) {
    LevelItemCharacter* c = Character();
    if (!c || !Seen() || IsHeadBone(part.Bone) || (!chestSprays && IsChestBone(part.Bone)) || part.IsDestroyed() ||
        part.IsNoEffect())
        return;
    double now = GetWorld().Time().Time();
    if (now < _hitEffectCoolDown) return;
    // One wait serves the limbs together, so hits at 5.00 and 5.05 give one spray at most. It
    // starts before the type is checked, so a fire hit uses it up as well.
    _hitEffectCoolDown = now + HitEffectCoolDown;
    if (!Sprays(hit.Type)) return;
    engine::Object* parent = part.VisualTarget() ? part.VisualTarget() : &GetObject();
    // Looking from the place against the hit's direction turns the spray back towards where the
    // blow came from.
    BottleDeath::PlaceEffectLooking(*c, "BloodSprayShort", 2, parent, hit.Place, hit.Place - hit.Direction);
}

void CharacterDeathBottle::BurstAtLimb(LevelItemCharacter& c, LevelCharacterPart& part) {
    engine::Vec3 p = part.GetObject().Position();
    // The spray hangs on the limb's parent, not on the limb, so it does not depend on the limb
    // staying. It points outwards from the body's centre; the explosion below is unattached and
    // upright.
    BottleDeath::PlaceEffect(c, "BloodSpraySmallReactive", 2, part.GetObject().Parent(), p, p - c.CenterPosition());
    BottleDeath::PlaceEffect(c, "BloodExplosion", 2, nullptr, p, engine::math::Up);
}

void CharacterDeathBottle::OnTryDestroyPart(LevelCharacterPart& part) {
    // The immortality given below also closes this path, so further hits within that second do not
    // start the death again.
    if (!IsChestBone(part.Bone) || part.IsImmortal()) return;
    LevelItemCharacter* c = Character();
    if (!c) return;
    if (IsCritical() || (c->IsDead && IsShowed)) {
        ShowDeath(true);
        BurstChest();
        return;
    }
    // The connected parts need the veto as well as the chest: TakeDamage zeroes a hit only for the
    // part it lands on, and the silent share does not ask about the receiver's immortality. A hit
    // on an unprotected neighbour could therefore still carry its damage to the chest.
    if (c->CurrentVisualState() != LevelItemCharacter::VisualState::Light) {
        // The chest stays on for a moment and the body drops dead instead.
        for (auto& p : part.ConnectedParts())
            if (LevelCharacterPart* cp = p.Get()) cp->SetImmortal(ImmortalVetoSeconds);
        part.SetImmortal(ImmortalVetoSeconds);
        Execute(true, false, false, false, true, false);
    } else {
        Execute(true, false, true, false, false, false);
    }
}

void BottleReactiveFly::Begin(double changeAfter) {
    TotalPowerMultiplier = 1;
    engine::Rigidbody* r = GetObject().GetComponent<engine::Rigidbody>();
    // The flight needs a body to turn, so one is added where the object has none.
    if (!r) r = &GetObject().AddComponent<engine::Rigidbody>();
    _rigid = engine::Ref<engine::Rigidbody>(r);
    auto& random = GetWorld().Random();
    // Each axis is drawn on its own and the vector is not normalised, so the strength of the spin
    // varies along with its axis.
    _torqueDirection = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    double now = GetWorld().Time().Time();
    // The delay counts towards both times: at time 10, with a Delay of 0.5 and changeAfter of 2,
    // the start is at 10.5 and the change at 12.5.
    ChangeDirectionTime = now + changeAfter + Delay;
    _startDelay = now + Delay;
}

engine::Vec3 BottleReactiveFly::SeedDirection(const engine::Object& from) {
    auto& random = GetWorld().Random();
    // Each axis gets the full offset with a drawn sign, never something between. With an offset of
    // 0.1, a right of (1, 0, 0) may become (1.1, -0.1, 0.1), which is not of unit length.
    auto offset = [&] { return random.Range(0, 100) <= 50 ? MaxTorqueOffset : -MaxTorqueOffset; };
    return from.Right() + engine::Vec3(offset(), offset(), offset());
}

void BottleReactiveFly::Spin(engine::Rigidbody& r) {
    // The axis stays the one drawn in Begin, so repeated calls keep adding torque the same way;
    // TotalPowerMultiplier scales it and is back at 1 after each Begin.
    r.AddTorque(_torqueDirection * PowerTorque * TotalPowerMultiplier * TorqueScale);
}
