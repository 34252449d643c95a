#pragma once
// A charging kick: when its fighting owner's target comes within range, the owner winds up, stunned and with its
// AI off, then dashes along the ground over the full range, knocking down and pushing every character it touches
// on the way and pushing the player. The next charge may start a cool-down after this one's start.

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/scene/Routine.h"
#include "game/ai/abilities/CharacterAbility.h"

namespace engine {
class Tween;
}
class LevelEntity;

class CharacterAbilityAutoKick : public CharacterAbility {
public:
    static void Describe(engine::Fields<CharacterAbilityAutoKick>& f);

    bool IsCharging() const { return _charge && IsRunning(_charge); }
    // The owner has a look target nearer than the range.
    bool IsCanChange() const;
    void StartCharge(engine::Vec3 direction);
    void Stop() override;
    // The dash's ends: from the owner, the full range along the direction, down onto the ground there.
    void RayCastPath();
    // Points every density metres along the walking mesh's path, on the mesh's height, until the line turns.
    std::vector<engine::Vec3> GetRunLine(engine::Vec3 from, engine::Vec3 to, float density) const;
    // The point at the height of the walking mesh within 10 m of it, else the point.
    engine::Vec3 GetPointInWorld(engine::Vec3 p) const;
    // Knocks down and pushes what the charge touches, once each per charge.
    void Collide(LevelEntity* entity);

    engine::Vec3 From() const { return _from; }
    engine::Vec3 To() const { return _to; }

    void Update() override;

private:
    engine::Routine Charge();
    void KickCharacter(LevelItemCharacter& character, engine::Vec3 force);

    std::string _effect;
    float _maxDistance = 20;
    float _delay = 2;
    float _coolDown = 5;
    float _pushPower = 10;
    float _speed = 10;
    engine::Vec3 _direction{0, 0, 1};
    engine::Vec3 _from{0};
    engine::Vec3 _to{0};
    engine::RoutineHandle _charge;
    engine::Ref<engine::Tween> _tweener;
    double _coolDownTimer = 0;
    std::vector<engine::Ref<LevelEntity>> _kickIgnore;
    engine::Ref<engine::Object> _chargeEffect;
};
