/*
 * Switches a character's body between animation, free physics and a frozen pose, and brings a
 * fallen body back to its feet. Going down takes effect at once; getting up is a routine that
 * waits for the body to settle, moves the root to it and plays a clip, and the state becomes
 * Animated only when that clip ends. Until then the state remains RagDoll, with _gettingUp
 * covering the whole attempt and IsAnimationGettingUp only the part led by the animation. Limbs
 * are kinematic while the animator leads and dynamic while physics does.
 */
#include "game/characters/body/CharacterRagDoll.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/Layers.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/characters/face/CharacterFace.h"

namespace {
constexpr uint32_t GroundMask = 34944;  // layers 7, 11 and 15
constexpr float GroundRadius = 1.5f;
constexpr float CastRaise = 0.5f;
constexpr float CastLength = 100;
constexpr float NavReach = 1;

// Calls f for each existing limb, leaving out destroyed ones on request. Exceptions are caught per
// limb, so one that refuses a change does not keep the rest from getting it.
template <class F>
void EachLimb(LevelItemCharacter* c, bool onlyLiving, F&& f) {
    if (!c) return;
    auto& limbs = c->Limbs();
    for (size_t i = 0; i < limbs.size(); ++i) {
        LevelCharacterPart* p = limbs[i].Get();
        if (!p || (onlyLiving && p->IsDestroyed())) continue;
        try {
            f(*p);
        } catch (const std::exception& e) {
            engine::Log::Debug("{}: a limb refused a change: {}", p->GetObject().Name(), e.what());
        }
    }
}
}  // namespace

void CharacterRagDoll::Describe(engine::Fields<CharacterRagDoll>& f) {
    f.Add("_model", &CharacterRagDoll::_model)
        .Add("_character", &CharacterRagDoll::_character)
        .Add("_animator", &CharacterRagDoll::_animator)
        .Add("_minTimeToGetUp", &CharacterRagDoll::_minTimeToGetUp)
        .Add("_maxVelocityToGetUp", &CharacterRagDoll::_maxVelocityToGetUp)
        .Add("_canGetUp", &CharacterRagDoll::_canGetUp)
        .Add("IsAnimationGettingUp", &CharacterRagDoll::IsAnimationGettingUp)
        .Add("CurrentState", &CharacterRagDoll::_currentState);
}

void CharacterRagDoll::SetCharacter(LevelItemCharacter* c) { _character = engine::Ref<LevelItemCharacter>(c); }

LevelCharacterPart* CharacterRagDoll::BodyPart() const {
    LevelItemCharacter* c = _character.Get();
    return c ? c->Body.Get() : nullptr;
}

void CharacterRagDoll::Awake() {
    SetState(State::Animated);
    std::vector<engine::Collider*> colliders;
    GetObject().GetComponentsInChildren(colliders, true);
    auto& physics = engine::PhysicsSystem::Of(GetWorld());
    // Each pair of the body's own colliders is told to ignore the other, so overlapping limbs do
    // not push each other apart; 15 colliders make 105 pairs.
    for (size_t i = 0; i < colliders.size(); ++i)
        for (size_t j = i + 1; j < colliders.size(); ++j) physics.IgnoreCollision(*colliders[i], *colliders[j]);
    // Needed besides SetState(Animated), which turns the animator on only when it comes from
    // Static.
    EnableAnimator(true);
}

// Remembers the standing pose of the body part and its distance from the root, which the get-up
// later uses to put both back together.
void CharacterRagDoll::Start() {
    if (LevelCharacterPart* body = BodyPart()) {
        _bodyToRootDistance = glm::distance(GetObject().Position(), body->GetObject().Position());
        _normalBodyPosition = body->GetObject().LocalPosition();
        _normalBodyRotation = body->GetObject().LocalRotation();
    }
}

// A get-up cut short by deactivation lost its routine and its animation callback: forget it, so that the
// per-frame check starts a new one.
void CharacterRagDoll::OnEnable() {
    IsAnimationGettingUp = false;
    if (_gettingUp && !IsRunning(_getUp)) {
        _gettingUp = false;
        _getUp = {};
    }
}

void CharacterRagDoll::Update() {
    LevelItemCharacter* c = _character.Get();
    if (!c) return;
    // A developer key: every character shows its full body and falls where a hit could make it fall.
    if (GetWorld().Input().GetKeyUp("G")) {
        c->ShowVisualState(LevelItemCharacter::VisualState::Heavy, true, true);
        Drop(false);
    }
    // Runs each frame while lying; _gettingUp keeps it from restarting an attempt already under
    // way.
    if (!c->IsDead && _currentState == State::RagDoll && !_gettingUp && _canGetUp) GetUp();
}

// The state is stored between the two events: listeners of the first still read the old one,
// listeners of the second the new one. Both are raised even when the state does not change.
void CharacterRagDoll::SetAndRaise(State to) {
    State from = _currentState;
    OnPreChangeStateEvent(from, to);
    _currentState = to;
    OnChangeStateEvent(to);
}

void CharacterRagDoll::SetLimbsKinematic(bool kinematic, bool onlyLiving) {
    EachLimb(_character.Get(), onlyLiving, [&](LevelCharacterPart& p) {
        if (engine::Rigidbody* r = p.Rigid()) r->SetKinematic(kinematic);
    });
}

void CharacterRagDoll::ZeroVelocities() {
    EachLimb(_character.Get(), true, [](LevelCharacterPart& p) {
        if (engine::Rigidbody* r = p.Rigid(); r && !r->IsKinematic()) {
            r->SetVelocity(engine::Vec3(0));
            r->SetAngularVelocity(engine::Vec3(0));
        }
    });
}

void CharacterRagDoll::SetState(State to) {
    State from = _currentState;
    // A second RagDoll request does nothing to a body that simply lies there, but during a get-up
    // it goes on and throws the body down again.
    if (to == State::RagDoll && from == State::RagDoll && !_gettingUp) return;
    StopGetUp();
    if (from == State::Static) SetLimbsKinematic(false, true);
    switch (to) {
        case State::Static:
            EnableAnimator(false);
            // Has to follow EnableAnimator(false), which makes the limbs dynamic; in the other
            // order the frozen body would fall.
            SetLimbsKinematic(true, true);
            SetAndRaise(to);
            break;
        case State::RagDoll:
            EnableAnimator(false);
            // EnableAnimator cleared the velocities before freeing the limbs, and kinematic limbs
            // are skipped there. Now that they are dynamic, this second pass lets them start from
            // rest.
            ZeroVelocities();
            SetAndRaise(to);
            break;
        case State::Animated:
            // Only starts the attempt: the state stays RagDoll until OnGetUpEnd, or for good if
            // GetUp refuses.
            if (from == State::RagDoll) {
                GetUp();
                return;
            }
            if (from == State::Static) EnableAnimator(true);
            SetAndRaise(to);
            break;
    }
}

// force overrides the CanDrop setting but not the need for the Heavy state; ForceDrop skips both.
// Neither disturbs a get-up, since the state is still RagDoll then.
void CharacterRagDoll::Drop(bool force) {
    LevelItemCharacter* c = _character.Get();
    if (!c || c->CurrentVisualState() != LevelItemCharacter::VisualState::Heavy) return;
    if (!(c->Settings().CanDrop || force) || _currentState == State::RagDoll) return;
    SetState(State::RagDoll);
}

void CharacterRagDoll::ForceDrop() {
    if (_currentState != State::RagDoll) SetState(State::RagDoll);
}

void CharacterRagDoll::GetUp() {
    LevelItemCharacter* c = _character.Get();
    if (!c || c->IsNoLegs || c->IsDead || !_canGetUp) return;
    // Ends an earlier attempt first, so that no two routines move the same body.
    StopGetUp();
    _gettingUp = true;
    _getUp = StartRoutine(GetUpRoutine());
}

void CharacterRagDoll::StopGetUp() {
    IsAnimationGettingUp = false;
    // The animator is switched off only if an attempt was under way, since it may already have
    // made the limbs kinematic. A body that is merely Animated keeps its animator.
    if (_gettingUp) {
        EnableAnimator(false);
        StopRoutine(_getUp);
    }
    _getUp = {};
    _gettingUp = false;
}

void CharacterRagDoll::Push(engine::Vec3 force) {
    LevelItemCharacter* c = _character.Get();
    if (!c || _currentState == State::Static) return;
    if (c->CurrentVisualState() != LevelItemCharacter::VisualState::Heavy) return;
    // Takes effect only during a get-up, which it breaks off so the push meets a loose body. An
    // Animated character is not knocked down by a push alone.
    if (c->Settings().CanDrop && _currentState == State::RagDoll) SetState(State::RagDoll);
    EachLimb(c, false, [&](LevelCharacterPart& p) {
        if (engine::Rigidbody* r = p.Rigid()) r->AddForce(force);
    });
}

// Pushes a single body with an impulse and, unlike the other form, does not ask for the Heavy
// state.
void CharacterRagDoll::Push(engine::Rigidbody* body, engine::Vec3 force) {
    LevelItemCharacter* c = _character.Get();
    if (!c || _currentState == State::Static) return;
    if (c->Settings().CanDrop && _currentState == State::RagDoll) SetState(State::RagDoll);
    if (body) body->AddForce(force, engine::ForceMode::Impulse);
}

bool CharacterRagDoll::IsGrounded() const {
    LevelCharacterPart* body = BodyPart();
    if (!body) return false;
    auto& physics = engine::PhysicsSystem::Of(GetWorld());
    return physics.CheckSphere(body->GetObject().Position(), GroundRadius, GroundMask);
}

// Puts the root at pos and the body part back in its standing place under it, undoing the distance
// the two drifted apart while lying.
void CharacterRagDoll::TeleportToGetUpPos(engine::Vec3 pos) {
    GetObject().SetPosition(pos);
    if (LevelCharacterPart* body = BodyPart())
        body->GetObject().SetLocalPositionAndRotation(_normalBodyPosition, _normalBodyRotation);
}

void CharacterRagDoll::EnableAnimator(bool on) {
    if (engine::Animator* a = _animator.Get()) a->SetEnabled(on);
    if (!on) ZeroVelocities();
    SetLimbsKinematic(on, false);
}

engine::Routine CharacterRagDoll::GetUpRoutine() {
    IsAnimationGettingUp = false;
    auto now = [this] { return GetWorld().Time().Time(); };
    // The earliest moment to rise. Each frame off the ground moves it on, so the whole wait has to
    // pass on the ground.
    double deadline = now() + _minTimeToGetUp;
    co_await engine::WaitFrame();
    for (;;) {
        // Waiting for the body to settle on the ground.
        for (;;) {
            LevelItemCharacter* c = _character.Get();
            if (!c || c->IsDead || !_canGetUp || c->HasStatus(LevelItemCharacter::Status::Stun)) co_return;
            LevelCharacterPart* body = BodyPart();
            if (!body) co_return;
            if (!IsGrounded()) {
                deadline = now() + _minTimeToGetUp;
                co_await engine::WaitFrame();
                continue;
            }
            engine::Rigidbody* r = body->Rigid();
            float speed = r ? glm::length(r->Velocity()) : 0.0f;
            // Both must hold: slow enough and past the deadline. If the body last left the ground
            // at 10 s with a minimum of 2 s, it lies until after 12 s however still it is. A fast
            // frame only waits; it does not move the deadline.
            if (speed >= _maxVelocityToGetUp || deadline >= now()) {
                co_await engine::WaitFrame();
                continue;
            }
            co_await engine::WaitFrame();
            break;
        }
        // A frame has passed since the last check, so the character may have died or gone
        // meanwhile.
        LevelItemCharacter* c = _character.Get();
        if (!c || c->IsDead || !_canGetUp) co_return;
        LevelCharacterPart* body = BodyPart();
        if (!body) co_return;
        auto& physics = engine::PhysicsSystem::Of(GetWorld());
        auto hit = physics.Raycast(body->GetObject().Position() + engine::Vec3(0, CastRaise, 0), engine::Vec3(0, -1, 0),
                                   CastLength, Vexmor::Layers::GetRoughLayersWithoutItems());
        auto* nav = GetWorld().GetSystem<engine::NavigationSystem>();
        // Without ground below and walkable mesh near it there is nowhere to stand: the outer loop
        // starts over, with the deadline unchanged.
        if (!hit || !nav || !nav->SamplePosition(hit->point, NavReach)) {
            co_await engine::WaitFrame();
            continue;
        }
        if (engine::Rigidbody* own = c->Rigid.Get()) own->SetVelocity(engine::Vec3(0));
        // The lying body's negative right axis, flattened, gives the new heading. It has to be
        // read before TeleportToGetUpPos resets the body's rotation. When the axis is nearly
        // vertical, the root keeps its old heading.
        engine::Vec3 forward = -body->GetObject().Right();
        forward.y = 0;
        if (glm::dot(forward, forward) > 1e-10f)
            GetObject().SetRotation(engine::math::LookRotation(glm::normalize(forward), engine::math::Up));
        TeleportToGetUpPos(hit->point);
        // Shifts the root along the new heading by the distance kept from Start: with 0.9 and a
        // heading of +z, a hit at z 5 puts it at 5.9.
        GetObject().SetPosition(GetObject().Position() + GetObject().Forward() * _bodyToRootDistance);
        EnableAnimator(true);
        if (engine::Animator* a = _animator.Get()) a->Rebind();
        // Set before the event and after the root is in place: the model's listener copies the
        // limbs' poses onto the animated bones, and from then on the flag lets the animation lead.
        IsAnimationGettingUp = true;
        OnStartGettingsUpEvent();
        if (CharacterMovement* m = c->Movement()) {
            // Keeps the movement from turning the body back to the direction it looked in before
            // the fall.
            m->LookingDirection = GetObject().Forward();
            m->RotateInstant(GetObject().Forward());
        }
        // GetUp refuses a character without legs, so this is reached only when they were lost
        // during the wait.
        if (c->IsNoLegs) {
            SetAndRaise(State::RagDoll);
            IsAnimationGettingUp = false;
            _gettingUp = false;
            co_return;
        }
        if (CharacterCombat* combat = c->Combat()) combat->SetCombat(false);
        // A body without a default layer has no get-up clip to wait for: it stands at once.
        if (!c->HasDefaultAnimation()) {
            OnGetUpEnd(true);
            co_return;
        }
        // The routine ends soon after this; the callback alone completes the get-up or starts it
        // again.
        c->PlayAnimation("GetUp", true, [this](bool finished) { OnGetUpEnd(finished); });
        co_await engine::WaitFrame();
        co_return;
    }
}

void CharacterRagDoll::OnGetUpEnd(bool finished) {
    LevelItemCharacter* c = _character.Get();
    bool dead = !c || c->IsDead;
    if (finished) {
        // Cleared before the state event, so a listener that changes the state again does not find
        // an attempt to break off.
        _gettingUp = false;
        _getUp = {};
        if (!dead) {
            // The flag goes down only after the state is Animated. The other way round, listeners
            // of the event would see a plain ragdoll for a moment.
            SetAndRaise(State::Animated);
            IsAnimationGettingUp = false;
        } else {
            SetAndRaise(State::RagDoll);
        }
        return;
    }
    IsAnimationGettingUp = false;
    if (!dead && _currentState == State::RagDoll) {
        // The clip was cut short on a living, still fallen body: the attempt begins anew,
        // including the wait to settle. GetUp first returns the limbs to physics, as _gettingUp is
        // still set.
        GetUp();
    } else if (dead) {
        SetAndRaise(State::RagDoll);
    }
}
