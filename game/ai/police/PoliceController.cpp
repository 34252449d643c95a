/*
 * Turns the player's killings into an alarm with rising wanted levels and runs the police response
 * to it. The death event moves _star, an index into _stars that is -1 without an alarm, while Tick
 * calls UpdateState at intervals to steer officers and cars, fill the arrest bar, spawn
 * reinforcements and end the alarm once the player has been out of sight long enough. Helicopter
 * waves, crewing a car and placing the player run as routines of their own and look their objects
 * up again after each wait. An arrest ends the alarm first and then goes on through two timers:
 * busted, station view, release.
 */
#include "game/ai/police/PoliceController.h"

#include <algorithm>
#include <exception>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/common/Layers.h"
#include "framework/common/NavMeshHelper.h"
#include "framework/events/Messages.h"
#include "framework/managers/GameManager.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/behaviours/CharacterAiBehaviourAgressive.h"
#include "game/ai/behaviours/CharacterAiBehaviourPolice.h"
#include "game/ai/behaviours/CharacterAiBehaviourSkromnik.h"
#include "game/ai/police/LevelPoliceHelicopter.h"
#include "game/ai/states/Attack.h"
#include "game/ai/states/SearchingItemsAndWalking.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/health/HealthManager.h"
#include "game/level/LevelMessages.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/ai/AiPathInputFallowTarget.h"

namespace {
// One search makes at most 50 passes over the ten radii 30, 40 to 120, so up to 500 calls for a
// random place, each given SearchSamples. Raising any of these makes a failed search dearer, and
// it runs within a single frame.
constexpr int SearchPasses = 50;
constexpr float SearchRadiusMin = 30;
constexpr float SearchRadiusMax = 120;
constexpr float SearchRadiusStep = 10;
constexpr int SearchSamples = 50;
constexpr float SeenDot = 0.3f;
constexpr float ObstacleLift = 1;
constexpr float CrewOutSide = 3;
constexpr float CrewOutUp = 2;
constexpr int CarSettleFrames = 3;
// A car's origin is the plane of its suspension mounts: set down at the ground point it would stand in the street.
constexpr float CarLift = 1;
constexpr int PlaceFrames = 2;
constexpr float HelicopterHeight = 100;
constexpr float HelicopterSpread = 5;
constexpr int HelicoptersPerWave = 2;
constexpr float HelicopterWaveSeconds = 60;
const char* const SirenSound = "SB_police_siren_1 (2)";

CharacterAi* AiOf(const LevelItemCharacter& c) { return engine::As<CharacterAi>(c.AiHost()); }
CharacterAiBehaviour* BehaviourOf(const LevelItemCharacter& c) {
    CharacterAi* ai = AiOf(c);
    return ai ? ai->Behaviour() : nullptr;
}
// An officer of the level, whoever made it: the alarm's spawns, the helicopter's drops, those the map places.
bool IsOfficer(const LevelItemCharacter& c) { return engine::As<CharacterAiBehaviourPolice>(BehaviourOf(c)); }

// True for an empty reference, a destroyed item and an object whose destruction is under way.
// IsDead is not asked here, so death alone is no reason for this test to drop an officer from the
// count.
template <class T>
bool Gone(const engine::Ref<T>& r) {
    T* t = r.Get();
    return !t || t->IsDestroyed() || t->GetObject().IsDestroying();
}

// The police are made out of the player's reach and must act there: the player's interest zone would keep them
// asleep until he came near.
void KeepAwake(LevelItem* item) {
    if (!item) return;
    item->IgnoreInteresZone = true;
    item->GetObject().SetActive(true);
}

// A murder of one who attacks anyone, or of the one in a rage, is no crime.
bool IsNoCrime(LevelEntity* dead) {
    // A victim that is no character, or has no CharacterAi, leaves b null and the result false:
    // killing it still counts as a crime.
    auto* c = engine::As<LevelItemCharacter>(dead);
    CharacterAiBehaviour* b = c ? BehaviourOf(*c) : nullptr;
    return engine::As<CharacterAiBehaviourAgressive>(b) || engine::As<CharacterAiBehaviourSkromnik>(b);
}
}  // namespace

void PoliceController::StarInfo::Describe(engine::Fields<StarInfo>& f) {
    f.Add("Number", &StarInfo::Number)
        .Add("Vehicles", &StarInfo::Vehicles)
        .Add("Characters", &StarInfo::Characters)
        .Add("Equips", &StarInfo::Equips)
        .Add("CrimeRateForNext", &StarInfo::CrimeRateForNext)
        .Add("MaxPolice", &StarInfo::MaxPolice)
        .Add("MaxCars", &StarInfo::MaxCars)
        .Add("SpawnNpcCoolDownMin", &StarInfo::SpawnNpcCoolDownMin)
        .Add("SpawnNpcCoolDownMax", &StarInfo::SpawnNpcCoolDownMax);
}

void PoliceController::Describe(engine::Fields<PoliceController>& f) {
    using C = PoliceController;
    f.Add("HelicopterPrefab", &C::HelicopterPrefab)
        .Add("PoliceTimeOut", &C::PoliceTimeOut)
        .Add("IsDisabled", &C::IsDisabled)
        .Add("_policeStationPlayerResPoint", &C::_policeStationPlayerResPoint)
        .Add("_player", &C::_player)
        .Add("_stars", &C::_stars)
        .Add("ArrestFill", &C::ArrestFill)
        .Action("DropStars", &C::DropStars)
        .Action("DestroyPoliceCars", &C::DestroyPoliceCars)
        .Action("MovePlayerToStation", &C::MovePlayerToStation);
}

// Null means no alarm, as _star is then -1. Callers test the pointer instead of indexing _stars
// themselves.
const PoliceController::StarInfo* PoliceController::Star() const {
    if (_star < 0 || _star >= static_cast<int>(_stars.size())) return nullptr;
    return &_stars[static_cast<size_t>(_star)];
}

// Gives the level's own Number from the data, not its index in _stars; the two may differ.
int PoliceController::Stars() const {
    const StarInfo* s = Star();
    return s ? s->Number : -1;
}

// While the player sits in a vehicle the police deal with the vehicle: distances are measured to
// it and it becomes the target of chases and attacks. The result therefore changes when he gets in
// or out and must be asked for anew instead of being kept.
LevelEntity* PoliceController::Player() const {
    LevelItemPlayer* p = _player.Get();
    if (!p) return nullptr;
    if (LevelItem* car = p->Vehicle.Get()) return car;
    return p;
}

// Gives the person himself, also while he sits in a vehicle.
LevelItemPlayer* PoliceController::PlayerOnFoot() const { return _player.Get(); }

// The list is pruned only by UpdateState during an alarm, so entries that are gone can still be in
// it and are skipped here.
int PoliceController::PoliceCount() const {
    return static_cast<int>(std::count_if(_police.begin(), _police.end(), [](const auto& r) { return !Gone(r); }));
}

int PoliceController::PoliceCarCount() const {
    return static_cast<int>(
        std::count_if(_policeCar.begin(), _policeCar.end(), [](const auto& r) { return !Gone(r); }));
}

int PoliceController::HelicopterCount() const {
    return static_cast<int>(
        std::count_if(_helicopter.begin(), _helicopter.end(), [](const auto& r) { return r.Get() != nullptr; }));
}

void PoliceController::OnStart() {
    LevelController::OnStart();
    _master = engine::Ref<LevelMasterWrapper>(GetMaster<LevelMasterWrapper>());
    _star = -1;
    // When disabled, neither the death event nor the tick is set up, so clearing IsDisabled later
    // does not start the police by itself.
    if (IsDisabled) return;
    if (_subscriber)
        _subscriber->Subscribe<LevelCharacterDeadEvent>(
            Vexmor::EventHandler<LevelCharacterDeadEvent>(this, &PoliceController::OnLevelPlayerFire));
    StartRoutine(Tick());
}

engine::Routine PoliceController::Tick() {
    for (;;) {
        co_await engine::WaitSeconds(TickSeconds);
        // An exception that left the loop would end the routine and with it all police updates;
        // caught here, it costs one pass and the next tick goes on.
        try {
            UpdateState();
        } catch (const std::exception& e) {
            engine::Log::Error("Police: {}", e.what());
        }
    }
}

// Handles deaths, whatever the name suggests. Only killings by the player count, and at the top
// level nothing more is added, so a killing there does not renew _lastTimeSee either.
void PoliceController::OnLevelPlayerFire(LevelCharacterDeadEvent& data) {
    if (IsDisabled || IsNoCrime(data.Owner.Get())) return;
    if (_stars.empty()) {
        if (!_warnedNoStars) engine::Log::Error("Police {} has no wanted levels", GetObject().Path());
        _warnedNoStars = true;
        return;
    }
    const int last = static_cast<int>(_stars.size()) - 1;
    // The killer reads as none once it is gone.
    if (_star == last || !engine::As<LevelItemPlayer>(data.From.Get())) return;
    _lastTimeSee = GetWorld().Time().Time();
    // Has to come before _stars is indexed below, since _star is still -1 without an alarm.
    if (!IsAlarm()) StartAlarm();
    ++_crimeProgress;
    // The comparison is strict: with CrimeRateForNext 2 the counter goes 1, 2, 3 and the third
    // killing raises the level, after which counting starts again from 0. With 0 the first killing
    // starts the alarm and moves it on to the second level at once.
    if (_crimeProgress > _stars[static_cast<size_t>(_star)].CrimeRateForNext && _star < last) {
        _crimeProgress = 0;
        ++_star;
    }
}

// _star is set before the helicopter routine starts and before the event fires, because the
// routine ends itself when it finds no alarm and listeners read Star() to see the new level.
void PoliceController::StartAlarm() {
    _lastTimeSee = GetWorld().Time().Time();
    _star = 0;
    StartRoutine(CreateHelicopter());
    LevelItemPlayer* p = _player.Get();
    if (_subscriber) _subscriber->Publish(Vexmor::LevelPoliceStartAlarm(p ? p->Master() : Master()));
    OnStarChangeEvent();
}

void PoliceController::UpdateState() {
    if (IsDisabled) return;
    const float dt = GetWorld().Time().DeltaTime();
    // The two arrest timers run ahead of the alarm test because Arrest has already dropped the
    // alarm by the time they count. The outer test for more than 0 lets each expiry happen once:
    // the pass that brings a timer to 0 or below acts on it, and the next one no longer enters.
    if (_bustedTimer > 0) {
        _bustedTimer -= dt;
        if (_bustedTimer <= 0) {
            if (StationPoint()) {
                _ressurectTimer = StationViewSeconds;
                ActivatePlayerStation();
            } else {
                // Nowhere to take him: he is let go where he stands, once.
                MovePlayerToStation();
            }
        }
    }
    if (_ressurectTimer > 0) {
        _ressurectTimer -= dt;
        if (_ressurectTimer <= 0) MovePlayerToStation();
    }
    if (!IsAlarm()) return;
    LevelEntity* player = Player();
    LevelMasterWrapper* master = _master.Get();
    if (!player || !master) return;
    const engine::Vec3 at = player->Position();

    // The walk over the level's list only frightens those near the player and gathers the
    // officers. Killing, destroying and spawning come afterwards, so they do not happen while the
    // list is being iterated.
    std::vector<LevelItemCharacter*> officers;
    for (const auto& b : master->LevelBehaviourList()) {
        auto* c = engine::As<LevelItemCharacter>(b.Get());
        if (!c) continue;
        CharacterAiBehaviour* behaviour = BehaviourOf(*c);
        if (!c->IsDead && behaviour && glm::distance(c->Position(), at) < FearRadius) behaviour->Fear(player);
        if (IsOfficer(*c)) officers.push_back(c);
    }
    // Both lists are pruned first because the limits below compare their plain sizes with
    // MaxPolice and MaxCars; entries left over would block reinforcements.
    std::erase_if(_police, [](const auto& r) { return Gone(r); });
    std::erase_if(_policeCar, [](const auto& r) { return Gone(r); });
    UpdateCars(*player);
    // Officers standing over the player's body arrest nobody: the bar drains until he is back on his feet.
    const LevelItemPlayer* onFoot = _player.Get();
    const bool arrest = UpdateOfficers(*player, officers) && onFoot && !onFoot->IsDead();
    // Fills while an officer is close enough and drains at the same rate otherwise, held between 0
    // and 1, so that slipping away for a moment lowers the bar instead of emptying it.
    ArrestFill = std::clamp(ArrestFill + (arrest ? ArrestRate : -ArrestRate) * dt, 0.0f, 1.0f);

    StarInfo& star = _stars[static_cast<size_t>(_star)];
    if (static_cast<int>(_police.size()) < star.MaxPolice) {
        if (star.IsSpawnCoolDown(GetWorld().Time().Time())) return;
        SpawnOfficer(star, *player);
    }
    const double unseen = GetWorld().Time().Time() - _lastTimeSee;
    // The warning goes out once per alarm, FadeWarningSeconds before the timeout; DropStars clears
    // the flag for the next one.
    if (!_startsFading && unseen >= PoliceTimeOut - FadeWarningSeconds) {
        _startsFading = true;
        LevelItemPlayer* p = _player.Get();
        if (_subscriber) _subscriber->Publish(Vexmor::LevelPoliceFadeAlarm(p ? p->Master() : Master()));
    }
    if (unseen >= PoliceTimeOut) {
        DropStars();
        DestroyPoliceCars();
    }
    if (ArrestFill >= 1) Arrest();
}

// Sorts each car by its distance to the player. Too far or inactive, it is removed together with a
// seated officer; within CrewOutRadius the officer gets out and the car's AI stops; in between,
// the chase is pointed at the player's present object. The try inside the loop keeps one failing
// car from stopping the others.
void PoliceController::UpdateCars(LevelEntity& player) {
    const engine::Vec3 at = player.Position();
    // By index over a copy: destroying a car and its driver may run handlers that touch the list.
    const std::vector<engine::Ref<LevelItemCar>> cars = _policeCar;
    for (const auto& ref : cars) {
        try {
            LevelItemCar* car = ref.Get();
            if (!car) continue;
            engine::Object& body = car->GetObject();
            const float distance = glm::distance(body.Position(), at);
            auto* driver = engine::As<LevelItemCharacter>(car->Driver());
            // An officer who got out is no longer in the seat, though the car remembers him.
            const bool seated = driver && driver->Vehicle.Get() == car;
            if (distance > FarRadius || !body.ActiveInHierarchy()) {
                // A police car the player has taken stays, however it is placed, or it would
                // vanish from under him.
                if (car->DriverIsPlayer()) continue;
                if (seated) GetWorld().Destroy(driver->GetObject());
                car->DestroyItem();
                std::erase_if(_policeCar, [car](const auto& r) { return r.Get() == car; });
            } else if (distance < CrewOutRadius) {
                if (seated) {
                    driver->GetOutCar(body.Position() + GetObject().Right() * CrewOutSide +
                                      engine::Vec3(0, CrewOutUp, 0));
                    // His AI was switched off when he took the seat, so it has to be switched on
                    // again before he can attack. The state is started here at once instead of
                    // waiting for UpdateOfficers.
                    if (CharacterAi* ai = AiOf(*driver)) {
                        ai->Activate(true);
                        if (CharacterAiBehaviour* b = ai->Behaviour())
                            b->StartState(std::make_shared<CharacterAiDefaultStates::Attack>(ai, &player));
                    }
                }
                car->DisableAi();
            } else if (auto* chase = body.GetComponent<AiCar::AiPathInputFallowTarget>();
                       chase && chase->Target() != &player.GetObject()) {
                // The player's body stays where he got into a car or out of one: the chase goes after what he is
                // now.
                chase->Init(&player.GetObject());
            }
        } catch (const std::exception& e) {
            engine::Log::Warning("Police car: {}", e.what());
        }
    }
}

// Tells the officers this controller spawned from those the map or the helicopter brought. Only
// its own may be killed off for being too far away.
bool PoliceController::IsOwnOfficer(const LevelItemCharacter& c) const {
    return std::any_of(_police.begin(), _police.end(), [&c](const auto& r) { return r.Get() == &c; });
}

// Returns whether some officer is near enough to arrest. On the way it removes its own stragglers,
// takes over the latest sighting of the player and sets idle officers attacking.
bool PoliceController::UpdateOfficers(LevelEntity& player, const std::vector<LevelItemCharacter*>& officers) {
    const engine::Vec3 at = player.Position();
    bool arrest = false;
    int closeRange = 0;
    std::vector<CharacterAiDefaultStates::Attack*> fresh;
    for (LevelItemCharacter* c : officers) {
        try {
            const bool stunned = c->HasStatus(LevelItemCharacter::Status::Stun);
            const float distance = glm::distance(c->Position(), at);
            // Tested before seated officers are skipped, so one who is still in his car can arrest
            // too. The stunned and the dead cannot.
            if (!arrest && !c->IsDead && distance < ArrestRadius && !stunned) arrest = true;
            if (stunned) continue;
            if (distance > FarRadius || !c->GetObject().ActiveInHierarchy()) {
                if (IsOwnOfficer(*c)) {
                    if (!c->IsDead) c->Death();
                    continue;
                }
            }
            // A seated officer rides with his car until the crew is let out.
            if (c->Vehicle.Get()) continue;
            CharacterAi* ai = AiOf(*c);
            CharacterAiBehaviour* b = ai ? ai->Behaviour() : nullptr;
            if (!b) continue;
            if (auto* attack = b->GetCurrentState<CharacterAiDefaultStates::Attack>()) {
                if (engine::As<LevelItemPlayer>(ai->Target()) && attack->LastTimeSee > 0)
                    _lastTimeSee = std::max(_lastTimeSee, attack->LastTimeSee);
            } else if (ai->IsEnabled()) {
                b->StartState(std::make_shared<CharacterAiDefaultStates::Attack>(ai, &player));
                // Read back from the behaviour, so that only a state that has really become the
                // current one is counted or picked below.
                if (auto* started = b->GetCurrentState<CharacterAiDefaultStates::Attack>()) {
                    if (started->IsCloseRange)
                        ++closeRange;
                    else
                        fresh.push_back(started);
                }
            }
        } catch (const std::exception& e) {
            engine::Log::Warning("Police officer: {}", e.what());
        }
    }
    // At most one newly started attacker per pass is sent in close, and only while fewer than half
    // the number of own officers started this pass that way. With five officers 5 / 2 is 2, so 0
    // or 1 leads to a pick; with a single officer 1 / 2 is 0 and nobody is picked.
    if (closeRange < static_cast<int>(_police.size()) / 2 && !fresh.empty()) {
        const int pick = GetWorld().Random().Range(0, static_cast<int>(fresh.size()));
        fresh[static_cast<size_t>(pick)]->SetCloseRange(true);
    }
    return arrest;
}

// Judges by direction alone: a cosine above 0.3 means within about 72 degrees of where the camera
// looks. A place 45 degrees aside gives 0.71 and counts as seen, even behind a wall; one at 90
// degrees gives 0 and does not. Without a main camera nothing is seen.
bool PoliceController::IsSeen(engine::Vec3 place) const {
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!camera) return false;
    const engine::Object& eye = camera->GetObject();
    const engine::Vec3 to = place - eye.Position();
    const float length = glm::length(to);
    // A place at the eye itself has no direction, and dividing by its length would spoil the
    // result.
    if (length < 0.00001f) return false;
    return glm::dot(eye.Forward(), to / length) > SeenDot;
}

// True when something solid lies between the two points. Both ends are raised by 1 so that the
// line does not run along the ground. Without a physics system it is false, and SearchPlace then
// finds nothing.
bool PoliceController::IsObstacle(engine::Vec3 from, engine::Vec3 to) const {
    const auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
    const engine::Vec3 lift(0, ObstacleLift, 0);
    return physics &&
           physics->Linecast(from + lift, to + lift, Vexmor::Layers::GetRoughLayersWithoutItems()).has_value();
}

// Looks for a walkable place that is outside the view and has an obstacle between it and the
// player, trying the near rings first in each pass. Use place only when the result is true: after
// a failure it may hold a rejected candidate.
bool PoliceController::SearchPlace(engine::Vec3 around, engine::Vec3& place) const {
    engine::World& world = GetWorld();
    for (int pass = 0; pass < SearchPasses; ++pass)
        for (float r = SearchRadiusMin; r <= SearchRadiusMax; r += SearchRadiusStep)
            if (Vexmor::NavMeshHelper::GetRandomPlaceAround(world, around, r, place, SearchSamples) && !IsSeen(place) &&
                IsObstacle(place, around))
                return true;
    return false;
}

void PoliceController::SpawnOfficer(StarInfo& star, LevelEntity& player) {
    if (star.Characters.empty()) {
        if (!_warnedNoOfficers)
            engine::Log::Error("Police {}: wanted level {} has no officers", GetObject().Path(), star.Number);
        _warnedNoOfficers = true;
        return;
    }
    engine::Vec3 place(0);
    // No cooldown has been set yet, so a search that fails is simply tried again on a later pass.
    if (!SearchPlace(player.Position(), place)) return;
    engine::World& world = GetWorld();
    engine::Random& random = world.Random();
    // Set before the officer is made: a kind that cannot be made then uses up the cooldown too,
    // instead of being tried and logged on every pass.
    star.SetSpawnCoolDown(world.Time().Time(), random.Range(star.SpawnNpcCoolDownMin, star.SpawnNpcCoolDownMax));
    LevelMasterWrapper* master = _master.Get();
    engine::Object* field = master ? master->LevelField() : nullptr;
    // The size is passed as the upper bound, which relies on Range leaving it out; the test for an
    // empty list above keeps the range from being empty.
    const std::string& kind =
        star.Characters[static_cast<size_t>(random.Range(0, static_cast<int>(star.Characters.size())))];
    engine::Object* made = world.Instantiate(kind, place, engine::Quat(1, 0, 0, 0), field);
    auto* officer = made ? made->GetComponent<LevelItemCharacter>() : nullptr;
    if (!officer) {
        engine::Log::Error("Police {} cannot make an officer of {}", GetObject().Path(), kind);
        if (made) world.Destroy(*made);
        return;
    }
    if (!star.Equips.empty()) {
        const std::string& gun =
            star.Equips[static_cast<size_t>(random.Range(0, static_cast<int>(star.Equips.size())))];
        if (engine::Object* weapon = world.Instantiate(gun, place, engine::Quat(1, 0, 0, 0), field)) {
            KeepAwake(weapon->GetComponent<LevelItemEquip>());
            officer->EquipOrDiscard(*weapon);
        }
    }
    KeepAwake(officer);
    made->SetPosition(place);
    _police.emplace_back(*officer);
    // A level without vehicles, or with MaxCars reached, leaves the officer on foot.
    if (!star.Vehicles.empty() && static_cast<int>(_policeCar.size()) < star.MaxCars) {
        const std::string& car =
            star.Vehicles[static_cast<size_t>(random.Range(0, static_cast<int>(star.Vehicles.size())))];
        StartRoutine(SetCharacterToCar(engine::Ref<LevelItemCharacter>(*officer), car, place));
    }
}

// The officer comes as a Ref and the kind as its own string because the routine outlives the call:
// the officer may be gone after a wait, and a reference to the caller's string could dangle.
engine::Routine PoliceController::SetCharacterToCar(engine::Ref<LevelItemCharacter> officer, std::string kind,
                                                    engine::Vec3 place) {
    if (LevelItemCharacter* c = officer.Get())
        if (CharacterMovement* m = c->Movement()) m->Teleport(place);
    LevelMasterWrapper* master = _master.Get();
    engine::Object* made = GetWorld().Instantiate(kind, place + engine::Vec3(0, CarLift, 0), engine::Quat(1, 0, 0, 0),
                                                  master ? master->Field() : nullptr);
    auto* made_car = made ? made->GetComponent<LevelItemCar>() : nullptr;
    if (!made_car) {
        engine::Log::Error("Police {} cannot make a car of {}", GetObject().Path(), kind);
        if (made) GetWorld().Destroy(*made);
        co_return;
    }
    KeepAwake(made_car);
    engine::Ref<LevelItemCar> car(*made_car);
    auto& siren = made->AddComponent<engine::AudioSource>();
    if (auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld()))
        audio->PlayOneShotExternalSource(siren, SirenSound, -1, 1);
    for (int i = 0; i < CarSettleFrames; ++i) co_await engine::WaitFrame();
    // Everything is looked up again after the wait, as the car, the officer or the player may have
    // gone in the meantime.
    LevelItemCar* c = car.Get();
    LevelItemCharacter* driver = officer.Get();
    LevelEntity* player = Player();
    if (!c || c->IsDestroyed() || !driver || driver->IsDead || !player) co_return;
    auto& chase = c->GetObject().AddComponent<AiCar::AiPathInputFallowTarget>();
    // The chase gets its target before the car's AI is switched on with it.
    chase.Init(&player->GetObject());
    c->EnableAi(&chase, 1);
    c->InjectDriver(driver);
    // In the seat the officer rides along hidden, his own AI off so that nothing walks him away from the car.
    driver->GetInCar(c);
    if (CharacterAi* ai = AiOf(*driver)) {
        ai->Activate(false);
    }
    // The car joins the list only when its crew is complete, so UpdateCars never handles one that
    // is still being set up.
    _policeCar.push_back(car);
}

// The order matters to listeners: DropStars reports the lost stars first and OnBustedEvent
// follows, so the busted view has the last word. Control is taken away and the player made
// immortal until RestorePlayer undoes both; _bustedTimer, counted down by UpdateState, leads
// there.
void PoliceController::Arrest() {
    DropStars();
    DestroyPoliceCars();
    // The next alarm starts with an empty bar.
    ArrestFill = 0;
    if (LevelItemPlayer* p = _player.Get()) {
        p->SetUnControl(true);
        if (FPC::HealthManager* h = p->healthManager.Get()) h->SetImmortal(true);
    }
    OnBustedEvent();
    _bustedTimer = BustedSeconds;
}

// Switches the view from the player's camera to the station object. MovePlayerToStation reverses
// both, so the two belong together.
void PoliceController::ActivatePlayerStation() {
    OnShowPoliceStationEvent();
    engine::Object* point = StationPoint();
    if (!point) return;
    point->SetActive(true);
    if (LevelItemPlayer* p = _player.Get())
        if (engine::Camera* camera = p->Camera()) camera->GetObject().SetActive(false);
}

void PoliceController::RestorePlayer() {
    LevelItemPlayer* p = _player.Get();
    if (!p) return;
    p->SetUnControl(false);
    if (FPC::HealthManager* h = p->healthManager.Get()) h->SetImmortal(false);
}

// Ends an arrest with or without a station; either way the player gets control back and loses his
// immortality. The point's position is handed to the routine by value, so the point can be
// deactivated at once.
void PoliceController::MovePlayerToStation() {
    OnMovedToPoliceStationEvent();
    engine::Object* point = StationPoint();
    if (!point) {
        RestorePlayer();
        return;
    }
    StartRoutine(PlacePlayer(point->Position()));
    point->SetActive(false);
    RestorePlayer();
    if (LevelItemPlayer* p = _player.Get())
        if (engine::Camera* camera = p->Camera()) camera->GetObject().SetActive(true);
}

// The player is moved two frames later, after control and camera have been given back, and is
// looked up again then.
engine::Routine PoliceController::PlacePlayer(engine::Vec3 place) {
    for (int i = 0; i < PlaceFrames; ++i) co_await engine::WaitFrame();
    if (LevelItemPlayer* p = _player.Get()) p->SetPosition(place);
}

void PoliceController::DropStars() {
    // Makes a second call harmless: without an alarm no state changes and no event is fired.
    if (!IsAlarm()) return;
    _crimeProgress = 0;
    _star = -1;
    _startsFading = false;
    LevelEntity* player = Player();
    // The alarm sets every officer of the level on the player, not only those it made: the helicopter's drops are
    // called off too, or they go on beating him once he is let go.
    std::vector<LevelItemCharacter*> officers;
    if (LevelMasterWrapper* master = _master.Get())
        for (const auto& b : master->LevelBehaviourList())
            if (auto* c = engine::As<LevelItemCharacter>(b.Get()); c && IsOfficer(*c)) officers.push_back(c);
    for (LevelItemCharacter* c : officers) {
        CharacterAi* ai = AiOf(*c);
        // Officers fighting somebody else are left to it; only those whose target is what Player()
        // gives now are called off.
        if (!ai || !player || ai->Target() != player) continue;
        ai->SetTarget(nullptr, false);
        if (CharacterAiBehaviour* b = ai->Behaviour())
            b->StartState(std::make_shared<CharacterAiDefaultStates::SearchingItemsAndWalking>(ai));
    }
    // Fired last, with _star already -1, so listeners find Star() null and can hide the wanted
    // level.
    OnStarChangeEvent();
}

void PoliceController::DestroyPoliceCars() {
    // The list is copied and emptied before the first car goes, so anything that runs during
    // destruction finds no half-removed entries. A car the player drives is spared but no longer
    // belongs to the police.
    const std::vector<engine::Ref<LevelItemCar>> cars = _policeCar;
    _policeCar.clear();
    for (const auto& ref : cars)
        if (LevelItemCar* car = ref.Get(); car && !car->DriverIsPlayer()) car->DestroyItem();
}

// Runs for as long as the alarm does. A new wave needs two things: the pause after the last one
// must be over and no helicopter may be left.
engine::Routine PoliceController::CreateHelicopter() {
    engine::World& world = GetWorld();
    for (;;) {
        // Also reached through the continue below; without a wait here the loop would spin forever
        // while a helicopter is still flying.
        co_await engine::WaitFrame();
        if (!IsAlarm()) co_return;
        if (std::any_of(_helicopter.begin(), _helicopter.end(), [](const auto& h) { return h.Get() != nullptr; }))
            continue;
        LevelMasterWrapper* master = _master.Get();
        for (int i = 0; i < HelicoptersPerWave; ++i) {
            // The start is near the world's origin, not near the player: 100 up, shifted by at
            // most 5 in any direction. Init takes the player from there.
            const engine::Vec3 at =
                engine::Vec3(0, HelicopterHeight, 0) + world.Random().InsideUnitSphere() * HelicopterSpread;
            engine::Object* made = HelicopterPrefab.empty()
                                       ? nullptr
                                       : world.Instantiate(HelicopterPrefab, at, engine::Quat(1, 0, 0, 0),
                                                           master ? master->LevelField() : nullptr);
            if (auto* h = made ? made->GetComponent<LevelPoliceHelicopter>() : nullptr) {
                h->Init(_player.Get());
                _helicopter.emplace_back(*h);
            }
            co_await engine::WaitSeconds(static_cast<float>(world.Random().Range(1, 3)));
        }
        co_await engine::WaitSeconds(HelicopterWaveSeconds);
    }
}
