#pragma once
// Decides which skeleton leads: the animator (Animated, limbs kinematic copies), physics (RagDoll, limbs
// simulated), or neither (Static, held by an edit tool). Brings a fallen, living character back on its feet.

#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine
class LevelItemCharacter;
class LevelCharacterPart;
class CharacterModel;

class CharacterRagDoll : public engine::Component {
public:
    enum class State { Static = 0, RagDoll = 1, Animated = 2 };
    static void Describe(engine::Fields<CharacterRagDoll>& f);

    engine::Event<State, State> OnPreChangeStateEvent;
    engine::Event<State> OnChangeStateEvent;
    engine::Event<> OnStartGettingsUpEvent;
    bool IsAnimationGettingUp = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

    State CurrentState() const { return _currentState; }
    void SetState(State to);
    void Drop(bool force);
    void ForceDrop();
    void GetUp();
    void StopGetUp();
    void SetCanGetUp(bool can) { _canGetUp = can; }
    bool CanGetUp() const { return _canGetUp; }
    void Push(engine::Vec3 force);
    void Push(engine::Rigidbody* body, engine::Vec3 force);
    bool IsGrounded() const;
    void TeleportToGetUpPos(engine::Vec3 pos);
    void EnableAnimator(bool on);
    bool IsGettingUp() const { return _gettingUp; }
    void SetCharacter(LevelItemCharacter* c);

private:
    engine::Routine GetUpRoutine();
    void OnGetUpEnd(bool finished);
    void SetAndRaise(State to);
    LevelCharacterPart* BodyPart() const;
    void ZeroVelocities();
    void SetLimbsKinematic(bool kinematic, bool onlyLiving);

    engine::Ref<CharacterModel> _model;
    engine::Ref<LevelItemCharacter> _character;
    engine::Ref<engine::Animator> _animator;
    float _minTimeToGetUp = 2;
    float _maxVelocityToGetUp = 1;
    bool _canGetUp = true;
    State _currentState = State::Static;
    engine::Vec3 _normalBodyPosition{0};
    engine::Quat _normalBodyRotation{1, 0, 0, 0};
    engine::RoutineHandle _getUp;
    // A get-up is held from its start until its end callback, also after its routine has ended.
    bool _gettingUp = false;
    float _bodyToRootDistance = 0;
};
