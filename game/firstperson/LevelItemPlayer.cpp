/*
 * Gathers the movement parts on the player's object once at awake, then each frame adds up the
 * velocities they claimed slots for and moves the capsule by the sum. Awake also ties the health
 * part's death and restore callbacks to the control flags, and start hands the finished player to
 * the level master. Placement goes through the level's input controller when there is one and
 * falls back to the object itself. Pushes run as routines beside the summed velocity, with capsule
 * moves of their own. Saving writes the transform and an id, and loading puts them back through
 * the same placement calls.
 */
#include "game/firstperson/LevelItemPlayer.h"

#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/events/Messages.h"
#include "framework/managers/GameManager.h"
#include "framework/time/TimeController.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/firstperson/health/HealthManager.h"
#include "game/firstperson/input/InputManager.h"
#include "game/firstperson/input/LevelInputPlayerController.h"
#include "game/firstperson/interaction/LevelPlayerVision.h"
#include "game/firstperson/movement/Collisions.h"
#include "game/firstperson/movement/Locomotion.h"
#include "game/level/data/GameData.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/level/saving/UniqueID.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/meta/analytics/AnalyticsPlayerActivity.h"

namespace {

// Looked up afresh on each call. The result is null when the world has no such level master or the
// master has no such controller, so callers need a fallback.
FPC::LevelInputPlayerController* PlayController(engine::World& world) {
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(world);
    return master ? master->GetController<FPC::LevelInputPlayerController>() : nullptr;
}

// fmod keeps the sign of its input, so a negative remainder is lifted by a full turn: 725 gives 5,
// while -30 stays -30 in fmod and becomes 330.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

}  // namespace

void LevelItemPlayer::Describe(engine::Fields<LevelItemPlayer>& f) {
    f.Add("_deathYPosition", &LevelItemPlayer::_deathYPosition).Add("_camera", &LevelItemPlayer::_camera);
}

// Without a health part the player counts as alive although Health() then returns 0, so a zero
// from Health() alone does not prove death.
bool LevelItemPlayer::IsDead() const { return healthManager && healthManager->IsDead(); }

int LevelItemPlayer::Health() const { return healthManager ? healthManager->Health() : 0; }

// Returns the index before counting up: the first caller gets 0, the second 1. There is no call to
// hand a slot back, so a mechanic should claim once and keep its index.
int LevelItemPlayer::ClaimVelocitySlot() {
    // Six mechanics exist; the table's bound is never reached, but a stray claim must not write past it.
    if (velocityVectorsCount >= VelocitySlots) return VelocitySlots - 1;
    return velocityVectorsCount++;
}

// The component refs stay empty when the object lacks that part, which is why later code tests
// them before use.
void LevelItemPlayer::OnAwake() {
    LevelItem::OnAwake();
    if (auto* master = Master()) {
        if (auto* c = master->GetController<FPC::LevelInputPlayerController>()) inputManager = c->GetInputManager();
    }
    engine::Object& o = GetObject();
    playerState = o.GetComponent<FPC::PlayerState>();
    collisions = o.GetComponent<FPC::Collisions>();
    defaultMovement = o.GetComponent<FPC::DefaultMovement>();
    jumping = o.GetComponent<FPC::Jumping>();
    gravity = o.GetComponent<FPC::Gravity>();
    healthManager = o.GetComponent<FPC::HealthManager>();
    playerRespawn = o.GetComponent<FPC::PlayerRespawn>();
    characterController = o.GetComponent<engine::CharacterController>();
    // Remembers the capsule's height as it was at awake; without a controller the default of 2
    // stands.
    if (characterController) CCInitialHeight = characterController->Height();
    // Seeds the speed measure, so the first Update does not see a jump from the world origin to
    // the spawn place.
    _lastPlayerPos = o.Position();
    o.AddComponent<FPC::LevelPlayerVision>().Init(this);
    if (healthManager) {
        // The callbacks hold a Ref and not a bare this, and do nothing if the player is gone by
        // the time health reports.
        engine::Ref<LevelItemPlayer> self(this);
        healthManager->OnDeath.emplace_back([self] {
            if (auto* s = self.Get()) s->OnDead();
        });
        healthManager->OnRestore.emplace_back([self] {
            if (auto* s = self.Get()) s->OnAlive();
        });
    }
}

void LevelItemPlayer::OnStart() {
    LevelItem::OnStart();
    // Announced at start and not at awake, so the component refs are already filled in when the
    // master receives the player.
    if (auto* master = GetMaster<LevelMasterWrapper>()) master->SetPlayer(this);
}

void LevelItemPlayer::Update() {
    engine::World& world = GetWorld();
    const engine::Clock& clock = world.Time();
    engine::Object& o = GetObject();
    // The fall must last: three seconds of game time below the limit bring a respawn, and one
    // frame at or above it starts the count again. Time spent paused adds nothing.
    if (o.Position().y < _deathYPosition) {
        _deathPositionStayTime += clock.DeltaTime();
        if (_deathPositionStayTime >= 3 && playerRespawn) playerRespawn->RespawnPlayer(true, false);
    } else {
        _deathPositionStayTime = 0;
    }
    // The sum is rebuilt from zero each frame over the claimed slots only. With slots holding
    // (1,0,0) and (0,-2,0) the result is (1,-2,0), so a mechanic that stops has to zero its own
    // slot.
    velocity = engine::Vec3{0};
    for (int i = 0; i < velocityVectorsCount; ++i) velocity += velocities[static_cast<size_t>(i)];
    // Unscaled time runs on during a pause, so a time scale of zero is turned into a zero step by
    // hand. At scale 0.2, a real frame of 0.016 s still moves the player by 0.016 s of velocity.
    if (characterController && characterController->Enabled()) {
        // The player's own stride runs on real time: slow motion slows the world, not the player.
        const float d = clock.TimeScale() == 0 ? 0.0f : clock.UnscaledDeltaTime();
        characterController->Move(velocity * d);
    }
    // A paused frame has no game time to divide by: the last measure stands.
    if (clock.DeltaTime() > 0) playerVelocity = (o.Position() - _lastPlayerPos) / clock.DeltaTime();
    // Must come after the measure above, which needs the place of the frame before.
    _lastPlayerPos = o.Position();
    // Compares the squared length, so input shorter than 0.00001 counts as standing still.
    if (inputManager && glm::dot(inputManager->moveInput, inputManager->moveInput) >= 1e-10f) {
        if (auto* m = Vexmor::GameManager::Of(GetWorld()))
            if (auto* collector = m->GetController<AnalyticsCollector>())
                if (AnalyticsPlayerActivity* activity = collector->PlayerActivity()) activity->IncreaseWalkingTime();
        ReportFirstMovement();
    }
}

// Runs on each frame with movement input and keeps no memory of its own; the profile key goes
// along with the report. Play time is given as 0 when there is no level master.
void LevelItemPlayer::ReportFirstMovement() {
    auto* collector = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld());
    if (!collector) return;
    auto* master = GetMaster<LevelMasterWrapper>();
    collector->ReportFtueAt(
        master ? master->LevelPlayTime() : 0,
        ProfileControllerWrapper::KeyOf(ProfileControllerWrapper::Key::AnalyticsFtueFirstPlayerMovementEventSent),
        "FirstPlayerMovement");
}

void LevelItemPlayer::SetPosition(engine::Vec3 position) {
    if (auto* c = PlayController(GetWorld())) {
        c->SetPosition(position);
    } else {
        Teleport(position, GetObject().Rotation());
    }
}

void LevelItemPlayer::RotateTo(engine::Vec3 euler) {
    if (auto* c = PlayController(GetWorld())) {
        c->RotateTo(euler);
    } else {
        GetObject().SetEulerAngles(euler);
    }
}

// Moving the last known place along keeps the jump out of playerVelocity; otherwise a teleport of
// 100 units in a 0.02 s frame would read as a speed of 5000.
void LevelItemPlayer::Teleport(engine::Vec3 position, engine::Quat rotation) {
    GetObject().SetPositionAndRotation(position, rotation);
    _lastPlayerPos = position;
}

// Lasts half a second at a strength that grows with the vector's length, so distance grows with
// its square: a length of 100 gives factor 0.3 and about 100 * 0.3 * 0.5 = 15 units, if nothing
// blocks the capsule.
void LevelItemPlayer::Push(engine::Vec3 dir) { Push(dir, 0.5f, glm::length(dir) * 0.003f); }

void LevelItemPlayer::Push(engine::Vec3 direction, float time, float force) {
    StartRoutine(PushVelocity(direction, time, force));
}

// A positive force is a constant factor for the whole time. With zero or less the push fades
// linearly instead: with 0.5 s in all and 0.25 s left the factor is 0.5. The routine counts game
// time, so a pause holds the push and it resumes afterwards.
engine::Routine LevelItemPlayer::PushVelocity(engine::Vec3 v, float time, float force) {
    const float fullTime = time;
    while (time > 0) {
        const float dt = GetWorld().Time().DeltaTime();
        const float k = force > 0 ? force : (fullTime > 0 ? glm::clamp(time / fullTime, 0.0f, 1.0f) : 0.0f);
        if (characterController) characterController->Move(v * k * dt);
        time -= dt;
        co_await engine::WaitFrame();
    }
}

// The stored value is a moment on the game clock, not a duration. Slow motion protects by itself,
// whatever that moment is.
bool LevelItemPlayer::IsFallDamageImmunity() const {
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    return _fallDamageImmunity > GetWorld().Time().Time() || (master && master->IsSlowMo);
}

// Takes effect only during slow motion, where it carries the protection on past its end; at any
// other time the call changes nothing. Called at game time 40 with 3, it protects until 43.
void LevelItemPlayer::SetFallDamageImmunity(int seconds) {
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    if (master && master->IsSlowMo) _fallDamageImmunity = GetWorld().Time().Time() + seconds;
}

void LevelItemPlayer::Damage(HitInformation& hitInfo) {
    if (healthManager) healthManager->Damage(hitInfo.Damage);
    // Raised after the health part has been given the hit, and also when there is no health part.
    OnTakeDamageEvent.Invoke(hitInfo);
}

// A dead player is no target, and one in a car is represented by the car. The death test comes
// first, so it wins over the vehicle.
LevelEntity* LevelItemPlayer::GetAttackEntity() {
    if (IsDead()) return nullptr;
    if (LevelItem* car = Vehicle.Get()) return car;
    return this;
}

void LevelItemPlayer::OnDead() {
    IsUnControlled = true;
    // Cleared before the message goes out, so its listeners already find the player on foot and
    // out of control.
    Vehicle = nullptr;
    if (auto* master = Master()) master->EventManager().Publish(Vexmor::LevelPlayerDeadEvent(master));
    DetectInteractableObjects = false;
}

void LevelItemPlayer::OnAlive() {
    IsUnControlled = false;
    DetectInteractableObjects = true;
}

// Each break below leaves only the switch, so a drop that cannot be given does not stop the ones
// after it.
void LevelItemPlayer::GetDrop(const std::vector<LevelDropItem>& drops) {
    for (const LevelDropItem& drop : drops) {
        switch (drop.Type) {
            case Data::ItemType::Tickets:
                if (auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld()))
                    p->AddAdsCurrency(drop.Count);
                break;
            case Data::ItemType::LevelItem: {
                const GameData* data = CurrentGameData(GetWorld());
                const Data::LevelItem* record = data ? data->GetItemById(drop.Id) : nullptr;
                auto* master = Master();
                auto* inventory = master ? master->GetController<LevelInventoryController>() : nullptr;
                if (!record || !inventory) break;
                ::LevelItem* made = record->GetItem(GetWorld(), master->LevelField());
                // The record may build something that cannot be equipped; that object is
                // destroyed, or it would stay behind in the level.
                auto* equip = dynamic_cast<LevelItemEquip*>(made);
                if (!equip) {
                    if (made) GetWorld().Destroy(made->GetObject());
                    break;
                }
                // The item was made just above, so no further copy is asked for. When no slot
                // takes it, it is destroyed here because nobody else holds it.
                if (!inventory->SetItemToEmptySlot(equip, false, false)) GetWorld().Destroy(equip->GetObject());
                break;
            }
            case Data::ItemType::Hp:
                if (healthManager) healthManager->AddHealth(drop.Count);
                break;
            case Data::ItemType::Armor:
                // Armor is set as a total, so the present value is added first: 20 held and a drop
                // of 30 give 50.
                if (healthManager) healthManager->SetArmor(drop.Count + healthManager->Armor());
                break;
        }
    }
}

std::shared_ptr<SavedData> LevelItemPlayer::OnSave() {
    engine::Object& o = GetObject();
    auto* unique = o.GetComponent<UniqueID>();
    // An id is made on the first save only; later saves find the component and keep the same id.
    if (!unique) {
        unique = &o.AddComponent<UniqueID>();
        unique->GenerateID();
    }
    auto record = std::make_shared<SavedObjectData>();
    record->UniqueId = unique->ID();
    record->PrefabId = "LevelItemPlayer";
    const engine::Vec3 p = o.Position();
    const engine::Quat r = o.Rotation();
    const engine::Vec3 s = o.LocalScale();
    record->PositionX = p.x, record->PositionY = p.y, record->PositionZ = p.z;
    record->RotationX = r.x, record->RotationY = r.y, record->RotationZ = r.z, record->RotationW = r.w;
    record->ScaleX = s.x, record->ScaleY = s.y, record->ScaleZ = s.z;
    record->SpawnedFromUi = false;
    return record;
}

// A record of another type, or none, leaves the player untouched. The id component is created if
// needed and takes the saved id, so the next save writes the same one.
void LevelItemPlayer::OnLoad(const std::shared_ptr<SavedData>& data) {
    auto* record = dynamic_cast<SavedObjectData*>(data.get());
    if (!record) return;
    engine::Object& o = GetObject();
    o.SetName(record->PrefabId);
    auto* unique = o.GetComponent<UniqueID>();
    if (!unique) unique = &o.AddComponent<UniqueID>();
    unique->SetID(record->UniqueId);
    o.SetLocalScale(engine::Vec3{record->ScaleX, record->ScaleY, record->ScaleZ});
    // The quaternion takes w first, although the record is filled with w last; swapping the order
    // would turn the player wrongly.
    const engine::Quat rotation{record->RotationW, record->RotationX, record->RotationY, record->RotationZ};
    const engine::Vec3 position{record->PositionX, record->PositionY, record->PositionZ};
    // The visible figure is a separate object and has to be placed on its own.
    if (auto* figure = LevelPlayerModel::Current(GetWorld())) {
        figure->GetObject().SetRotation(rotation);
        figure->GetObject().SetPosition(position);
    }
    const engine::Vec3 e = engine::math::EulerAngles(rotation);
    RotateTo(engine::Vec3{Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)});
    SetPosition(position);
}
