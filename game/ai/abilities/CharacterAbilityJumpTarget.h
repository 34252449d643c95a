#pragma once
// A leap on the target: when its fighting owner's target is farther than the minimum, the owner jumps in an arc to
// a place next to it, stunned while airborne, and plays its jump attack just before it lands. The next jump waits
// a cool-down of whole seconds drawn between the two bounds.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/scene/Routine.h"
#include "game/ai/abilities/CharacterAbility.h"

namespace engine {
class Tween;
}

class CharacterAbilityJumpTarget : public CharacterAbility {
public:
    static void Describe(engine::Fields<CharacterAbilityJumpTarget>& f);

    bool IsJumping() const { return _jump && IsRunning(_jump); }
    void StartJump(engine::Vec3 place);
    void Stop() override;
    // The landing point, dropped onto the ground below it.
    void RayCastPath();
    engine::Vec3 To() const { return _to; }
    double CoolDownTimer() const { return _coolDownTimer; }

    // Before the landing: the jump attack plays this long before the planned touch-down.
    static constexpr float AttackLead = 0.5f;

    void Update() override;

private:
    engine::Routine Jump();
    void KillTweens();

    float _minDistance = 4;
    // Ordered: the lower bound first. Crossed bounds from a template are put in order at the draw.
    int _coolDownMin = 5;
    int _coolDownMax = 15;
    float _jumpHeight = 3;
    float _speed = 8;
    engine::Vec3 _to{0};
    engine::RoutineHandle _jump;
    // The flight's tweens, so that a stop cuts the flight short.
    std::vector<engine::Ref<engine::Tween>> _tweens;
    double _coolDownTimer = 0;
};
