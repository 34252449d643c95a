#pragma once
// What the two bottle kinds' deaths share: the glass shards that fly off, the blood decal left behind, the fired cap,
// the headshot sound, and placing a pooled blood effect on the body.

#include <string>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/characters/deaths/CharacterDeath.h"

namespace engine {
class AudioSource;
class Rigidbody;
}  // namespace engine
class LevelEffect;
class LevelItemCharacter;

namespace BottleDeath {

// A pooled effect of the character, parented to parent (kept where it is when null), at place, its up along up.
// Null when the pool gave none (unknown id, or unseen and unforced).
LevelEffect* PlaceEffect(LevelItemCharacter& c, const std::string& id, float time, engine::Object* parent,
                         engine::Vec3 place, engine::Vec3 up);
// The same, turned to look from place towards target.
LevelEffect* PlaceEffectLooking(LevelItemCharacter& c, const std::string& id, float time, engine::Object* parent,
                                engine::Vec3 place, engine::Vec3 target);
// Every shard is shown, let go of the body and thrown up and out at power f, and goes 2 s later.
void BurstShards(engine::World& world, std::vector<engine::Ref<engine::Object>>& glass, float f);
// The blood decal under the burst: size 6 to 8 in the kind's blood colour, fading out after 2 or 3 s.
void BloodDecal(LevelItemCharacter& c);
// The cap shot out of the neck at pivot along its up at power f; it goes 5 s later.
void FireCap(LevelItemCharacter& c, const std::string& capTemplate, engine::Object& pivot, float f);
// The headshot is heard 5 m from the player on the far side from source, or at source when nearer than that.
void PlayHeadshotSound(LevelItemCharacter& c, engine::Vec3 source);
// "id" followed by 1 or 2 on the character's own source: the rocket's loop.
void PlayOnSource(LevelItemCharacter& c, const std::string& id, engine::AudioSource* source);

}  // namespace BottleDeath

// The death of a bottle kind: its limb sprays, the rule before the chest is cut, and the burst at a lost limb.
class CharacterDeathBottle : public CharacterDeath {
public:
    void OnTryDestroyPart(LevelCharacterPart& part) override;
    virtual void Execute(bool isDeath, bool fireCap, bool explode, bool reactiveCap, bool ragDoll, bool last) = 0;

protected:
    bool Heavy() const;
    bool Seen() const;
    // A short spray where a seen limb was struck, at most once in 0.1 s; the head parts never, the chest parts
    // unless chestSprays.
    void SprayOnLimb(LevelCharacterPart& part, HitInformation& hit, bool chestSprays);
    // A spray out of the stump and a burst where a limb came off.
    void BurstAtLimb(LevelItemCharacter& c, LevelCharacterPart& part);
    // The burst of the bottle itself when a critical hit cuts the chest.
    virtual void BurstChest() = 0;

private:
    double _hitEffectCoolDown = 0;
};

// Added at run time to a bottle kind's part: sprays it about like a rocket. What both flights share.
class BottleReactiveFly : public engine::Component {
public:
    engine::Curve ReactiveSprayPowerCurve = engine::Curve::Linear(0, 0, 1, 1);
    float Power = 0;
    float PowerTorque = 0;
    float MaxTorqueOffset = 0.5f;
    engine::Vec3 Direction{0};
    float LifeTime = 3;
    float Delay = 0.5f;
    float TotalPowerMultiplier = 1;
    double ChangeDirectionTime = 0;

protected:
    // The body to fly, its random spin, and the start after the delay; the next turn changeAfter seconds later.
    void Begin(double changeAfter);
    // The first direction: the given object's right, each axis pushed off by the torque offset either way.
    engine::Vec3 SeedDirection(const engine::Object& from);
    void Spin(engine::Rigidbody& r);
    engine::Ref<engine::Rigidbody> _rigid;
    engine::Vec3 _torqueDirection{0};
    double _startDelay = 0;
    float _tempLTime = 0;
};
