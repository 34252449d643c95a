/*
 * Ties a character's events and the level's player-fire messages to a replaceable behaviour
 * component. Awake attaches to the character and its ragdoll, Start subscribes to the level
 * master, and changes of activity go through Activate, which informs the behaviour, the local
 * listeners and the character's bus in that order. Update asks the behaviour for a state once it
 * has gone without one for long enough. SetTarget keeps gaze, face, combat and the stored target
 * in step.
 */
#include "game/ai/CharacterAi.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "framework/common/Layers.h"
#include "game/ai/behaviours/CharacterAiBehaviourAgressive.h"
#include "game/ai/behaviours/CharacterAiBehaviourHunter.h"
#include "game/ai/behaviours/CharacterAiBehaviourPassive.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/level/LevelMessages.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/vehicles/LevelItemCar.h"

namespace {
constexpr float SeeWallDistance = 1.5f;
// Bit 9 is the limb layer, so a query with this mask can return the character's own body parts;
// CheckIfSeeSolidEntity has to filter them.
constexpr uint32_t SolidEntityLayers = (1u << 7) | (1u << 8) | (1u << 9);
constexpr float SolidEntityHalfSize = 0.5f;
}  // namespace

void CharacterAi::Describe(engine::Fields<CharacterAi>& f) {
    f.Add("_character", &CharacterAi::_character);
    f.Add("IsActivate", &CharacterAi::_isActivate);
    f.Add("IsEnabled", &CharacterAi::_enable);
    // The item menu's behaviour buttons reach the AI by this message.
    f.Action("SetBehaviour", &CharacterAi::SetBehaviour);
}

void CharacterAi::SetPath(WaypointPath* path) { _path = engine::Ref<WaypointPath>(path); }

// ---------------------------------------------------------------- lifecycle

void CharacterAi::Awake() {
    // The lowest finite float, so before any equip the time since the last one comes out huge.
    LastTimeEquipItem = -3.4028235e38f;
    _state = CharacterRagDoll::State::Animated;
    LevelItemCharacter* c = _character.Get();
    if (!c) {
        engine::Log::Error("The AI host on {} names no character", GetObject().Path());
        return;
    }
    if (CharacterRagDoll* ragDoll = c->RagDoll()) {
        _ragDoll = engine::Ref<CharacterRagDoll>(ragDoll);
        ragDoll->OnChangeStateEvent.Add(*this, &CharacterAi::OnRagDollState);
    }
    if (auto* behaviour = GetObject().GetComponentInChildren<CharacterAiBehaviour>(true)) AdoptBehaviour(behaviour);
    c->OnDeadEvent.Add(*this, &CharacterAi::OnDead);
    c->OnActivateEvent.Add(*this, &CharacterAi::OnCharacterActivate);
    c->OnEquipEvent.Add(*this, &CharacterAi::OnEquip);
    // Heard from creation on: the character initialises in its own first frame, which comes before this one's.
    c->OnInitializedEvent.Add(*this, &CharacterAi::OnInitialized);
}

void CharacterAi::Start() {
    LevelItemCharacter* c = _character.Get();
    Vexmor::LevelMaster* master = c ? c->Master() : nullptr;
    if (!master) return;
    _listener = std::make_unique<Vexmor::EventSubscriberMonoLocal<Vexmor::LevelEvent>>(*this, master->EventManager());
    _listener->Subscribe(Vexmor::EventHandler<LevelPlayerFireImpact>(this, &CharacterAi::OnPlayerFireImpact));
    _listener->Subscribe(Vexmor::EventHandler<LevelPlayerFire>(this, &CharacterAi::OnPlayerFire));
}

void CharacterAi::Update() {
    LevelItemCharacter* c = _character.Get();
    if (!c) return;
    CharacterCombat* combat = c->Combat();
    // A destroyed target reads as none without SetTarget having run, so combat would otherwise
    // stay on.
    if (!_target.Get() && combat && combat->IsCombat()) combat->SetCombat(false);
    CharacterAiBehaviour* behaviour = _behaviour.Get();
    if (behaviour && !behaviour->CurrentState().empty()) return;
    // The count also runs while the AI is inactive or stunned, so a state can be requested on the
    // first frame after that ends.
    _noAiTime += GetWorld().Time().DeltaTime();
    if (_noAiTime > NoStateSeconds && _isActivate && !c->HasStatus(LevelItemCharacter::Status::Stun)) {
        _noAiTime = 0;
        if (behaviour) behaviour->SetRandomState();
    }
}

void CharacterAi::OnInitialized(LevelItemCharacter& character) {
    if (character.SpawnedFromUi()) return;
    if (CharacterMovement* movement = character.Movement()) SetPath(movement->GetClosesPath());
}

void CharacterAi::OnCharacterActivate(LevelItemCharacter&, bool active) { Activate(active); }

void CharacterAi::OnEquip(LevelItemEquip*) { LastTimeEquipItem = static_cast<float>(GetWorld().Time().Time()); }

// ---------------------------------------------------------------- activity

void CharacterAi::SetEnable(bool enable) {
    // Stored first because Activate combines its argument with _enable: switching on from false
    // would otherwise reach the behaviour as true && false.
    _enable = enable;
    if (enable != _isActivate) Activate(enable);
}

void CharacterAi::Activate(bool activate) {
    if (activate == _isActivate) return;
    // Comes before the dead-character return below, so a dead character's AI drops its gaze,
    // target and combat although it stays active.
    if (_isActivate && !activate) SetTarget(nullptr, true);
    // Activation while the body is not Animated is refused, not queued; OnRagDollState tries again
    // when that state returns.
    if (activate && _state != CharacterRagDoll::State::Animated) return;
    LevelItemCharacter* c = _character.Get();
    // A dead character's AI stays active: only its target goes.
    if (_isActivate && c && c->IsDead) return;
    _isActivate = activate;
    if (!_behaviour.Get()) SetBehaviour(Passive);
    // _isActivate keeps the request, while the behaviour and listeners get the combined value: a
    // request of true with _enable false stores true and announces false.
    const bool effective = activate && _enable;
    if (CharacterAiBehaviour* behaviour = _behaviour.Get()) behaviour->Activate(effective);
    OnActivateEvent(effective);
    if (c) {
        LevelCharacterAiActiveEvent message;
        message.IsActivate = effective;
        c->FireEvent(message);
    }
}

void CharacterAi::OnRagDollState(CharacterRagDoll::State state) {
    // Must be stored before the call below, since Activate refuses to activate while _state is not
    // Animated.
    _state = state;
    LevelItemCharacter* c = _character.Get();
    auto* master = c ? c->GetMaster<LevelMasterWrapper>() : nullptr;
    Activate(state == CharacterRagDoll::State::Animated && master && master->IsAiEnable);
}

// ---------------------------------------------------------------- behaviours

void CharacterAi::AdoptBehaviour(CharacterAiBehaviour* behaviour) {
    _behaviour = engine::Ref<CharacterAiBehaviour>(behaviour);
    if (!behaviour) return;
    // Gives the behaviour its host; without one it has no character and refuses to start states.
    behaviour->SetCharacter(this);
    behaviour->OnChangeStateEvent.Add(*this, &CharacterAi::OnBehaviourState);
}

template <class T>
void CharacterAi::InstallBehaviour() {
    AdoptBehaviour(&GetObject().AddComponent<T>());
}

void CharacterAi::SetBehaviour(int kind) {
    if (CharacterAiBehaviour* old = _behaviour.Get()) {
        // Undoes the handler added in AdoptBehaviour, so the outgoing behaviour can no longer
        // report state changes through this host.
        old->OnChangeStateEvent.Remove(*this, &CharacterAi::OnBehaviourState);
        GetWorld().Destroy(*old);
    }
    _behaviour = {};
    // The kinds are 0, 1 and 3, so 2 falls to the default and leaves _behaviour empty.
    switch (kind) {
        case Passive:
            InstallBehaviour<CharacterAiBehaviourPassive>();
            break;
        case Agressive:
            InstallBehaviour<CharacterAiBehaviourAgressive>();
            break;
        case Hunter:
            InstallBehaviour<CharacterAiBehaviourHunter>();
            break;
        default:
            break;  // none until the next activation installs a passive one
    }
}

// ---------------------------------------------------------------- targets

void CharacterAi::SetTarget(LevelEntity* entity, bool withCombat) {
    LevelItemCharacter* c = _character.Get();
    if (!c || entity == c) return;
    // The call is dropped here, a clearing one included, so the caller has to repeat it once the
    // character stands.
    if (CharacterRagDoll* ragDoll = _ragDoll.Get(); ragDoll && ragDoll->IsGettingUp()) return;
    c->LookAt(entity);
    if (!entity) {
        c->SetFace(CharacterFace::FaceType::Idle);
        // Clearing forces combat off, which is why callers can pass (nullptr, true).
        withCombat = false;
    } else if (withCombat) {
        c->SetFace(CharacterFace::FaceType::Angry);
    }
    if (CharacterCombat* combat = c->Combat()) combat->SetCombat(withCombat);
    _target = engine::Ref<LevelEntity>(entity);
}

void CharacterAi::UpdateTarget() {
    // The target is read again after this step, so an attack entity that is itself a driverless
    // car is resolved further, to its last driver.
    if (auto* damageable = dynamic_cast<FPC::IWeaponDamageable*>(_target.Get()))
        SetTarget(damageable->GetAttackEntity(), true);
    if (auto* car = dynamic_cast<LevelItemCar*>(_target.Get()); car && !car->HasDriver()) {
        SetTarget(car->LastDriver(), true);
        return;
    }
    // True for a destroyed or unset target; the call resets the gaze, face and combat that went
    // with it.
    if (!_target.Get()) SetTarget(nullptr, true);
}

// ---------------------------------------------------------------- senses

void CharacterAi::OnProjectileClose(engine::Vec3 place, LevelEntity* owner) {
    LevelItemCharacter* c = _character.Get();
    // Strictly nearer than 10 units: 9.9 is reported, exactly 10 is not.
    if (c && glm::distance(c->GetObject().Position(), place) < ProjectileCloseDistance)
        OnProjectileCloseEvent(place, owner);
}

void CharacterAi::OnPlayerFire(LevelPlayerFire& message) {
    OnProjectileClose(message.Projectile ? message.Projectile->Position() : message.Place, message.Owner().Get());
}

void CharacterAi::OnPlayerFireImpact(LevelPlayerFireImpact& message) { OnPlayerFire(message); }

bool CharacterAi::IsCanSee(engine::Vec3 point) const {
    LevelItemCharacter* c = _character.Get();
    if (!c) return false;
    const engine::Vec3 from = c->Position();
    const float distance = glm::distance(from, point);
    // Guards the division below, which at zero distance would give the ray a NaN direction.
    if (distance < 1e-5f) return true;
    // The ray is only as long as the gap, so for a point 3 units away a wall at 4 does not block
    // the view.
    return !engine::PhysicsSystem::Of(GetWorld())
                .Raycast(from, (point - from) / distance, distance, Vexmor::Layers::GetRoughLayersWithoutItems());
}

bool CharacterAi::CheckIfSeeWall() const {
    LevelItemCharacter* c = _character.Get();
    return c && c->CheckIfSeeWall(SeeWallDistance);
}

bool CharacterAi::CheckIfSeeSolidEntity() const {
    LevelItemCharacter* c = _character.Get();
    CharacterMovement* movement = c ? c->Movement() : nullptr;
    if (!movement) return false;
    // With a moving direction of length 1 along an axis, the box covers 0.5 to 1.5 units ahead of
    // the centre; with a zero direction it sits on the character itself.
    const engine::Vec3 centre = c->CenterPosition() + movement->MovingDirection;
    for (engine::Collider* collider :
         engine::PhysicsSystem::Of(GetWorld())
             .OverlapBox(centre, engine::Vec3(SolidEntityHalfSize), engine::Quat(1, 0, 0, 0), SolidEntityLayers)) {
        auto* entity = collider ? collider->GetObject().GetComponent<LevelEntity>() : nullptr;
        if (!entity || entity == c || dynamic_cast<LevelItemEquip*>(entity)) continue;
        if (auto* part = dynamic_cast<LevelCharacterPartSelfHealth*>(entity); part && part->Character() == c) continue;
        return true;
    }
    return false;
}

void CharacterAi::Jump() {
    if (LevelItemCharacter* c = _character.Get()) c->Jump();
}
