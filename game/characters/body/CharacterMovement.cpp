/*
 * Drives a character's root through a navigation agent and keeps its heading, speed and animator
 * parameters in line with that walk. Move hands the agent a destination; from then on Update
 * measures the displacement, turns the body and stops the agent on arrival. Character and ragdoll
 * events decide when the agent is enabled, and every speed change passes through one scaling step.
 * The place and path searches at the end only answer questions and move nothing.
 */
#include "game/characters/body/CharacterMovement.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/ai/paths/LevelCharacterPathController.h"
#include "game/ai/paths/WaypointPath.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterRagDoll.h"
#include "game/characters/face/CharacterFace.h"

namespace {
using Multiplier = CharacterScaleSettings::ScaleMultiplierType;
constexpr float MovedEnough = 0.01f;
constexpr float Gravity = 9.8f;
constexpr int RandomPlaceTries = 30;
constexpr float NavReach = 1;
// A layer mask with bit 15 alone set, so the ground cast meets only layer 15.
constexpr uint32_t GroundOnly = 0x8000;

// The heading of v without its height, as a unit vector. Anything shorter than about 0.00001 gives
// zero instead of a division by almost nothing, and the rotation methods ignore a zero direction.
engine::Vec3 Flat(engine::Vec3 v) {
    v.y = 0;
    return glm::dot(v, v) > 1e-10f ? glm::normalize(v) : engine::Vec3(0);
}
}  // namespace

void CharacterMovement::Describe(engine::Fields<CharacterMovement>& f) {
    f.Add("_agent", &CharacterMovement::_agent)
        .Add("_character", &CharacterMovement::_character)
        .Add("_extraMoveSpeed", &CharacterMovement::_extraMoveSpeed)
        .Add("IsGrounded", &CharacterMovement::IsGrounded)
        .Add("Velocity", &CharacterMovement::Velocity);
    f.Action("Move", &CharacterMovement::Move);
    f.Action("Stop", &CharacterMovement::Stop);
}

// What gets moved and turned is the character's object; this component's own object stands in only
// without a character.
engine::Object& CharacterMovement::Root() { return _character.Get() ? _character->GetObject() : GetObject(); }

engine::Animator* CharacterMovement::Animator() const {
    AnimationLayer* l = _animatorController.Get();
    return l ? l->Animator() : nullptr;
}

void CharacterMovement::Awake() {
    _lastVelocityPosition = Root().Position();
    if (engine::NavAgent* agent = _agent.Get()) {
        // The movement turns the body itself.
        agent->SetUpdateRotation(false);
        // Stays off until the character is initialised or activated, or its ragdoll becomes
        // Animated; each of these goes through EnableAgent and its checks.
        agent->SetEnabled(false);
    }
    LevelItemCharacter* c = _character.Get();
    if (!c) return;
    c->OnInitializedEvent.Add(*this, &CharacterMovement::OnInitialized);
    c->OnActivateEvent.Add(*this, &CharacterMovement::OnActivate);
    c->OnChangeScale.Add(*this, &CharacterMovement::RefreshSpeed);
    c->OnDeadEvent.Add(*this, &CharacterMovement::OnDead);
}

void CharacterMovement::Start() {
    LevelItemCharacter* c = _character.Get();
    if (!c) return;
    if (AnimationController* a = c->AnimatorController())
        _animatorController = engine::Ref<AnimationLayer>(a->GetByName("Default"));
    if (CharacterRagDoll* r = c->RagDoll()) r->OnChangeStateEvent.Add(*this, &CharacterMovement::OnRagDollState);
}

// The ragdoll stores its new state before raising this event, so the state check in EnableAgent
// already sees Animated here.
void CharacterMovement::OnRagDollState(CharacterRagDoll::State s) {
    EnableAgent(s == CharacterRagDoll::State::Animated);
}

// A world without navigation (a bench, an empty test map) has nothing to walk on: the agent stays off there. A body
// lying as a ragdoll keeps it off too, whoever activates the character: an agent on the mesh moves the root, and
// the limbs under it would be dragged through the pile; it comes back on when the body is animated again.
void CharacterMovement::EnableAgent(bool on) {
    engine::NavAgent* agent = _agent.Get();
    // Switching off needs no navigation system; only switching on is refused without one.
    if (!agent || (on && !GetWorld().GetSystem<engine::NavigationSystem>())) return;
    if (on) {
        LevelItemCharacter* c = _character.Get();
        CharacterRagDoll* ragDoll = c ? c->RagDoll() : nullptr;
        if (ragDoll && ragDoll->CurrentState() != CharacterRagDoll::State::Animated) return;
    }
    agent->SetEnabled(on);
}

void CharacterMovement::OnInitialized(LevelItemCharacter& /*c*/) {
    // The next Update only clears this flag and returns, before any measuring or steering.
    _skipFirstFrame = true;
    EnableAgent(true);
    RefreshSpeed();
    MovingDirection = Root().Forward();
}

void CharacterMovement::OnActivate(LevelItemCharacter& /*c*/, bool active) {
    // Set before the agent check, so a character without an agent gets its directions reset too.
    MovingDirection = LookingDirection = Root().Forward();
    engine::NavAgent* agent = _agent.Get();
    if (!agent) return;
    EnableAgent(active);
    if (!active && agent->IsOnNavMesh()) agent->SetStopped(true);
}

void CharacterMovement::OnDead() {
    engine::NavAgent* agent = _agent.Get();
    if (!agent) return;
    if (agent->IsOnNavMesh()) agent->SetStopped(true);
    agent->SetVelocity(engine::Vec3(0));
}

// Ignored for a dead character or an agent off the mesh. MovePlacing is stored before the agent
// accepts the destination, so it can name a place that was refused; OnStartMoveEvent is raised
// only for an accepted one.
void CharacterMovement::Move(engine::Vec3 place) {
    LevelItemCharacter* c = _character.Get();
    if (c) c->Log(fmt::format("move {} {} {}", place.x, place.y, place.z));
    if (c && c->IsDead) return;
    engine::NavAgent* agent = _agent.Get();
    if (!agent || !agent->IsOnNavMesh()) {
        engine::Log::Debug("{} not in navmesh ", c ? c->GetObject().Name() : GetObject().Name());
        return;
    }
    MovePlacing = place;
    if (!agent->SetDestination(place)) return;
    agent->SetStopped(false);
    RefreshSpeed();
    OnStartMoveEvent();
}

void CharacterMovement::Stop() {
    if (engine::NavAgent* agent = _agent.Get(); agent && agent->IsOnNavMesh()) agent->SetStopped(true);
}

// True from an accepted Move until something stops the agent, not a test of actual motion: on
// arrival it turns false because Update calls Stop.
bool CharacterMovement::IsMoving() const {
    engine::NavAgent* agent = _agent.Get();
    return agent && agent->IsOnNavMesh() && !agent->IsStopped();
}

bool CharacterMovement::IsPending() const {
    engine::NavAgent* agent = _agent.Get();
    return agent && agent->PathPending();
}

void CharacterMovement::SetExtraMoveSpeed(float extra) {
    _extraMoveSpeed = extra;
    RefreshSpeed();
}

void CharacterMovement::RefreshSpeed() {
    if (LevelItemCharacter* c = _character.Get()) SetAgentSpeed(c->Settings().MoveSpeed + _extraMoveSpeed);
}

// Scales the wanted speed to the body for the agent, then takes the body's scale out again for the
// animation. With speed 3, size 2 and both multipliers 1.5, the agent gets 1.5 * 3 * 2 = 9 and the
// animation 9 / 1.5 / 2 = 3. Without legs the agent gets 1.8 and the animation 0.6.
void CharacterMovement::SetAgentSpeed(float speed) {
    engine::NavAgent* agent = _agent.Get();
    LevelItemCharacter* c = _character.Get();
    if (!agent || !c || agent->Speed() == speed) return;
    const CharacterSettings& s = c->Settings();
    // A size of zero or less counts as 1, which keeps the division below defined.
    float size = s.Size > 0 ? s.Size : 1.0f;
    float agentSpeed =
        s.Scale.GetMultiplier(Multiplier::SpeedScaleMultiplier) * speed * size * (c->IsNoLegs ? 0.2f : 1.0f);
    agent->SetSpeed(agentSpeed);
    // Leaves _lastAnimationSpeed untouched while unseen, so a later call that gets this far once
    // the character is seen still notices the difference.
    if (!c->IsSeen) return;
    float animationSpeed = agentSpeed / s.Scale.GetMultiplier(Multiplier::SpeedAnimationScaleMultiplier) / size;
    if (animationSpeed == _lastAnimationSpeed) return;
    if (engine::Animator* a = Animator()) {
        a->SetFloat("SpeedMultiplier", animationSpeed);
        a->SetFloat("MoveSpeed", agentSpeed);
    }
    _lastAnimationSpeed = animationSpeed;
}

// Without an agent there is nowhere to go, which counts as arrived. While the path is still being
// computed, the straight distance to the destination stands in for the remaining path length.
bool CharacterMovement::IsReached() const {
    engine::NavAgent* agent = _agent.Get();
    if (!agent) return true;
    float left =
        agent->PathPending() ? glm::distance(GetObject().Position(), agent->Destination()) : agent->RemainingDistance();
    return left <= agent->StoppingDistance();
}

void CharacterMovement::Update() {
    if (_skipFirstFrame) {
        _skipFirstFrame = false;
        return;
    }
    LevelItemCharacter* c = _character.Get();
    engine::NavAgent* agent = _agent.Get();
    if (!c || !agent) return;
    const float dt = GetWorld().Time().DeltaTime();
    engine::Animator* animator = Animator();
    // Taken once, before any Stop below: the rest of this frame works with the state it began
    // with.
    bool moving = IsMoving();
    if (animator) {
        engine::Vec3 v = moving ? agent->Velocity() : engine::Vec3(0);
        // The animator gets the agent's set speed, not its measured one, and zero as soon as the
        // agent has no velocity.
        animator->SetFloat("MoveSpeed", glm::dot(v, v) > 0 ? agent->Speed() : 0.0f);
    }
    engine::Vec3 position = Root().Position();
    // A smaller step keeps the old Velocity, so a walker that halts does not lose its heading. At
    // 60 frames a second, 3 m/s is 0.05 m a frame and is taken; 0.5 m/s is about 0.008 m and is
    // not.
    if (glm::distance(position, _lastVelocityPosition) > MovedEnough) Velocity = position - _lastVelocityPosition;
    _lastVelocityPosition = position;

    CharacterRagDoll* ragDoll = c->RagDoll();
    // Displacement is measured above even for a dead or fallen body; everything that steers it
    // comes after this check.
    if (c->IsDead ||
        (ragDoll && (ragDoll->CurrentState() != CharacterRagDoll::State::Animated || ragDoll->IsGettingUp())))
        return;
    // Gravity is applied by hand as an acceleration, so mass does not matter, and only while
    // IsGrounded is false.
    if (!IsGrounded)
        if (engine::Rigidbody* own = c->Rigid.Get())
            own->AddForce(engine::Vec3(0, -Gravity, 0), engine::ForceMode::Acceleration);
    if (c->HasStatus(LevelItemCharacter::Status::Stun)) {
        Stop();
        return;
    }
    // Runs before the standing-still exit, because look offsets and strafing values are needed
    // while standing as well.
    CombatStrafing(dt);
    CharacterCombat* combat = c->Combat();
    bool inCombat = combat && combat->IsCombat();
    if (!moving) {
        // Standing in combat, the body still turns to LookingDirection, which other code may be
        // updating.
        if (inCombat) Rotate(LookingDirection);
        return;
    }
    if (CharacterSounds* s = c->Sounds()) s->PlayMove();
    // The body keeps facing LookingDirection while the agent walks any way it likes; this is what
    // makes the strafing values differ from plain forward motion.
    if (inCombat && c->Settings().RotateToTargetInCombat) {
        Rotate(LookingDirection);
    } else {
        // Outside that case the walk decides the facing: LookingDirection is overwritten with the
        // heading of the last displacement, so a direction set from elsewhere lasts only until the
        // next moving frame. Outside combat the speed is refreshed as well, which picks up changed
        // settings or lost legs.
        LookingDirection = Flat(Velocity);
        if (!inCombat) RefreshSpeed();
        RotateInstant(LookingDirection);
    }
    if (IsReached()) Stop();
}

// Needs a character, which Update has checked before calling. The look offset is chosen by whether
// something is equipped and is set out of combat too; the strafing values for the animator are fed
// only in combat.
void CharacterMovement::CombatStrafing(float dt) {
    LevelItemCharacter* c = _character.Get();
    if (!c->IsActivate) return;
    CharacterCombat* combat = c->Combat();
    bool inCombat = combat && combat->IsCombat();
    const CharacterSettings& s = c->Settings();
    if (c->Equip.Get()) {
        c->SetLookConstrainsOffset(s.RangeCombatRotationOffset);
        if (CharacterFace* face = c->Face(); face && s.RotateFace) face->SetExtraRotation(inCombat ? 60.0f : 0.0f);
    } else {
        c->SetLookConstrainsOffset(s.MeleeCombatRotationOffset);
    }
    if (!inCombat) return;
    // Fades strafing in over a tenth of a second: at 0.02 s a frame it gains 0.2 each time and is
    // full after five frames.
    _strafeParameter = std::clamp(_strafeParameter + 10 * dt, 0.0f, 1.0f);
    engine::Vec3 v = _agent.Get() ? _agent->Velocity() : engine::Vec3(0);
    float speed = glm::length(v);
    // The velocity is turned into the root's own axes, so x is sideways and z is forward. The
    // direction is converted as a unit vector and given its length back; the test avoids dividing
    // by zero when standing.
    engine::Vec3 local = speed > 1e-6f ? Root().InverseTransformDirection(v / speed) * speed : engine::Vec3(0);
    // Closes a share of the gap each frame, 10% at 0.02 s. The clamp keeps a frame longer than 0.2
    // s from overshooting.
    _strafeParametersXZ += (local - _strafeParametersXZ) * std::clamp(5 * dt, 0.0f, 1.0f);
    if (engine::Animator* a = Animator()) {
        a->SetFloat("Strafing", _strafeParameter);
        a->SetFloat("StrafingX", _strafeParametersXZ.x);
        a->SetFloat("StrafingZ", _strafeParametersXZ.z);
    }
}

// Moves root and agent together, so that the agent does not go on from the old place.
void CharacterMovement::Teleport(engine::Vec3 position) {
    Root().SetPosition(position);
    if (engine::NavAgent* agent = _agent.Get()) agent->Warp(position);
}

void CharacterMovement::RotateInstant(engine::Vec3 dir) {
    if (glm::dot(dir, dir) < 1e-10f) return;
    Root().SetRotation(engine::math::LookRotation(glm::normalize(dir), engine::math::Up));
}

void CharacterMovement::Rotate(engine::Vec3 dir) {
    if (glm::dot(dir, dir) < 1e-10f || !_character.Get()) return;
    engine::Object& root = Root();
    // A share of the remaining turn, not a fixed angle, so turning slows toward the end. With
    // RotateSpeed 5 and 0.02 s it is 0.1: of 90 degrees the first step takes 9, the next 8.1.
    float t = GetWorld().Time().DeltaTime() * _character->Settings().RotateSpeed;
    engine::Quat to = engine::math::LookRotation(glm::normalize(dir), engine::math::Up);
    engine::Quat step = glm::slerp(root.Rotation(), to, std::clamp(t, 0.0f, 1.0f));
    float yaw = engine::math::EulerAngles(step).y;
    // Keeps yaw within 0 to 360, so -90 becomes 270. Pitch and roll are dropped by building the
    // rotation from yaw alone.
    if (yaw < 0) yaw += 360;
    engine::Vec3 wanted(0, yaw, 0);
    if (engine::math::EulerAngles(root.Rotation()) != wanted) root.SetRotation(engine::math::Euler(wanted));
}

void CharacterMovement::RotateTarget(engine::Vec3 place) {
    engine::Vec3 d = place - Root().Position();
    d.y = 0;
    Rotate(d);
}

// Unlike RotateTarget it keeps the height difference, so the root can pitch. When the root already
// stands on the place, LookingDirection becomes zero and the rotation stays.
void CharacterMovement::SetRotateAndLookTargetInstant(engine::Vec3 place) {
    engine::Vec3 d = place - Root().Position();
    LookingDirection = glm::dot(d, d) < 1e-10f ? engine::Vec3(0) : glm::normalize(d);
    RotateInstant(LookingDirection);
}

// ---------------------------------------------------------------- place searches

bool CharacterMovement::GetRandomPlaceAround(engine::Vec3 center, float range, engine::Vec3& place) {
    if (const auto* nav = GetWorld().GetSystem<engine::NavigationSystem>()) {
        for (int i = 0; i < RandomPlaceTries; ++i) {
            // Tries are spread through a ball, so the height varies too. The mesh point may lie up
            // to NavReach from the try, hence slightly outside the range.
            auto found = nav->SamplePosition(center + GetWorld().Random().InsideUnitSphere() * range, NavReach);
            if (found && nav->SamplePosition(found->position, NavReach)) {
                place = found->position;
                return true;
            }
        }
    }
    // Zero is also a valid place, so only the return value tells failure apart.
    place = engine::Vec3(0);
    return false;
}

bool CharacterMovement::GetRandomPlaceAround(float range, engine::Vec3& place) {
    return GetRandomPlaceAround(Root().Position(), range, place);
}

bool CharacterMovement::CanReachArea(engine::Vec3 target) const { return IsAgentOnNavMesh(target, NavReach); }

bool CharacterMovement::CanReachAreaWithCast(engine::Vec3 target) const {
    return CanReachArea(GetPlaceWithCast(target));
}

engine::Vec3 CharacterMovement::GetPlaceWithCast(engine::Vec3 place) const {
    auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
    // Starts above the place so that one slightly below the surface still finds it: for a height
    // of 2 the line runs from 3 down to -8.
    auto hit = physics ? physics->Linecast(place + engine::Vec3(0, 1, 0), place - engine::Vec3(0, 10, 0), GroundOnly)
                       : std::nullopt;
    return hit ? hit->point : place;
}

// Asks the navigation system, not this character's agent, and answers false in a world without
// one.
bool CharacterMovement::IsAgentOnNavMesh(engine::Vec3 position, float distance) const {
    const auto* nav = GetWorld().GetSystem<engine::NavigationSystem>();
    return nav && nav->SamplePosition(position, distance).has_value();
}

// The outcome of the calculation is not returned: callers have to look at the path itself, which
// stays as constructed without a navigation system.
engine::NavPath CharacterMovement::GetPath(engine::Vec3 from, engine::Vec3 to) const {
    engine::NavPath path;
    if (const auto* nav = GetWorld().GetSystem<engine::NavigationSystem>())
        nav->CalculatePath(from, to, engine::AllNavAreas, path);
    return path;
}

engine::NavPath CharacterMovement::GetPath(engine::Vec3 to) { return GetPath(Root().Position(), to); }

// ---------------------------------------------------------------- walking paths

LevelCharacterPathController* CharacterMovement::PathController() const {
    LevelItemCharacter* c = _character.Get();
    Vexmor::LevelMaster* master = c ? c->Master() : nullptr;
    return master ? master->GetController<LevelCharacterPathController>() : nullptr;
}

WaypointPath* CharacterMovement::GetClosesPath() {
    LevelCharacterPathController* paths = PathController();
    const LevelCharacterPathController::Path* path = paths ? paths->GetClosesPath(Root().Position()) : nullptr;
    engine::Object* o = path ? path->Transform.Get() : nullptr;
    return o ? o->GetComponent<WaypointPath>() : nullptr;
}

bool CharacterMovement::GetMovePlaceOnPath(const WaypointPath* key, engine::Vec3& place) {
    // place serves twice: it holds the root's position as the answer on failure, then as the
    // starting point for the search that overwrites it.
    place = Root().Position();
    LevelCharacterPathController* paths = PathController();
    const LevelCharacterPathController::Path* path = paths ? paths->GetPath(key) : nullptr;
    if (!path) return false;
    place = paths->GetPathPointToMove(place, *path);
    return true;
}
