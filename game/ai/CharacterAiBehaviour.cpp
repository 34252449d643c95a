/*
 * Runs one AI state at a time in a state machine and scans the space around the character. Starts
 * pass through StartStateNamed, which checks that states may run, hands the state its host and
 * announces it; ends come back through OnStateEnded, which picks the hook for derived behaviours.
 * A routine begun on enabling drives the updates. Event handlers are attached and detached as a
 * set, with the objects they sit on remembered. Both scans share the helpers that turn colliders
 * into entities and decide who counts.
 */
#include "game/ai/CharacterAiBehaviour.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/HitInformation.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/vehicles/LevelItemCar.h"

namespace {
// People are found by their limbs, which lie on RagDoll: a character's own object has no collider of its own, and
// its hit receiver is a trigger that must stay out of the bullets' and blasts' layers.
constexpr int SeenLayers = (1 << 9) | (1 << 11) | (1 << 16);  // limbs, items and cars, the player
constexpr int NoTeam = -1;
// Together these aim CheckIfLowGround: from 2 units up and 60 degrees down, the ray meets level
// ground about 2 / tan 60 = 1.15 units ahead.
constexpr float LowGroundCastRaise = 2;
constexpr float LowGroundPitch = 60;
constexpr float LowGroundDrop = 0.5f;

// The level entities on the colliders' own objects, in the order found.
std::vector<LevelEntity*> EntitiesOf(const std::vector<engine::Collider*>& colliders) {
    // An entity found through several colliders is listed once for each, so callers have to drop
    // repeats where they matter.
    std::vector<LevelEntity*> out;
    for (engine::Collider* c : colliders)
        if (auto* e = c ? c->GetObject().GetComponent<LevelEntity>() : nullptr) out.push_back(e);
    return out;
}

// A car or a player as seen around a character: a car as its character driver, as its living player driver or as
// itself when nobody drives it; a living player as itself. False when the entity is neither.
bool SeeVehicleOrPlayer(LevelEntity* e, std::vector<engine::Ref<LevelEntity>>& out) {
    LevelItemPlayer* player = engine::As<LevelItemPlayer>(e);
    if (auto* car = engine::As<LevelItemCar>(e)) {
        LevelEntity* driver = car->Driver();
        if (auto* c = engine::As<LevelItemCharacter>(driver)) {
            out.emplace_back(c);
            return true;
        }
        player = engine::As<LevelItemPlayer>(driver);
        if (!player) {
            out.emplace_back(car);
            return true;
        }
    }
    if (!player) return false;
    // A dead player still returns true, so LookAroundAll does not add the player, or the car
    // driven, through its fallback.
    if (!player->IsDead()) out.emplace_back(player);
    return true;
}

// Someone else around me: not me, not of my team (no team is nobody's), alive, and not found already.
bool IsStranger(const LevelItemCharacter& me, const LevelItemCharacter* c,
                const std::vector<LevelItemCharacter*>& found) {
    // Teams 2 and 2 are allies, 1 and 2 are strangers, and so are -1 and -1; the search of found
    // makes many limbs count as one person.
    return c && c != &me && !(c->Team() == me.Team() && c->Team() != NoTeam) && !c->IsDead &&
           std::find(found.begin(), found.end(), c) == found.end();
}
}  // namespace

// ---------------------------------------------------------------- states

void CharacterAiBehaviour::CharacterAiBehaviourState::SetAi(CharacterAi* ai) { _ai = engine::Ref<CharacterAi>(ai); }

CharacterAi* CharacterAiBehaviour::CharacterAiBehaviourState::GetCharacterAi() const { return _ai.Get(); }

LevelItemCharacter* CharacterAiBehaviour::CharacterAiBehaviourState::GetCharacter() const {
    CharacterAi* ai = _ai.Get();
    return ai ? ai->Character() : nullptr;
}

CharacterMovement* CharacterAiBehaviour::CharacterAiBehaviourState::GetMovement() const {
    LevelItemCharacter* c = GetCharacter();
    return c ? c->Movement() : nullptr;
}

double CharacterAiBehaviour::CharacterAiBehaviourState::Now() const {
    LevelItemCharacter* c = GetCharacter();
    return c ? c->GetWorld().Time().Time() : 0;
}

// ---------------------------------------------------------------- the behaviour

void CharacterAiBehaviour::Describe(engine::Fields<CharacterAiBehaviour>& f) {
    f.Add("_lookAroundCoolDown", &CharacterAiBehaviour::_lookAroundCoolDown);
}

void CharacterAiBehaviour::Awake() {
    _stateMachine.OnEndStateEvent.push_back([this](bool change, Vexmor::State*) { OnStateEnded(change); });
}

void CharacterAiBehaviour::OnEnable() {
    // A routine ends with its object's deactivation, so each enabling starts the tick anew.
    StopRoutine(_tick);
    _tick = StartRoutine(TickRoutine());
}

void CharacterAiBehaviour::OnDestroy() { ReleaseEvents(); }

void CharacterAiBehaviour::ReleaseEvents() {
    if (CharacterAi* ai = _heldAi.Get()) {
        if (_heldHostEvents & FireClose)
            ai->OnProjectileCloseEvent.Remove(*this, &CharacterAiBehaviour::OnProjectileCloseEvent);
        if (_heldHostEvents & PlayerGaze)
            ai->OnSeeByPlayerEvent.Remove(*this, &CharacterAiBehaviour::OnSeeByPlayerEvent);
    }
    // Held apart from the host, so the hit handler is removed even if the AI has gone first. The
    // references cleared below make a second call do nothing.
    if (LevelItemCharacter* c = _heldCharacter.Get()) c->OnHitEvent.Remove(*this, &CharacterAiBehaviour::OnHitEvent);
    _heldAi = {};
    _heldCharacter = {};
    _heldHostEvents = HitsOnly;
}

void CharacterAiBehaviour::HoldEvents(int hostEvents) {
    ReleaseEvents();
    CharacterAi* ai = _ai.Get();
    LevelItemCharacter* c = Character();
    if (!ai || !c) return;
    if (hostEvents & FireClose) ai->OnProjectileCloseEvent.Add(*this, &CharacterAiBehaviour::OnProjectileCloseEvent);
    if (hostEvents & PlayerGaze) ai->OnSeeByPlayerEvent.Add(*this, &CharacterAiBehaviour::OnSeeByPlayerEvent);
    c->OnHitEvent.Add(*this, &CharacterAiBehaviour::OnHitEvent);
    _heldAi = engine::Ref<CharacterAi>(ai);
    _heldCharacter = engine::Ref<LevelItemCharacter>(c);
    _heldHostEvents = hostEvents;
}

bool CharacterAiBehaviour::ActivateHolding(bool activate, int hostEvents) {
    // The qualified name bypasses virtual dispatch; an override of Activate that calls this method
    // would otherwise recurse without end. Deactivating leaves the held handlers attached until
    // the next HoldEvents or destruction.
    CharacterAiBehaviour::Activate(activate);
    if (!activate || !_ai.Get() || !Character()) return false;
    HoldEvents(hostEvents);
    return true;
}

void CharacterAiBehaviour::SetCharacter(CharacterAi* ai) {
    _ai = engine::Ref<CharacterAi>(ai);
    OnSetCharacter();
}

CharacterAi* CharacterAiBehaviour::GetCharacterAi() const { return _ai.Get(); }

LevelItemCharacter* CharacterAiBehaviour::Character() const {
    CharacterAi* ai = _ai.Get();
    return ai ? ai->Character() : nullptr;
}

void CharacterAiBehaviour::Activate(bool activate) {
    // Set before the state is ended: on deactivation a hook that tries to start a follow-up is
    // then refused by CanStartStates.
    _isActivate = activate;
    // The flag doubles as the reason: activating ends a leftover state as a change, deactivating
    // as a plain end.
    _stateMachine.EndState(activate);
}

bool CharacterAiBehaviour::CanStartStates() const {
    LevelItemCharacter* c = Character();
    return _isActivate && c && !c->IsDestroyed() && !c->IsDead;
}

void CharacterAiBehaviour::StartStateNamed(const std::shared_ptr<CharacterAiBehaviourState>& state) {
    if (!CanStartStates()) return;
    state->SetAi(_ai.Get());
    _stateMachine.StartState(state);
    // A state that handed over to another inside its own start has been reported by its follow-up, which runs.
    if (_stateMachine.CurrentState() != state.get()) return;
    // A state can end inside its own start, and OnStateEnded has then cleared the name; writing it
    // again would make CharacterAi::Update take a state as running and not ask for a new one.
    if (!state->IsEnded) _currentState = SimpleClassName(*state);
    OnChangeStateEvent(*state);
}

void CharacterAiBehaviour::OnStateEnded(bool change) {
    // Cleared before the hooks, because a hook may start the next state and its name would be
    // wiped afterwards.
    _currentState.clear();
    if (change)
        OnEndStateByChange();
    else
        OnEndState();
}

engine::Routine CharacterAiBehaviour::TickRoutine() {
    engine::Wait wait = engine::WaitSeconds(TickSeconds);
    for (;;) {
        co_await wait;
        Tick();
    }
}

void CharacterAiBehaviour::Tick() {
    if (!_isActivate) return;
    LevelItemCharacter* c = Character();
    if (!c || c->IsDead) return;
    Vexmor::State* state = _stateMachine.CurrentState();
    if (!state || state->IsEnded) return;
    // An exception that left this method would end the tick routine; here the failed update is
    // logged and ticking goes on, with OnUpdate still called.
    try {
        _stateMachine.UpdateState();
    } catch (const std::exception& e) {
        engine::Log::Error("{}", e.what());
    }
    OnUpdate();
}

std::string CharacterAiBehaviour::SimpleClassName(const CharacterAiBehaviourState& state) {
    const char* mangled = typeid(state).name();
    int status = 0;
    // The demangler's buffer is allocated with malloc, so it is copied into name and then freed;
    // free accepts the null of a failed call.
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    std::free(readable);
    const size_t scope = name.rfind("::");
    // For "Outer::Attack" the last scope is at 5, and the text from 7 on is "Attack".
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

// ---------------------------------------------------------------- looking around

std::vector<engine::Ref<LevelEntity>> CharacterAiBehaviour::LookAroundTargets(int radius) const {
    LevelItemCharacter* me = Character();
    if (!me) return {};
    auto& physics = engine::PhysicsSystem::Of(me->GetWorld());
    std::vector<LevelEntity*> list =
        EntitiesOf(physics.OverlapSphere(me->CenterPosition(), static_cast<float>(radius), SeenLayers));
    std::vector<LevelItemCharacter*> found;
    std::vector<engine::Ref<LevelEntity>> out;
    for (LevelEntity* e : list) {
        if (auto* c = engine::As<LevelItemCharacter>(e)) {
            if (IsStranger(*me, c, found)) found.push_back(c);
        } else if (auto* part = engine::As<LevelCharacterPart>(e)) {
            LevelItemCharacter* owner = part->Character();
            if (!IsStranger(*me, owner, found)) continue;
            // Later limbs of the same owner are now skipped: five limbs of one stranger give the
            // first limb here and the character once, at the end.
            found.push_back(owner);
            out.emplace_back(part);
        } else {
            SeeVehicleOrPlayer(e, out);
        }
    }
    for (LevelItemCharacter* c : found) out.emplace_back(c);
    return out;
}

const std::vector<engine::Ref<LevelEntity>>& CharacterAiBehaviour::LookAroundAll(int radius, bool force) {
    LevelItemCharacter* me = Character();
    if (!me) return _aroundItems;
    engine::World& world = me->GetWorld();
    const double now = world.Time().Time();
    // The cached list ignores radius: a call with a larger one gets the old result until the timer
    // passes.
    if (now < _lookAroundTimer && !force) return _aroundItems;
    // At 10 s with a cool-down of 5 and a draw of 0.3 the next scan is due at 15.3; the draw
    // spreads out characters that scanned together.
    _lookAroundTimer = now + _lookAroundCoolDown + world.Random().Range(0.0f, 1.0f);
    auto& physics = engine::PhysicsSystem::Of(world);
    std::vector<LevelEntity*> list =
        EntitiesOf(physics.OverlapSphere(me->CenterPosition(), static_cast<float>(radius), SeenLayers));
    std::vector<LevelItemCharacter*> found;
    // Callers get a reference to this list, so a new scan changes what they are iterating over.
    _aroundItems.clear();
    for (LevelEntity* e : list) {
        if (auto* part = engine::As<LevelCharacterPartSelfHealth>(e)) {
            LevelItemCharacter* owner = part->Character();
            if (!IsStranger(*me, owner, found)) continue;
            found.push_back(owner);
            _aroundItems.emplace_back(part);
        } else if (!SeeVehicleOrPlayer(e, _aroundItems)) {
            _aroundItems.emplace_back(e);
        }
    }
    return _aroundItems;
}

bool CharacterAiBehaviour::CheckIfLowGround() const {
    LevelItemCharacter* me = Character();
    engine::Rigidbody* body = me ? me->Rigid.Get() : nullptr;
    if (!body) return false;
    engine::Object& o = body->GetObject();
    const engine::Vec3 from = o.Position() + engine::Vec3(0, LowGroundCastRaise, 0);
    const engine::Vec3 dir =
        o.Rotation() * glm::angleAxis(glm::radians(LowGroundPitch), engine::Vec3(1, 0, 0)) * engine::Vec3(0, 0, 1);
    // Nearest first.
    for (const engine::RaycastHit& hit : engine::PhysicsSystem::Of(me->GetWorld()).RaycastAll(from, dir)) {
        // A hit without a collider gets -1 and is skipped like other layers; the nearest hit on 15
        // or 7 alone decides.
        const int layer = hit.collider ? hit.collider->GetObject().Layer() : -1;
        if (layer != 15 && layer != 7) continue;
        // With the body at height 0, ground at -1 gives -0.5 < 0 and counts as low, while ground
        // at -0.3 gives 0.2 and does not.
        return hit.point.y + LowGroundDrop < o.Position().y;
    }
    return false;
}
