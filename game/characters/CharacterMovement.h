#pragma once
// Walks a character over the navigation mesh and keeps the direction it looks in, which other parts read.

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class NavAgent;
}
class LevelItemCharacter;

class CharacterMovement : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterMovement>& f);

    engine::Event<> OnStartMoveEvent;
    bool IsGrounded = false;
    engine::Vec3 LookingDirection{0, 0, 1};
    engine::Vec3 MovePlacing{0};

    void Move(engine::Vec3 place);
    void Stop();
    bool IsMoving() const;
    void SetGround(bool grounded) { IsGrounded = grounded; }
    void Teleport(engine::Vec3 position);
    // Nothing for a (near) zero vector; pitch is kept when dir has height.
    void RotateInstant(engine::Vec3 dir);
    void SetRotateAndLookDirectionInstant(engine::Vec3 dir) {
        LookingDirection = dir;
        RotateInstant(dir);
    }
    void LookDirection(engine::Vec3 dir) { LookingDirection = dir; }

private:
    engine::Ref<engine::NavAgent> _agent;
    engine::Ref<LevelItemCharacter> _character;
};
