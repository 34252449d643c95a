#pragma once
// A capsule moved by the game rather than by forces: it slides along walls, steps up kerbs and stairs, keeps
// its place on slopes it may walk, rides what it stands on, and fires triggers as it goes.

#include "engine/physics/Collider.h"

namespace engine {

// Which sides the last Move touched.
enum CollisionFlags : uint8_t { CollisionNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

class CharacterController final : public Collider {
public:
    static void Describe(Fields<CharacterController>& fields);

    // Moves by motion (metres, world space) as far as the world lets it; may be called several times a frame.
    uint8_t Move(Vec3 motion);

    // Touched ground below in the last Move.
    bool IsGrounded() const { return _grounded; }
    uint8_t Flags() const { return _flags; }
    // The normal of the ground last stood on.
    Vec3 GroundNormal() const { return _groundNormal; }
    // The moves of the last frame over its length, in m/s.
    Vec3 Velocity() const { return _velocity; }

    float Height() const { return _height; }
    void SetHeight(float height);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // The gap kept from surfaces.
    float SkinWidth() const { return _skinWidth; }
    void SetSkinWidth(float width);
    // The highest ledge it steps onto.
    float StepOffset() const { return _stepOffset; }
    void SetStepOffset(float offset);
    // The steepest ground, in degrees, that it walks up.
    float SlopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float degrees);

    void OnEnable() override;
    void OnDisable() override;
    // A pose written by the game is a teleport: it no longer stands on what it stood on.
    void OnTransformChanged() override;

    // The engine's side: carried by the body it stands on, after each step; the frame's velocity.
    void RidePlatform();
    void EndFrame(float dt);

protected:
    ShapeDesc Shape() const override;
    BodyKind OwnBodyKind() const override { return BodyKind::Kinematic; }
    bool JoinsRigidbody() const override { return false; }

private:
    struct Sweeper;
    Sweeper MakeSweeper() const;
    Vec3 CentreNow() const;
    void PlaceCentre(Vec3 centre);
    void RememberGround(BodyId body, Vec3 centre);

    float _height = 2.0f;
    float _radius = 0.5f;
    float _skinWidth = 0.08f;
    float _stepOffset = 0.3f;
    float _slopeLimit = 45.0f;

    bool _placing = false;
    bool _grounded = false;
    uint8_t _flags = CollisionNone;
    Vec3 _groundNormal{0.0f, 1.0f, 0.0f};
    Vec3 _velocity{0.0f};
    Vec3 _frameMotion{0.0f};
    // What it stands on when that can move, and where on it.
    BodyId _groundBody;
    Vec3 _groundLocal{0.0f};
};

}  // namespace engine
