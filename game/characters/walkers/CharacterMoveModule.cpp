/*
 * Walks characters from one pavement point of LevelSideWalks to the next. The base class picks
 * points and keeps the visited ones in _prevPlaces, so a route does not turn back on itself.
 * Update decides when to ask GetNextPoint for a point, Move sets off towards it, and Stop ends the
 * leg. The usual walker lets its NavAgent move the object; the rigid-body walker reads only the
 * agent's path and pushes the body in FixedUpdate. Usual walkers also share the world's
 * MovingWalkers list, which limits how many set off.
 */
#include "game/characters/walkers/CharacterMoveModule.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/characters/modular/CharacterModules.h"
#include "game/characters/walkers/LevelSideWalks.h"

namespace {
// Ground distance with height left out: from (0, 0, 0) to (3, 5, 4) it gives 5, so a slope or kerb
// does not keep a target out of reach.
float Across(engine::Vec3 a, engine::Vec3 b) { return glm::distance(engine::Vec2(a.x, a.z), engine::Vec2(b.x, b.z)); }
}  // namespace

void CharacterMoveModule::Describe(engine::Fields<CharacterMoveModule>& f) {
    f.Add("MoveSpeed", &CharacterMoveModule::MoveSpeed)
        .Add("_maxWayDistance", &CharacterMoveModule::_maxWayDistance)
        .Add("IsMoving", &CharacterMoveModule::_isMoving);
}

// Derived classes call this before PlaceOnSideWalk, which reads _levelSideWalks.
void CharacterMoveModule::OnInitialize() {
    if (LevelEntity* owner = Owner()) _animationModule = owner->GetModule<CharacterAnimationModule>();
    _levelSideWalks = LevelSideWalks::Of(GetWorld());
}

double CharacterMoveModule::Now() const { return GetWorld().Time().Time(); }

engine::Vec3 CharacterMoveModule::Bottom() const {
    LevelEntity* owner = Owner();
    return owner ? owner->BottomPosition() : GetObject().Position();
}

void CharacterMoveModule::Play(const char* key) {
    if (CharacterAnimationModule* a = _animationModule.Get()) a->PlayAnimation(key);
}

// Null means there is no owner or no navigation; _agent then stays empty and the walkers do not
// set off.
engine::NavAgent* CharacterMoveModule::PlaceOnSideWalk() {
    LevelEntity* owner = Owner();
    if (!owner) return nullptr;
    engine::Object& body = owner->GetObject();
    // A world that walks nobody (a picture, a content check) leaves the walker standing.
    if (!GetWorld().GetSystem<engine::NavigationSystem>()) return nullptr;
    auto* agent = body.GetComponent<engine::NavAgent>();
    if (!agent) agent = &body.AddComponent<engine::NavAgent>();
    _agent = agent;
    if (const LevelSideWalks* walks = _levelSideWalks.Get()) {
        const engine::Vec3 point = walks->GetClosesPoint(Bottom());
        body.SetPosition(point);
        // Object and agent are set to the same point, so planning starts where the character
        // stands.
        agent->Warp(point);
    }
    return agent;
}

void CharacterMoveModule::ResetMove() {
    _maxWayDistance = GetWorld().Random(CharacterModular::RandomStream).Range(MinWay, MaxWay);
    _prevPlaces.clear();
    // The starting point goes in as visited, or the next search could return the spot the
    // character is standing on.
    if (const LevelSideWalks* walks = _levelSideWalks.Get()) _prevPlaces.push_back(walks->GetClosesPoint(Bottom()));
}

bool CharacterMoveModule::GetNextPoint(engine::Vec3& point) {
    const LevelSideWalks* walks = _levelSideWalks.Get();
    // With a limit of 5 the list holds 1 point after a reset and 6 after five picks; 6 > 5 then
    // starts the route over.
    if (static_cast<int>(_prevPlaces.size()) > _maxWayDistance) ResetMove();
    if (walks && walks->TryGetClosesPoints(Bottom(), point, _prevPlaces, SearchDistance)) return true;
    // Forgetting the visited points opens them again, so a walker in a fully walked corner gets a
    // second try before this fails.
    ResetMove();
    if (walks && walks->TryGetClosesPoints(Bottom(), point, _prevPlaces, SearchDistance)) return true;
    point = engine::Vec3(0);
    return false;
}

// ---- The usual walker ----

void CharacterMoveModuleUsual::Describe(engine::Fields<CharacterMoveModuleUsual>&) {}

void CharacterMoveModuleUsual::OnInitialize() {
    CharacterMoveModule::OnInitialize();
    engine::NavAgent* agent = PlaceOnSideWalk();
    if (!agent) return;
    agent->SetStopped(true);
    agent->SetSpeed(2);
    agent->SetAcceleration(2000);
    agent->SetAngularSpeed(1000);
    agent->SetBaseOffset(0);
}

// Allows one search a second, whether or not it succeeds: a search at 12.0 sets _cd to 13.0, and
// calls before then return false.
bool CharacterMoveModuleUsual::GetNextPoint(engine::Vec3& point) {
    if (_cd > Now()) {
        point = engine::Vec3(0);
        return false;
    }
    _cd = Now() + 1;
    return CharacterMoveModule::GetNextPoint(point);
}

void CharacterMoveModuleUsual::Update() {
    engine::NavAgent* agent = _agent.Get();
    if (!agent) return;
    auto& moving = GetWorld().GetOrAddSystem<MovingWalkers>();
    // Move does not enter the walker in the list; this step does on a following Update, going by
    // the agent's own state.
    if (agent->IsStopped())
        moving.Remove(*this);
    else if (!moving.Has(*this))
        moving.Add(*this);
    const double now = Now();
    // For a second after Move the arrival test below is skipped, so a leg is not ended just as it
    // begins.
    if (_waitTime > now) return;
    // A standing walker draws _t anew on each pass here, so the timer runs out only during a walk.
    // It then restarts the route's memory but leaves the current destination alone.
    if (_t <= now || agent->IsStopped()) {
        if (_t <= now) ResetMove();
        _t = now + GetWorld().Random(CharacterModular::RandomStream).Range(MinResetSeconds, MaxResetSeconds);
        engine::Vec3 point;
        // GetNextPoint stays last: it marks a point as visited and starts the cooldown, which a
        // walker held back by the count must not spend. With 7 others walking it may set off, with
        // 8 it waits.
        if (agent->IsStopped() && moving.Count() <= MaxMovingOthers && GetNextPoint(point)) Move(point);
    } else if (agent->RemainingDistance() <= agent->StoppingDistance() + ArriveSlack) {
        Stop();
    }
}

void CharacterMoveModuleUsual::Move(engine::Vec3 point) {
    engine::NavAgent* agent = _agent.Get();
    if (!agent) return;
    _waitTime = Now() + 1;
    agent->SetStopped(false);
    agent->SetDestination(point);
    _isMoving = true;
    Play("Walk");
}

void CharacterMoveModuleUsual::Stop() {
    // GetSystem and not GetOrAddSystem: stopping has no need to create the list.
    if (auto* moving = GetWorld().GetSystem<MovingWalkers>()) moving->Remove(*this);
    if (engine::NavAgent* agent = _agent.Get()) agent->SetStopped(true);
    _isMoving = false;
    Play("Idle");
}

void CharacterMoveModuleUsual::OnDisable() {
    if (_agent) Stop();
}

void CharacterMoveModuleUsual::OnOnDestroy() {
    if (auto* moving = GetWorld().GetSystem<MovingWalkers>()) moving->Remove(*this);
}

// ---- The rigid-body walker ----

void CharacterMoveRigidbodyModule::Describe(engine::Fields<CharacterMoveRigidbodyModule>&) {}

void CharacterMoveRigidbodyModule::OnInitialize() {
    CharacterMoveModule::OnInitialize();
    engine::NavAgent* agent = PlaceOnSideWalk();
    if (!agent) return;
    // The agent only plans here. Forces and LookAt in FixedUpdate move the body, and an agent
    // writing the same position and rotation would work against them.
    agent->SetUpdatePosition(false);
    agent->SetUpdateRotation(false);
    engine::Log::Debug("{} stands at {}, {}, {}", GetObject().Path(), Bottom().x, Bottom().y, Bottom().z);
}

void CharacterMoveRigidbodyModule::Update() {
    const double now = Now();
    if (_waitTime > now) return;
    // A walk keeps its destination until the timer runs out; then a new route and a new point
    // replace it midway, without a stop.
    if (_isMoving && _resetMoveTIme > now) return;
    if (_resetMoveTIme <= now) {
        ResetMove();
        _resetMoveTIme =
            now + GetWorld().Random(CharacterModular::RandomStream).Range(MinResetSeconds, MaxResetSeconds);
    }
    engine::Vec3 point;
    if (GetNextPoint(point)) Move(point);
}

void CharacterMoveRigidbodyModule::Move(engine::Vec3 point) {
    engine::NavAgent* agent = _agent.Get();
    // Leaving before _isMoving is set keeps FixedUpdate idle, and the next Update asks for another
    // point.
    if (!agent || !agent->IsOnNavMesh()) return;
    _isMoving = true;
    _waitTime = Now() + 1;
    agent->SetDestination(point);
    Play("Walk");
}

void CharacterMoveRigidbodyModule::FixedUpdate() {
    if (!_isMoving) return;
    engine::NavAgent* agent = _agent.Get();
    CharacterModular* character = Character();
    const std::vector<engine::Vec3> corners = agent ? agent->Path().corners : std::vector<engine::Vec3>{};
    // A path without corners gives nowhere to go: the walker stands and looks again.
    if (corners.empty() || !character) {
        Stop();
        return;
    }
    // The first of several corners is taken as the path's start, so the second is the one to head
    // for.
    const engine::Vec3 target = corners.size() > 1 ? corners[1] : corners[0];
    const engine::Vec3 from = GetObject().Position();
    // Reaching this corner ends the leg even when more corners follow; Update then chooses the
    // next point.
    if (Across(from, target) <= ArriveDistance) {
        Stop();
        return;
    }
    // The target is more than ArriveDistance away on the ground here, so the level vector has a
    // length to normalise.
    const engine::Vec3 dir = engine::math::Normalized({target.x - from.x, 0, target.z - from.z});
    // MoveSpeed acts as an acceleration here, not as a speed.
    character->AddForce(dir * MoveSpeed, engine::ForceMode::Acceleration);
    character->LookAt(dir);
}

void CharacterMoveRigidbodyModule::Stop() {
    _isMoving = false;
    Play("Idle");
}

// ---- The walkers on their way ----

int MovingWalkers::Count() const {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& r) { return r.Get() != nullptr; }));
}

bool MovingWalkers::Has(const CharacterMoveModuleUsual& walker) const {
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.Get() == &walker; });
}

// Does not look for duplicates; the caller asks Has first.
void MovingWalkers::Add(CharacterMoveModuleUsual& walker) { list.emplace_back(walker); }

void MovingWalkers::Remove(const CharacterMoveModuleUsual& walker) {
    // Entries of destroyed walkers go out along with the one asked for, so the list does not fill
    // up with dead references.
    std::erase_if(list, [&](const auto& r) { return !r || r.Get() == &walker; });
}
