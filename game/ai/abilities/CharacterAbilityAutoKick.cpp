/*
 * Runs a charge as one routine plus one path tween. Update checks the conditions and calls
 * StartCharge, which fixes the direction and the dash's ends, ends any charge still running and
 * starts the Charge routine. The routine stuns the owner, switches its AI off, starts the tween
 * and then kicks whatever is near on each frame. The tween's completion, a ragdoll or the owner's
 * death leads to Stop, which undoes all of this. The routine handle _charge is what tells whether
 * a charge is on.
 */
#include "game/ai/abilities/CharacterAbilityAutoKick.h"

#include <algorithm>

#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/characters/combat/CharacterCombat.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/firstperson/LevelItemPlayer.h"

namespace {
constexpr float GroundLift = 10;
constexpr float RunLineDensity = 0.3f;
constexpr float TurnLimitDegrees = 5;
constexpr float MeshReach = 10;
constexpr float KickRadius = 3;
}  // namespace

void CharacterAbilityAutoKick::Describe(engine::Fields<CharacterAbilityAutoKick>& f) {
    DescribeOwner(f);
    // Only the tunable values are listed, and the strings are the names a template sets them by.
    // The direction, the ends and the timers are state of the running charge and stay out.
    f.Add("_effect", &CharacterAbilityAutoKick::_effect);
    f.Add("_maxDistance", &CharacterAbilityAutoKick::_maxDistance);
    f.Add("_delay", &CharacterAbilityAutoKick::_delay);
    f.Add("_coolDown", &CharacterAbilityAutoKick::_coolDown);
    f.Add("_pushPower", &CharacterAbilityAutoKick::_pushPower);
    f.Add("_speed", &CharacterAbilityAutoKick::_speed);
}

bool CharacterAbilityAutoKick::IsCanChange() const {
    LevelItemCharacter* owner = _owner.Get();
    LevelEntity* target = owner ? owner->LookAtEntity() : nullptr;
    // Strictly nearer: at the default range a target exactly 20 away does not count.
    return target && glm::distance(owner->Position(), target->Position()) < _maxDistance;
}

void CharacterAbilityAutoKick::Update() {
    LevelItemCharacter* owner = _owner.Get();
    // IsCanChange has to pass before the direction is worked out below, since it proves that
    // LookAtEntity is not null.
    if (!owner || IsCharging() || !IsCanChange() || !owner->IsActivate) return;
    CharacterCombat* combat = owner->Combat();
    CharacterRagDoll* ragDoll = owner->RagDoll();
    if (!combat || !combat->IsCombat() || !ragDoll || ragDoll->CurrentState() != CharacterRagDoll::State::Animated)
        return;
    if (_coolDownTimer > Now()) return;
    const engine::Vec3 d = owner->LookAtEntity()->Position() - owner->Position();
    // Normalizing a zero vector would give NaN, so no charge starts while both stand on the same
    // point. The height difference stays in the direction.
    if (glm::length(d) > 0) StartCharge(glm::normalize(d));
}

void CharacterAbilityAutoKick::StartCharge(engine::Vec3 direction) {
    LevelItemCharacter* owner = _owner.Get();
    if (!owner) return;
    _direction = direction;
    // Cleared for each charge, so that those kicked by the last one can be kicked again.
    _kickIgnore.clear();
    // Reads _direction, so it must come after the assignment above, and it fills _from and _to
    // before the routine uses them.
    RayCastPath();
    // Must come before the new routine is stored: called after that, it would end the new charge
    // instead of the old one.
    Stop();
    _charge = StartRoutine(Charge());
    // Stop returns early when no charge is running, so an effect left by a routine that ended by
    // itself is removed here.
    if (engine::Object* left = _chargeEffect.Get()) GetWorld().Destroy(*left);
    _chargeEffect = {};
    if (!_effect.empty()) {
        engine::Object* parent = owner->Body.Get() ? &owner->Body->GetObject() : &owner->GetObject();
        _chargeEffect = engine::Ref<engine::Object>(
            GetWorld().Instantiate(_effect, owner->BottomPosition(), engine::Quat(1, 0, 0, 0), parent));
    }
    // Counted from the start of the charge, not its end. With the defaults, a wind-up of 2 s and a
    // straight dash of 20 at speed 10 take about 4 s of the 5, leaving about 1 s of waiting.
    _coolDownTimer = Now() + _coolDown;
}

// Walls on the way do not shorten the dash: it ends where the full line meets the ground below.
void CharacterAbilityAutoKick::RayCastPath() {
    LevelItemCharacter* owner = _owner.Get();
    if (!owner) return;
    _from = owner->GetObject().Position();
    _to = Ground(_from + _direction * _maxDistance, GroundLift);
}

engine::Routine CharacterAbilityAutoKick::Charge() {
    const std::vector<engine::Vec3> path = GetRunLine(_from, _to, RunLineDensity);
    // Once the routine goes on after this wait, StartCharge has stored the handle that IsCharging
    // and Stop depend on. The owner is fetched again because it may have gone in the meantime.
    co_await engine::WaitFrame();
    LevelItemCharacter* owner = _owner.Get();
    if (!owner) co_return;
    if (engine::Tween* old = _tweener.Get()) old->Kill();
    TurnToTarget();
    Stun(true);
    if (CharacterAi* ai = OwnerAi()) ai->Activate(false);
    PlayAbility("ChargeStart");
    // Shared, so that every copy of the callback sees the same flag and "EndCharge" is played on
    // the first update only, not restarted on each one.
    auto started = std::make_shared<bool>(false);
    // The duration comes from the straight distance between the ends, so a path that bends takes
    // the same time and is run faster. From 20 apart at speed 10 it is 2 s, after the delay.
    engine::Tween& dash = engine::tween::Path(owner->GetObject(), path, glm::distance(_from, _to) / _speed)
                              .SetEase(engine::Ease::InSine)
                              .SetDelay(_delay)
                              .OnUpdate([this, started] {
                                  if (*started) return;
                                  *started = true;
                                  PlayAbility("EndCharge");
                              })
                              .OnComplete([this] { Stop(); });
    _tweener = engine::Ref<engine::Tween>(dash);
    // From the wind-up on: whatever is within reach is kicked.
    while (IsCharging()) {
        co_await engine::WaitFrame();
        owner = _owner.Get();
        // Tested after every wait, because the owner can vanish, die or fall between two frames.
        // Stop then frees the AI and the stun, and the routine must leave at once.
        if (!owner || owner->IsDead || !owner->RagDoll() ||
            owner->RagDoll()->CurrentState() != CharacterRagDoll::State::Animated) {
            Stop();
            co_return;
        }
        // The reach grows with the owner's scale: at an x scale of 1.5 it is 4.5.
        const float radius = KickRadius * owner->GetObject().LocalScale().x;
        for (engine::Collider* c : engine::PhysicsSystem::Of(GetWorld()).OverlapSphere(GetObject().Position(), radius))
            if (c) Collide(c->GetObject().GetComponent<LevelEntity>());
    }
}

std::vector<engine::Vec3> CharacterAbilityAutoKick::GetRunLine(engine::Vec3 from, engine::Vec3 to,
                                                               float density) const {
    LevelItemCharacter* owner = _owner.Get();
    CharacterMovement* movement = owner ? owner->Movement() : nullptr;
    const engine::NavPath path = movement ? movement->GetPath(from, to) : engine::NavPath{};
    // Without a movement or a path the line is the starting point alone.
    if (path.corners.empty()) return {from};
    std::vector<engine::Vec3> line{path.corners[0]};
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const engine::Vec3 a = path.corners[i - 1], b = path.corners[i];
        const float steps = glm::distance(a, b) / density;
        // Two equal corners give zero steps, and skipping them avoids a division by zero below.
        if (steps <= 0) continue;
        // The end corner is not reached here. A segment of 1 at density 0.3 gives 3.33 steps, so
        // points fall at 0, 0.3, 0.6 and 0.9; the corner itself comes as the first point of the
        // next segment.
        for (int k = 0; static_cast<float>(k) < steps; ++k) {
            const engine::Vec3 p = GetPointInWorld(glm::mix(a, b, glm::clamp(static_cast<float>(k) / steps, 0.f, 1.f)));
            // Measured as vectors from the world's origin, as the line has always been cut.
            const engine::Vec3 flat(p.x, line.back().y, p.z);
            const float lengths = glm::length(b) * glm::length(flat);
            if (lengths >= 1e-15f) {
                const float cosine = glm::clamp(glm::dot(b, flat) / lengths, -1.f, 1.f);
                // Leaves only the inner loop: the points of this segment end, and the next segment
                // is still tried.
                if (glm::degrees(std::acos(cosine)) > TurnLimitDegrees) break;
            }
            line.push_back(p);
        }
    }
    return line;
}

engine::Vec3 CharacterAbilityAutoKick::GetPointInWorld(engine::Vec3 p) const {
    const auto* nav = GetWorld().GetSystem<engine::NavigationSystem>();
    const auto hit = nav ? nav->SamplePosition(p, MeshReach) : std::nullopt;
    // Only the height is taken from the mesh. Keeping x and z leaves the spacing along the segment
    // as it was cut.
    return hit ? engine::Vec3(p.x, hit->position.y, p.z) : p;
}

void CharacterAbilityAutoKick::KickCharacter(LevelItemCharacter& character, engine::Vec3 force) {
    // The sphere around the charge can also find the owner or its body parts, and both lead here.
    if (&character == _owner.Get()) return;
    if (CharacterRagDoll* r = character.RagDoll()) r->Drop(false);
    character.Push(force);
}

void CharacterAbilityAutoKick::Collide(LevelEntity* entity) {
    if (!entity) return;
    if (std::any_of(_kickIgnore.begin(), _kickIgnore.end(),
                    [&](const engine::Ref<LevelEntity>& e) { return e.Get() == entity; }))
        return;
    // Noted before the kind is known, so something that cannot be kicked is not examined again
    // either. The list is by entity, so two parts of one body are two entries.
    _kickIgnore.emplace_back(entity);
    // The added upward unit lifts the victim: with power 10 and direction (1, 0, 0) the force is
    // (10, 10, 0).
    const engine::Vec3 force = _pushPower * (_direction + engine::Vec3(0, 1, 0));
    if (auto* player = dynamic_cast<LevelItemPlayer*>(entity)) {
        player->Push(force);
    } else if (auto* part = dynamic_cast<LevelCharacterPart*>(entity)) {
        if (LevelItemCharacter* c = part->Character()) KickCharacter(*c, force);
    } else if (auto* c = dynamic_cast<LevelItemCharacter*>(entity)) {
        KickCharacter(*c, force);
    }
}

void CharacterAbilityAutoKick::Stop() {
    // Makes repeated calls harmless, and keeps an idle ability from switching on the AI or
    // removing a stun it did not set.
    if (!IsCharging()) return;
    if (engine::Object* effect = _chargeEffect.Get()) GetWorld().Destroy(*effect);
    _chargeEffect = {};
    StopRoutine(_charge);
    if (engine::Tween* dash = _tweener.Get()) dash->Kill();
    _tweener = {};
    if (CharacterAi* ai = OwnerAi()) ai->Activate(true);
    _charge = {};
    Stun(false);
    PlayAbility("Idle");
}
