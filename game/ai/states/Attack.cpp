/*
 * Each update goes from target to sight to distance, then either attacks or hands the movement to
 * Approach. Time without sight or without a chance to attack is summed up from frame time, while
 * bursts, runs, target switches and the flight are deadlines in game time. Losing the target
 * closes the state through End; a target that stays unreachable leads to a flight instead. Hits
 * arrive as events and can swap the AI's target, so each update reads it afresh.
 */
#include "game/ai/states/Attack.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/ai/AiDraw.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/states/RunAwayFromPlace.h"
#include "game/characters/LevelItemCharacter.h"

namespace CharacterAiDefaultStates {

namespace {
constexpr int MaxAttackCount = 5;
constexpr float AttackCooldown = 2;
constexpr float ExtraSpeed = 4;
// A gunman stays put in range when the draw is above this.
constexpr int StayRunDraw = 50;
// Heights that differ by less than this count as level ground.
constexpr float LevelHeight = 2;
constexpr float RunAroundRange = 15;
constexpr float RunAroundSeconds = 2;
constexpr int FlankTries = 20;
constexpr float FlankMinAngle = 50, FlankMaxAngle = 85, FlankReach = 50;
constexpr float HitGraceSeconds = 1;
constexpr float HitSwitchSeconds = 2;
constexpr float DegToRad = 0.017453292f;

// Guards the division: two points in the same place give the zero vector, not NaN.
engine::Vec3 UnitOrZero(engine::Vec3 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : engine::Vec3(0);
}
}  // namespace

Attack::Attack(LevelEntity* target) : _target(target) {}

Attack::Attack(CharacterAi* ai, LevelEntity* target) : CharacterAiBehaviourState(ai), _target(target) {}

LevelItemCharacter* Attack::Character() const {
    CharacterAi* ai = GetCharacterAi();
    return ai ? ai->Character() : nullptr;
}

CharacterMovement* Attack::Movement() const {
    LevelItemCharacter* c = Character();
    return c ? c->Movement() : nullptr;
}

double Attack::Now() const {
    LevelItemCharacter* c = Character();
    return c ? c->GetWorld().Time().Time() : 0.0;
}

float Attack::FrameDelta() const {
    LevelItemCharacter* c = Character();
    return c ? c->GetWorld().Time().DeltaTime() : 0.0f;
}

// Close range means running about near the target rather than standing. An armed character draws
// the value again with its next burst; with bare hands it stays until set again.
void Attack::SetCloseRange(bool closeRange) {
    IsCloseRange = closeRange;
    _stayRun = !closeRange;
}

// Without a gun the character stands still to strike. A gunman stays on draws of 51 to 99, so 49
// times in 100.
bool Attack::DrawStayRun() const {
    LevelItemCharacter* c = Character();
    if (!c || !HoldsGun(*c)) return true;
    return AiDraw::Draw(c->GetWorld()) > StayRunDraw;
}

void Attack::OnStart() {
    _maxAttackCount = MaxAttackCount;
    _attackCooldown = AttackCooldown;
    CharacterAi* ai = GetCharacterAi();
    LevelItemCharacter* c = Character();
    if (!ai || !c) return;
    ai->SetTarget(_target.Get(), true);
    if (CharacterMovement* movement = Movement()) movement->SetExtraMoveSpeed(ExtraSpeed);
    _stayRun = DrawStayRun();
    c->OnHitEvent.Add(*this, &Attack::OnHitEvent);
    _subscribed = engine::Ref<LevelItemCharacter>(c);
    FearAllAround();
}

void Attack::FearAllAround() {
    CharacterAi* ai = GetCharacterAi();
    LevelItemCharacter* c = Character();
    CharacterAiBehaviour* behaviour = ai ? ai->Behaviour() : nullptr;
    if (!c || !behaviour) return;
    const engine::Vec3 from = c->Position();
    // The query lists each character once, after the parts it was found through.
    for (const engine::Ref<LevelEntity>& entry : behaviour->LookAroundTargets(static_cast<int>(FearRadius))) {
        auto* other = dynamic_cast<LevelItemCharacter*>(entry.Get());
        auto* otherAi = other ? dynamic_cast<CharacterAi*>(other->AiHost()) : nullptr;
        CharacterAiBehaviour* otherBehaviour = otherAi ? otherAi->Behaviour() : nullptr;
        if (!otherBehaviour || !otherAi->IsEnabled() || other->HasStatus(LevelItemCharacter::Status::Stun) ||
            otherBehaviour->IsCurrentState<RunAwayFromPlace>())
            continue;
        otherBehaviour->StartState(std::make_shared<RunAwayFromPlace>(otherAi, from));
    }
}

// With 4 m between them along the ground, a height difference of 1.5 still gives 4 m, while one of
// 3 gives the full 5 m. Character() must not be null here; the callers have checked it.
float Attack::LevelDistanceTo(const LevelEntity& target) const {
    const engine::Vec3 me = Character()->Position();
    engine::Vec3 there = target.Position();
    if (std::abs(there.y - me.y) < LevelHeight) there.y = me.y;
    return glm::distance(me, there);
}

void Attack::OnUpdate() {
    CharacterAi* ai = GetCharacterAi();
    LevelItemCharacter* c = Character();
    CharacterMovement* movement = Movement();
    if (!ai || !c || !movement) {
        End(false);
        return;
    }
    ai->UpdateTarget();
    LevelEntity* target = ai->Target();
    if (!target) {
        End(false);
        return;
    }
    const double now = Now();
    const bool see = ai->IsCanSee(target->Position());
    c->Log(fmt::format("see{}:{}", see, target->GetObject().Name()));
    if (see) {
        LastTimeSee = now;
        _timeNoSee = 0;
    } else {
        _timeNoSee += FrameDelta();
    }
    if (_timeNoSee > NoSeeLimit) {
        ai->SetTarget(nullptr, true);
        End(false);
        return;
    }
    const float reach = GetDistanceToAttack(*c, dynamic_cast<FPC::IWeaponDamageable*>(target));
    _noHitTimer += FrameDelta();
    movement->LookDirection(UnitOrZero(target->CenterPosition() - c->CenterPosition()));
    const float dist = LevelDistanceTo(*target);
    c->Log(fmt::format("distance {} see {}", dist, see));
    if (see && dist <= reach) {
        // While this is false OnHitEvent ignores hits, so a character in range keeps to its
        // target. Clearing _tryToFlank allows one new flank the next time sight is lost.
        _isMovingTo = false;
        _tryToFlank = false;
        if (_stayRun)
            movement->Stop();
        else if (_attackDirectionRunTime < now)
            RunAround(*target);
        CharacterCombat* combat = c->Combat();
        const bool ready = combat && combat->IsAnimationReadyAttack();
        c->Log(fmt::format("ready to attack {}", ready));
        if (ready) {
            // Readiness is enough: the timer restarts even if FireOrStrike then holds its fire
            // between bursts.
            _noHitTimer = 0;
            FireOrStrike(*target);
        }
    } else if (!Approach(*target, see)) {
        // Either a flank has just begun or the flight has been started, so nothing below may run.
        return;
    }
    // A strike may have ended the fight or handed the character to another state.
    if (IsEnded) return;
    if (_noHitTimer > _changeTargetTime) {
        ai->SetTarget(nullptr, true);
        End(false);
    }
}

void Attack::RunAround(LevelEntity& target) {
    CharacterMovement* movement = Movement();
    engine::Vec3 place;
    // A failed search leaves the character where it stands until the next try.
    if (movement->GetRandomPlaceAround(target.BottomPosition(), RunAroundRange, place))
        movement->Move(place);
    else
        engine::Log::Warning("cant find place");
    // Set after a failed search too, so the search runs at most once in 2 s.
    _attackDirectionRunTime = Now() + RunAroundSeconds;
}

bool Attack::Approach(LevelEntity& target, bool see) {
    LevelItemCharacter* c = Character();
    CharacterMovement* movement = Movement();
    engine::World& world = c->GetWorld();
    // Flanking takes something in hand; bare-handed characters chase straight on. _tryToFlank is
    // raised before the search, so 20 failed tries are not repeated on the next update.
    if (!see && !_tryToFlank && c->Equip.Get()) {
        _tryToFlank = true;
        // The cone's axis points at the target the fight began with, or at the current one once that is gone.
        const LevelEntity* first = _target.Get() ? _target.Get() : &target;
        const engine::Vec3 axis = UnitOrZero(first->Position() - c->GetObject().Position());
        for (int i = 0; i < FlankTries; ++i) {
            const engine::Vec3 dir = RandomDirectionInCone(axis, FlankMinAngle, FlankMaxAngle);
            const engine::Vec3 p =
                movement->GetPlaceWithCast(c->Position() + dir * world.Random().Range(0.0f, FlankReach));
            if (movement->CanReachArea(p)) {
                _isMovingTo = true;
                movement->Move(p);
                return false;
            }
            if (GiveUpUnreachable()) return false;
        }
    }
    // A flank under way is left to finish. Once the character stands still, it heads straight for
    // the target even if that is still unseen.
    if (!_tryToFlank || !movement->IsMoving()) {
        const engine::Vec3 p = movement->GetPlaceWithCast(target.Position());
        if (movement->CanReachArea(p)) {
            _isMovingTo = true;
            movement->Move(p);
        } else if (GiveUpUnreachable()) {
            return false;
        }
    }
    return true;
}

// A first failure at 100 s sets the deadline to 190 s. Failures up to then return false, and the
// first one after it starts a flight from the character's own position.
bool Attack::GiveUpUnreachable() {
    const double now = Now();
    if (_cantReachTimer == 0) {
        _cantReachTimer = now + CantReachSeconds;
        return false;
    }
    if (_cantReachTimer >= now) return false;
    CharacterAi* ai = GetCharacterAi();
    if (CharacterAiBehaviour* behaviour = ai->Behaviour())
        behaviour->StartState(std::make_shared<RunAwayFromPlace>(ai, ai->GetObject().Position()));
    return true;
}

void Attack::FireOrStrike(LevelEntity& target) {
    LevelItemCharacter* c = Character();
    CharacterCombat* combat = c->Combat();
    auto* damageable = dynamic_cast<FPC::IWeaponDamageable*>(&target);
    LevelItemEquip* equip = c->Equip.Get();
    if (!equip) {
        combat->Attack(damageable);
        return;
    }
    if (!equip->IsReady()) return;
    const double now = Now();
    const bool windowPassed = _currentAttackCoolDown < now;
    if (!windowPassed && _currentAttackCount < 1) return;
    // A window opened at 10 s grants 5 attacks and lasts to 12 s. If all are spent by 11 s, the
    // character waits; if two are left at the end, they are lost and the count goes back to 5. The
    // stance is drawn again with each window.
    if (windowPassed) {
        _currentAttackCount = _maxAttackCount;
        _stayRun = DrawStayRun();
        _currentAttackCoolDown = now + _attackCooldown;
    }
    --_currentAttackCount;
    c->Log("ATTACAK");
    combat->Attack(damageable);
}

void Attack::OnHitEvent(HitInformation& hit) {
    CharacterAi* ai = GetCharacterAi();
    LevelItemCharacter* c = Character();
    CharacterCombat* combat = c ? c->Combat() : nullptr;
    if (!ai || !combat) return;
    const double now = Now();
    LevelEntity* hitter = hit.Owner.Get();
    LevelEntity* current = ai->Target();
    // Switching needs a character on its way to the target, a fight older than 1 s and 2 s since
    // the last switch, so crossfire cannot turn it around at every hit.
    if (combat->BattleStartTime + HitGraceSeconds > now || now < _hitChangeTargetTime || !hitter || !_isMovingTo ||
        !current)
        return;
    const engine::Vec3 me = c->Position();
    // Strictly nearer, so a hit from the current target itself changes nothing.
    if (!(glm::distance(hitter->Position(), me) < glm::distance(current->Position(), me))) return;
    const float reach = GetDistanceToAttack(*c, dynamic_cast<FPC::IWeaponDamageable*>(current));
    CharacterMovement* movement = c->Movement();
    if (LevelDistanceTo(*hitter) > reach &&
        !(movement && movement->CanReachArea(movement->GetPlaceWithCast(hitter->Position()))))
        return;
    ai->SetTarget(hitter, true);
    _hitChangeTargetTime = now + HitSwitchSeconds;
}

void Attack::OnEnd(bool) {
    // Works on the held reference instead of Character(), and does nothing when OnStart returned
    // before subscribing.
    if (LevelItemCharacter* c = _subscribed.Get()) c->OnHitEvent.Remove(*this, &Attack::OnHitEvent);
    _subscribed = {};
    if (CharacterMovement* movement = Movement()) {
        movement->Stop();
        // The bonus sits on the movement component and would otherwise carry over into the next
        // state.
        movement->SetExtraMoveSpeed(0);
    }
}

engine::Vec3 Attack::RandomDirectionInCone(engine::Vec3 coneDirection, float minAngleDeg, float maxAngleDeg) const {
    LevelItemCharacter* c = Character();
    if (!c) return engine::Vec3(0);
    engine::Random& random = c->GetWorld().Random();
    // Cosine falls as the angle grows, so the larger angle gives the lower bound. A uniform z
    // spreads the directions evenly over the band: for 50 to 85 degrees it lies between about
    // 0.087 and 0.643.
    const float z = random.Range(std::cos(maxAngleDeg * DegToRad), std::cos(minAngleDeg * DegToRad));
    const float phi = random.Range(0.0f, 2 * glm::pi<float>());
    // A z of 0.5 gives a ring of 0.866, a direction 60 degrees off the axis. The max keeps
    // rounding from handing sqrt a negative value.
    const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    const engine::Vec3 v(std::cos(phi) * ring, std::sin(phi) * ring, z);
    const engine::Vec3 axis = UnitOrZero(coneDirection);
    if (axis == engine::Vec3(0)) return engine::Vec3(0);
    // The direction was built around +Z, and turning +Z onto the axis keeps the angle between
    // them.
    return engine::math::FromToRotation(engine::Vec3(0, 0, 1), axis) * v;
}

}  // namespace CharacterAiDefaultStates
