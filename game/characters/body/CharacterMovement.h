#pragma once
// Walks a character over the navigation mesh, turns its body, keeps the direction it looks in, which other parts
// read, and tells the default animation layer's animator how fast it goes and how it strafes.

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavTypes.h"
#include "engine/scene/Component.h"
#include "game/characters/body/CharacterRagDoll.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine
class AnimationLayer;
class LevelCharacterPathController;
class LevelItemCharacter;
class WaypointPath;

class CharacterMovement : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterMovement>& f);

    engine::Event<> OnStartMoveEvent;
    bool IsGrounded = false;
    engine::Vec3 MovingDirection{0, 0, 1};
    engine::Vec3 LookingDirection{0, 0, 1};
    engine::Vec3 MovePlacing{0};
    // The root's displacement in the last frame it moved more than 1 cm: metres a frame.
    engine::Vec3 Velocity{0};

    void Awake() override;
    void Start() override;
    void Update() override;

    void Move(engine::Vec3 place);
    void Stop();
    bool IsMoving() const;
    bool IsPending() const;
    void SetExtraMoveSpeed(float extra);
    void SetGround(bool grounded) { IsGrounded = grounded; }
    void Teleport(engine::Vec3 position);
    // Nothing for a (near) zero vector; pitch is kept when dir has height.
    void RotateInstant(engine::Vec3 dir);
    // One smooth turning step toward dir, heading only.
    void Rotate(engine::Vec3 dir);
    void RotateTarget(engine::Vec3 place);
    void SetRotateAndLookTargetInstant(engine::Vec3 place);
    void SetRotateAndLookDirectionInstant(engine::Vec3 dir) {
        LookingDirection = dir;
        RotateInstant(dir);
    }
    void SetRotateAndLookDirection(engine::Vec3 dir) {
        LookingDirection = dir;
        Rotate(dir);
    }
    void LookDirection(engine::Vec3 dir) { LookingDirection = dir; }

    // Place searches for whoever sends the character somewhere. A random reachable place within range of the
    // centre (the root's position without one): false, and the zero vector, after 30 tries.
    bool GetRandomPlaceAround(engine::Vec3 center, float range, engine::Vec3& place);
    bool GetRandomPlaceAroundPlace(engine::Vec3 center, float range, engine::Vec3& place) {
        return GetRandomPlaceAround(center, range, place);
    }
    bool GetRandomPlaceAround(float range, engine::Vec3& place);
    // The walking mesh lies within 1 m of the target (first dropped to the ground in the second form).
    bool CanReachArea(engine::Vec3 target) const;
    bool CanReachAreaWithCast(engine::Vec3 target) const;
    // The ground under the place (from 1 m above to 10 m below), or the place itself when there is none.
    engine::Vec3 GetPlaceWithCast(engine::Vec3 place) const;
    bool IsAgentOnNavMesh(engine::Vec3 position, float distance) const;
    // A path over every area, whatever it reached.
    engine::NavPath GetPath(engine::Vec3 from, engine::Vec3 to) const;
    engine::NavPath GetPath(engine::Vec3 to);
    // The level's walking path nearest the character, or none when the level has no paths.
    WaypointPath* GetClosesPath();
    // The next place to walk to on that path: false, with the character's own position, when the level does not
    // know the path.
    bool GetMovePlaceOnPath(const WaypointPath* path, engine::Vec3& place);
    // Whether the walking mesh holds the body: off while something else carries it through the air.
    void EnableAgent(bool on);

private:
    engine::Object& Root();
    engine::Animator* Animator() const;
    void SetAgentSpeed(float speed);
    void RefreshSpeed();
    bool IsReached() const;
    void CombatStrafing(float dt);
    void OnInitialized(LevelItemCharacter& c);
    void OnActivate(LevelItemCharacter& c, bool active);
    void OnDead();
    void OnRagDollState(CharacterRagDoll::State s);
    LevelCharacterPathController* PathController() const;

    engine::Ref<engine::NavAgent> _agent;
    engine::Ref<LevelItemCharacter> _character;
    engine::Ref<AnimationLayer> _animatorController;
    float _extraMoveSpeed = 0;
    float _strafeParameter = 0;
    engine::Vec3 _strafeParametersXZ{0};
    engine::Vec3 _lastVelocityPosition{0};
    float _lastAnimationSpeed = 0;
    bool _skipFirstFrame = false;
};
