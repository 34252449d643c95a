/*
 * Runs a character that sits still until something makes it rage, then fights at an enlarged size.
 * StartRage puts an AttackSkromnik in place; its OnStart sets InRange and starts the shake, whose
 * routine ends by applying _rageScale. InRange outlives a single attack state: it stays set until
 * OnUpdate finds the AI without a target and restores _originalScale. The target itself lives in
 * the CharacterAi, where the behaviour and the attack state both read it.
 */
#include "game/ai/behaviours/CharacterAiBehaviourSkromnik.h"

#include <memory>
#include <set>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/Utils.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/states/CharacterAiDefaultStates.h"
#include "game/ai/states/RunAwayFromPlace.h"
#include "game/ai/states/Sit.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/characters/combat/CharacterCombat.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/firstperson/LevelItemPlayer.h"

using namespace CharacterAiDefaultStates;

namespace {
constexpr float ScanSeconds = 1;
constexpr float StepHeight = 2;

// A null owner fails both casts and so provokes nothing, which is why OnHitEvent can pass the
// owner on unchecked.
bool Provokes(const LevelEntity* owner) {
    return dynamic_cast<const LevelCharacterPart*>(owner) || dynamic_cast<const LevelItemPlayer*>(owner);
}
}  // namespace

void CharacterAiBehaviourSkromnik::Describe(engine::Fields<CharacterAiBehaviourSkromnik>& f) {
    f.Add("shakeIntensity", &CharacterAiBehaviourSkromnik::shakeIntensity);
    f.Add("shakeDuration", &CharacterAiBehaviourSkromnik::shakeDuration);
    f.Add("decreaseFactor", &CharacterAiBehaviourSkromnik::decreaseFactor);
}

// Removes the handler from the character it was added to, which _subscribed remembers, and not
// from whatever Character() returns by now. Calling it without a subscription does nothing.
void CharacterAiBehaviourSkromnik::Unsubscribe() {
    if (LevelItemCharacter* c = _subscribed.Get())
        c->OnChangeScale.Remove(*this, &CharacterAiBehaviourSkromnik::OnInitialize);
    _subscribed = {};
}

void CharacterAiBehaviourSkromnik::OnDestroy() {
    CharacterAiBehaviour::OnDestroy();
    Unsubscribe();
}

void CharacterAiBehaviourSkromnik::StartRage(LevelEntity* target) {
    StartState(std::make_shared<AttackSkromnik>(GetCharacterAi(), target));
}

void CharacterAiBehaviourSkromnik::Activate(bool activate) {
    CharacterAiBehaviour::Activate(activate);
    CharacterAi* ai = GetCharacterAi();
    LevelItemCharacter* c = Character();
    if (!activate || !ai || !c) return;
    if (LevelEntity* target = ai->Target())
        StartRage(target);
    else
        SetRandomState();
    HoldEvents(HitsOnly);
    // Drops the earlier subscription first, so repeated activations do not pile up handlers or
    // leave one on a former character.
    Unsubscribe();
    c->OnChangeScale.Add(*this, &CharacterAiBehaviourSkromnik::OnInitialize);
    _subscribed = engine::Ref<LevelItemCharacter>(c);
    OnInitialize();
}

// While raging the body shows the rage's size, not the calm one: measuring it then would compound the growth.
void CharacterAiBehaviourSkromnik::OnInitialize() {
    LevelItemCharacter* c = Character();
    if (!c || InRange) return;
    _originalScale = c->GetObject().LocalScale();
    // A calm scale of 1.2 gives a rage scale of 1.8.
    _rageScale = _originalScale * RageFactor;
}

// Only the step from raging to calm touches the body, so OnUpdate can call this on every tick
// without a target. Setting the rage merely raises the flag; the growth is left to ShakeRoutine.
void CharacterAiBehaviourSkromnik::SetRage(bool rage) {
    const bool was = InRange;
    InRange = rage;
    if (was && !rage)
        if (LevelItemCharacter* c = Character()) c->GetObject().SetLocalScale(_originalScale);
}

void CharacterAiBehaviourSkromnik::SetRandomState() {
    if (IsActivate()) StartState(std::make_shared<Sit>(GetCharacterAi()));
}

void CharacterAiBehaviourSkromnik::OnEndState() {
    if (!IsActivate()) return;
    LevelItemCharacter* c = Character();
    CharacterAi* ai = GetCharacterAi();
    // A target still held in combat leads straight into another attack. InRange is then normally
    // still set, so that attack starts without a second shake.
    if (c && ai && ai->Target() && c->Combat() && c->Combat()->IsCombat())
        StartRage(ai->Target());
    else
        SetRandomState();
}

void CharacterAiBehaviourSkromnik::OnHitEvent(HitInformation& hit) {
    // During an attack the state's own OnHitEvent decides whether a hit changes the target;
    // restarting the rage here would throw that state away.
    if (!IsActivate() || IsCurrentState<AttackSkromnik>()) return;
    if (LevelEntity* owner = hit.Owner.Get(); Provokes(owner)) StartRage(owner);
}

void CharacterAiBehaviourSkromnik::OnUpdate() {
    CharacterAi* ai = GetCharacterAi();
    LevelItemCharacter* c = Character();
    if (!ai || !c) return;
    // Stands before the early returns below, so a lost target calms the body even while the attack
    // state is running or the scan is cooling down.
    if (!ai->Target()) SetRage(false);
    if (IsCurrentState<AttackSkromnik>()) return;
    const double now = GetWorld().Time().Time();
    if (now < _coolDown2) return;
    _coolDown2 = now + ScanSeconds;
    // An unarmed character with a target needs no scan and goes for it directly. With a gun in
    // hand, or without a target, it picks from those found around it.
    if (!HoldsGun(*c) && ai->Target()) {
        StartRage(ai->Target());
        return;
    }
    // References whose entity is gone are filtered out first, because the random pick needs a list
    // that is not empty and holds live entities.
    std::vector<LevelEntity*> found;
    for (const engine::Ref<LevelEntity>& e : LookAroundTargets(ScanRadius))
        if (LevelEntity* entity = e.Get()) found.push_back(entity);
    if (!found.empty()) StartRage(Vexmor::Utils::RandomElement(found, GetWorld().Random()));
}

void CharacterAiBehaviourSkromnik::Shake() {
    if (_shake) StopRoutine(_shake);
    _shake = StartRoutine(ShakeRoutine());
}

// Works in three stages spread over frames: a random swelling for shakeDuration, a quick return to
// the calm scale, then a jump to the rage scale. The stun set at the start is held through all of
// them, so a new early exit has to remove it too.
engine::Routine CharacterAiBehaviourSkromnik::ShakeRoutine() {
    LevelItemCharacter* c = Character();
    if (!c) co_return;
    c->AddStatus(LevelItemCharacter::Status::Stun);
    if (!c->GetLimb(BoneType::Chest)) {
        // Nothing to shake: the stun must not outlive the routine.
        c->RemoveStatus(LevelItemCharacter::Status::Stun);
        co_return;
    }
    co_await engine::WaitFrame();
    engine::Object& body = c->GetObject();
    body.SetLocalScale(_originalScale);
    float elapsed = 0;
    while (elapsed < shakeDuration) {
        const float t = glm::clamp(elapsed / shakeDuration, 0.0f, 1.0f);
        // The swelling starts at a tenth of the intensity and grows evenly to the whole. With 0.3
        // it is 0.03 at the start, 0.165 halfway and 0.3 at the end; halfway each axis gains a
        // random 0.055 to 0.165.
        const float amplitude = 0.1f * shakeIntensity + 0.9f * shakeIntensity * t;
        engine::Random& random = GetWorld().Random();
        const float x = random.Range(amplitude / 3, amplitude), y = random.Range(amplitude / 3, amplitude),
                    z = random.Range(amplitude / 3, amplitude);
        // Added to the calm scale and not to the current one, so the random steps do not
        // accumulate.
        body.SetLocalScale(_originalScale + engine::Vec3(x, y, z));
        elapsed += GetWorld().Time().DeltaTime();
        co_await engine::WaitFrame();
        _shake = {};
    }
    // With decreaseFactor 30 and frames of 0.02 s, p goes 0.6, then 1.2, which is clamped to 1 and
    // lands exactly on the calm scale. The factor must be positive, or p never reaches 1 and the
    // stun is never lifted.
    for (float p = 0; p < 1;) {
        p += GetWorld().Time().DeltaTime() * decreaseFactor;
        body.SetLocalScale(glm::mix(body.LocalScale(), _originalScale, glm::clamp(p, 0.0f, 1.0f)));
        co_await engine::WaitFrame();
    }
    body.SetLocalScale(_rageScale);
    c->RemoveStatus(LevelItemCharacter::Status::Stun);
}

// ---------------------------------------------------------------- the rage's fight

CharacterAiBehaviourSkromnik::AttackSkromnik::AttackSkromnik(CharacterAi* ai, LevelEntity* target)
    : CharacterAiBehaviourState(ai) {
    // The state keeps no target of its own: OnUpdate and OnHitEvent ask the AI, so the target has
    // to be there before the state runs.
    if (ai) ai->SetTarget(target, true);
}

void CharacterAiBehaviourSkromnik::AttackSkromnik::OnStart() {
    Vexmor::State::OnStart();
    LevelItemCharacter* c = GetCharacter();
    CharacterAi* ai = GetCharacterAi();
    if (!c || !ai) return;
    if (CharacterMovement* m = c->Movement()) m->Stop();
    c->OnHitEvent.Add(*this, &AttackSkromnik::OnHitEvent);
    _subscribed = engine::Ref<LevelItemCharacter>(c);
    auto* rage = dynamic_cast<CharacterAiBehaviourSkromnik*>(ai->Behaviour());
    // The hit subscription above is needed by every attack, but what follows belongs to the
    // outbreak of the rage. An attack that begins while the rage lasts leaves here, without
    // another shake or scare.
    if (!rage || rage->InRange) return;
    rage->Shake();
    rage->InRange = true;
    if (CharacterCombat* combat = c->Combat()) combat->PlayAbility("Rage");
    // The field turns from a length into a moment: 5 at a time of 100 s becomes 105, and until
    // then OnUpdate and OnHitEvent return early.
    _startAttackDelay = Now() + _startAttackDelay;
    if (LevelEntity* look = c->LookAtEntity(); look && c->Movement())
        c->Movement()->SetRotateAndLookTargetInstant(look->Position());
    FearAllAround();
}

engine::Vec3 CharacterAiBehaviourSkromnik::AttackSkromnik::Levelled(engine::Vec3 point, float height) const {
    // With its own feet at 0, a point at 1.5 is brought down to 0 and the distance becomes purely
    // horizontal. At exactly 2 the height is kept and counts.
    if (std::abs(point.y - height) < StepHeight) point.y = height;
    return point;
}

// A gun gives gunReach as it stands and ignores extra. In melee the target's own minimum distance
// is added to the weapon's range scaled by size: 0.5 plus 2 times 1.5 makes 3.5. A target that is
// not damageable adds 0.
float CharacterAiBehaviourSkromnik::AttackSkromnik::Reach(LevelEntity& target, float gunReach, float extra) const {
    LevelItemCharacter* c = GetCharacter();
    if (!c) return 0;
    if (HoldsGun(*c)) return gunReach;
    auto* damageable = dynamic_cast<FPC::IWeaponDamageable*>(&target);
    return (damageable ? damageable->GetMinAttackDistance() : 0.0f) +
           c->Settings().AttackMelee.Range * c->GetSizeDif() + extra;
}

void CharacterAiBehaviourSkromnik::AttackSkromnik::OnUpdate() {
    LevelItemCharacter* c = GetCharacter();
    CharacterAi* ai = GetCharacterAi();
    CharacterMovement* m = GetMovement();
    if (!c || !ai || !m || Now() < _startAttackDelay) return;
    ai->UpdateTarget();
    LevelEntity* target = ai->Target();
    if (!target) {
        End(false);
        return;
    }
    const float reach = Reach(*target, 50, 0);
    // Runs on through chase and waiting alike and returns to 0 only when a blow is started, so it
    // measures the time since the last blow.
    _noHitTimer += c->GetWorld().Time().DeltaTime();
    const engine::Vec3 toTarget = target->CenterPosition() - c->CenterPosition();
    // A target at the same centre has no direction, and normalizing a zero vector would give NaN.
    m->LookDirection(glm::length(toTarget) < 0.00001f ? engine::Vec3(0) : glm::normalize(toTarget));
    const engine::Vec3 own = c->BottomPosition();
    // Reach is measured between the feet, with small steps in height ignored, while the look
    // direction above goes from centre to centre.
    if (glm::distance(Levelled(target->BottomPosition(), own.y), own) <= reach) {
        _isMovingTo = false;
        m->Stop();
        // Within reach it stands and waits until the animation allows the next blow.
        if (c->Combat() && c->Combat()->IsAnimationReadyAttack()) {
            _noHitTimer = 0;
            c->Combat()->Attack(dynamic_cast<FPC::IWeaponDamageable*>(target));
        }
        return;
    }
    const engine::Vec3 place = m->GetPlaceWithCast(target->Position());
    if (m->CanReachArea(place)) {
        _isMovingTo = true;
        m->Move(place);
    } else if (_cantReachTimer == 0) {
        _cantReachTimer = Now() + CantReachSeconds;
    } else if (_cantReachTimer < Now()) {
        End(false);
        return;
    }
    if (_noHitTimer > _changeTargetTime) {
        // After 180 s without a blow the target is dropped before the state ends, so OnEndState
        // finds nothing to rage at and the next OnUpdate of the behaviour shrinks the body.
        ai->SetTarget(nullptr, true);
        End(false);
    }
}

void CharacterAiBehaviourSkromnik::AttackSkromnik::OnHitEvent(HitInformation& hit) {
    LevelItemCharacter* c = GetCharacter();
    CharacterAi* ai = GetCharacterAi();
    CharacterMovement* m = GetMovement();
    LevelEntity* owner = hit.Owner.Get();
    const double now = Now();
    // A change of target is considered only during the chase, after the wind-up, and not within 2
    // s of the last change: after a switch at 20 s, hits before 22 s are ignored. This keeps
    // several attackers from pulling it back and forth.
    if (!c || !ai || !m || !owner || now < _startAttackDelay || now < _hitChangeTargetTime || !_isMovingTo) return;
    LevelEntity* target = ai->Target();
    if (!target) return;
    const engine::Vec3 at = c->GetObject().Position();
    // The attacker must be strictly nearer than the present target; on a tie the target stays.
    if (glm::distance(target->Position(), at) <= glm::distance(owner->Position(), at)) return;
    const engine::Vec3 place = Levelled(owner->Position(), at.y);
    // The attacker must also be within reach or on reachable ground. The reach is half a metre
    // longer than the one OnUpdate strikes at, so somebody just outside it still qualifies.
    if (glm::distance(place, at) <= Reach(*owner, 50.5f, 0.5f) || m->CanReachArea(m->GetPlaceWithCast(place))) {
        ai->SetTarget(owner, true);
        _hitChangeTargetTime = now + HitSwitchSeconds;
    }
}

void CharacterAiBehaviourSkromnik::AttackSkromnik::OnEnd(bool change) {
    Vexmor::State::OnEnd(change);
    // The subscription is undone on the remembered character, so the handler does not stay behind
    // on it once this state has ended.
    if (LevelItemCharacter* c = _subscribed.Get()) c->OnHitEvent.Remove(*this, &AttackSkromnik::OnHitEvent);
    _subscribed = {};
    if (CharacterMovement* m = GetMovement()) {
        m->Stop();
        m->SetExtraMoveSpeed(0);
    }
}

void CharacterAiBehaviourSkromnik::AttackSkromnik::FearAllAround() {
    CharacterAi* ai = GetCharacterAi();
    LevelItemCharacter* c = GetCharacter();
    CharacterAiBehaviour* own = ai ? ai->Behaviour() : nullptr;
    if (!own || !c) return;
    std::set<LevelItemCharacter*> done;
    for (const engine::Ref<LevelEntity>& e : own->LookAroundTargets(static_cast<int>(FearRadius))) {
        auto* part = dynamic_cast<LevelCharacterPart*>(e.Get());
        LevelItemCharacter* other = part ? part->Character() : nullptr;
        // The search can return several parts of one body. The set lets each character through
        // once, and the raging one is left out.
        if (!other || other == c || !done.insert(other).second) continue;
        auto* otherAi = dynamic_cast<CharacterAi*>(other->AiHost());
        CharacterAiBehaviour* behaviour = otherAi ? otherAi->Behaviour() : nullptr;
        if (!behaviour || behaviour->IsCurrentState<RunAwayFromPlace>()) continue;
        // They flee from the place where the rage broke out, taken at this moment.
        behaviour->StartState(std::make_shared<RunAwayFromPlace>(otherAi, c->GetObject().Position()));
    }
}
