/*
 * Moves the owner through the air with four tweens while a routine times the attack animation.
 * Update picks a landing place and calls StartJump, which grounds it, ends any running jump,
 * starts the Jump routine and draws the cool-down. The routine stuns the owner and takes it off
 * the walking mesh before the tweens start. The tween along z calls Stop at touch-down, and a fall
 * into ragdoll does so earlier; Stop gives the agent back and lifts the stun.
 */
#include "game/ai/abilities/CharacterAbilityJumpTarget.h"

#include <algorithm>
#include <memory>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/characters/combat/CharacterCombat.h"

namespace {
constexpr float GroundLift = 2;
constexpr float PlaceRange = 0.5f;
}  // namespace

void CharacterAbilityJumpTarget::Describe(engine::Fields<CharacterAbilityJumpTarget>& f) {
    DescribeOwner(f);
    f.Add("_minDistance", &CharacterAbilityJumpTarget::_minDistance);
    f.Add("_coolDownMax", &CharacterAbilityJumpTarget::_coolDownMax);
    f.Add("_coolDownMin", &CharacterAbilityJumpTarget::_coolDownMin);
    f.Add("_jumpHeight", &CharacterAbilityJumpTarget::_jumpHeight);
    f.Add("_speed", &CharacterAbilityJumpTarget::_speed);
}

void CharacterAbilityJumpTarget::Update() {
    LevelItemCharacter* owner = _owner.Get();
    CharacterAi* ai = OwnerAi();
    if (!owner || !ai || IsJumping() || !ai->IsEnabled() || !ai->IsActivate()) return;
    CharacterCombat* combat = owner->Combat();
    // The stun is shared by all abilities of an owner, so no leap starts while another one holds
    // it stunned.
    if (!combat || !combat->IsCombat() || owner->HasStatus(LevelItemCharacter::Status::Stun)) return;
    LevelEntity* target = owner->LookAtEntity();
    if (_coolDownTimer > Now() || !target) return;
    if (glm::distance(owner->Position(), target->Position()) <= _minDistance) return;
    engine::Vec3 place{0};
    // When no place is found the cool-down is left alone, so the next frame tries again.
    if (owner->Movement() && owner->Movement()->GetRandomPlaceAroundPlace(target->Position(), PlaceRange, place))
        StartJump(place);
}

void CharacterAbilityJumpTarget::RayCastPath() { _to = Ground(_to, GroundLift); }

void CharacterAbilityJumpTarget::StartJump(engine::Vec3 place) {
    // Must precede RayCastPath, which reads _to and writes the grounded point back to it.
    _to = place;
    RayCastPath();
    Stop();
    _jump = StartRoutine(Jump());
    // Bounds given as 15 and 5 are drawn as 5 and 15. Equal bounds skip the draw and are used as
    // they are.
    const int low = std::min(_coolDownMin, _coolDownMax), high = std::max(_coolDownMin, _coolDownMax);
    const int seconds = high > low ? GetWorld().Random().Range(low, high) : low;
    // Runs from the start of the jump, and still holds if the jump is given up on its first frame.
    _coolDownTimer = Now() + seconds;
}

engine::Routine CharacterAbilityJumpTarget::Jump() {
    co_await engine::WaitFrame();
    LevelItemCharacter* owner = _owner.Get();
    if (OwnerLost() || !owner->LookAtEntity()) {
        // The target went between the trigger and now: the ability is free for the next jump.
        _jump = {};
        co_return;
    }
    TurnToTarget();
    Stun(true);
    PlayAbility("Jump");
    // The walking mesh would hold the body to the ground: the flight leaves it.
    if (CharacterMovement* movement = owner->Movement()) movement->EnableAgent(false);
    engine::Object& body = owner->GetObject();
    const engine::Vec3 start = body.Position();
    // The straight distance sets the time of the whole flight: a place 8 away at speed 8 takes 1
    // s.
    const float d = glm::distance(start, _to) / _speed;
    const engine::Vec3 to = _to;
    auto axis = [&body](int i) { return std::function<float()>([&body, i] { return body.Position()[i]; }); };
    auto setAxis = [&body](int i) {
        // Each setter reads the current position and replaces one axis, so tweens on different
        // axes run side by side without overwriting each other.
        return std::function<void(const float&)>([&body, i](const float& v) {
            engine::Vec3 p = body.Position();
            p[i] = v;
            body.SetPosition(p);
        });
    };
    KillTweens();
    auto add = [this](engine::Tween& t) { _tweens.emplace_back(t.SetEase(engine::Ease::InSine)); };
    add(engine::tween::To<float>(body, axis(0), setAxis(0), to.x, d));
    // Completion hangs on this tween because it lasts the whole flight, while each height tween
    // covers only half.
    add(engine::tween::To<float>(body, axis(2), setAxis(2), to.z, d).OnComplete([this] { Stop(); }));
    add(engine::tween::To<float>(body, axis(1), setAxis(1), start.y + _jumpHeight, d / 2));
    // The delay keeps the two height tweens from fighting over y. In a flight of 1 s from height 0
    // the body rises to 3 by 0.5 s, then comes down to the landing height.
    add(engine::tween::To<float>(body, axis(1), setAxis(1), to.y, d / 2).SetDelay(d / 2));
    // In a flight of 1 s the attack plays at 0.5 s. If the flight is shorter than the lead, this
    // time has already passed and the attack plays on the next frame.
    const double attackAt = Now() + d - AttackLead;
    bool attacked = false;
    // Has no end of its own in a normal flight: Stop, called when the z tween completes, stops the
    // routine.
    while (true) {
        co_await engine::WaitFrame();
        if (OwnerLost()) co_return;
        if (!attacked && Now() >= attackAt) {
            attacked = true;
            PlayAbility("JumpAttack");
        }
    }
}

void CharacterAbilityJumpTarget::KillTweens() {
    for (engine::Ref<engine::Tween>& t : _tweens)
        if (engine::Tween* tween = t.Get()) tween->Kill();
    _tweens.clear();
}

void CharacterAbilityJumpTarget::Stop() {
    // Without this check, a ragdoll event while idle would remove a stun set by something else.
    if (!IsJumping()) return;
    StopRoutine(_jump);
    _jump = {};
    KillTweens();
    Stun(false);
    PlayAbility("Idle");
    // A body fallen into ragdoll keeps its agent off until it stands (the movement sees to that).
    LevelItemCharacter* owner = _owner.Get();
    if (owner && owner->Movement()) owner->Movement()->EnableAgent(true);
}
