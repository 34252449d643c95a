// The car's seat: who drives (the player, an AI character or nobody), seating and ejecting, the player taking the
// car by the interact button, AI driving on and off, and the driver's input with the drift-mode counters.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/managers/GameManager.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/CharacterAiBehaviour.h"
#include "game/ai/behaviours/BehaviourReactions.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/input/LevelInputPlayerController.h"
#include "game/firstperson/items/ItemData.h"
#include "game/level/items/LevelItemAccelerator.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/meta/ads/AdsController.h"
#include "game/tools/LevelUiController.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/LevelInputCarController.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/ai/IAiInput.h"
#include "game/vehicles/audio/AudioSystem.h"
#include "game/vehicles/hud/LevelUIThruster.h"

namespace {
// Someone driving this fast keeps the car.
constexpr float MaxInteractSpeedKmh = 10;
// An ejected AI driver flies off with the car's velocity times this.
constexpr float EjectPush = 300;
// A driver pulled out lands beside the car: this far to its right and up.
constexpr float PullOutRight = 3;
constexpr float PullOutUp = 2;
// What a watched ad for a ticket-paid car adds.
constexpr int AdReward = 3;
}  // namespace

FPC::InteractableSettings* LevelItemCar::Settings() const { return GetComponent<FPC::InteractableSettings>(); }

// The old driver goes first, then the gate is asked, and the references are set before
// OnDriverChanged goes out, so a listener that reads Driver() finds the new one. A null driver or
// a refusing gate leaves the seat empty, yet OnDriverSat still fires, so its listeners have to
// check HasDriver() themselves.
void LevelItemCar::InjectDriver(LevelEntity* driver) {
    // This comes before the gate is asked, so a newcomer who is then refused still costs the
    // present driver the seat.
    if (HasDriver()) BringOutDriver();
    if (driver && (!InjectDriverChecker || InjectDriverChecker->Check())) {
        auto* player = dynamic_cast<LevelItemPlayer*>(driver);
        // Kept as a flag because BringOutDriver needs the kind of driver even when the driver
        // object is destroyed by then and no cast can tell.
        _driverIsPlayer = player != nullptr;
        if (player) {
            player->GetInCar(this);
            ReportFirstTime(
                ProfileControllerWrapper::KeyOf(ProfileControllerWrapper::Key::AnalyticsFtueFirstCarEventSent),
                "FirstCar");
            if (auto* analytics = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()))
                analytics->StartDriveCar();
        }
        // The synthesizer the driver hears follows the seat's events; the engine source plays with it.
        if (auto* audio = GetComponent<Dravik::AudioSystem>()) audio->PlayEngineSound();
        _occupied = true;
        _driver = _lastDriver = engine::Ref<LevelEntity>(driver);
        if (auto* control = ExternalControl()) control->OnDriverChanged.Invoke(driver);
        if (GetObject().ActiveInHierarchy()) RequestDetectColliderReload();
    }
    ShowDetectCollider();
    OnDriverSat.Invoke();
}

// Works for a driver that no longer exists: the casts give null, so push and facing are skipped,
// while input, references, sound and events are still reset. An AI driver leaves with the car's
// velocity times 300, so at 10 units a second along z the push is 3000 along z.
void LevelItemCar::BringOutDriver() {
    _occupied = false;
    CarExternalControl* control = ExternalControl();
    // Zero steering and throttle with the handbrake on, or the last input given would stay in
    // force in an empty car.
    if (control) control->SetInput(0, 0, true);
    LevelEntity* driver = _driver.Get();
    if (_driverIsPlayer) {
        if (auto* player = dynamic_cast<LevelItemPlayer*>(driver)) player->GetOutCar();
        if (auto* analytics = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()))
            analytics->StopDriveCar();
    } else if (auto* item = dynamic_cast<LevelItem*>(driver)) {
        // The player leaves through the driving input, which puts it out with the car's momentum itself.
        item->Push(_oldVelocity * EjectPush);
        if (auto* character = dynamic_cast<LevelItemCharacter*>(item))
            if (CharacterRagDoll* ragdoll = character->RagDoll()) ragdoll->Drop(false);
    }
    if (driver) driver->GetObject().SetForward(GetObject().Forward());
    _driverIsPlayer = false;
    // Cleared before the events and before ShowDetectCollider, which all rely on HasDriver() being
    // false by now. _lastDriver is left as it is.
    _driver = {};
    if (control) control->OnDriverChanged.Invoke(nullptr);
    if (GetObject().ActiveInHierarchy()) RequestDetectColliderReload();
    if (auto* audio = GetComponent<Dravik::AudioSystem>()) audio->StopEngineSound();
    ShowDetectCollider();
    OnDriverLeft.Invoke();
}

// Switches the trigger's object, whereas ReloadDetectCollider switches the collider on it; the
// trigger catches people only while both are on.
void LevelItemCar::ShowDetectCollider() {
    if (engine::Collider* detect = _detectCollider.Get()) detect->GetObject().SetActive(!HasDriver());
}

// While a reload is pending, further requests are dropped, so ejecting one driver and seating the
// next in the same frame costs a single reload.
void LevelItemCar::RequestDetectColliderReload() {
    if (!_reloadDetectCollider) _reloadDetectCollider = StartRoutine(ReloadDetectCollider());
}

engine::Routine LevelItemCar::ReloadDetectCollider() {
    engine::Collider* detect = _detectCollider.Get();
    if (!detect) co_return;
    detect->SetEnabled(false);
    co_await engine::WaitFrame();
    // Looked up again after the wait, since the collider can be destroyed during that frame and
    // the earlier pointer would then dangle.
    if (engine::Collider* again = _detectCollider.Get()) again->SetEnabled(true);
}

// The flag and the price are in place before the event, so listeners already see an AI car. A
// second call is ignored together with its input: changing the input takes a DisableAi first.
void LevelItemCar::EnableAi(AiCar::IAiInput* aiInput, float fastMode01) {
    if (AiIsEnable) return;
    AiIsEnable = true;
    if (auto* settings = Settings()) settings->TicketCost = CatalogueTicketCost();
    OnAiEnableChanged.Invoke(true, aiInput, fastMode01);
}

void LevelItemCar::DisableAi() {
    if (!AiIsEnable) return;
    AiIsEnable = false;
    if (auto* settings = Settings()) settings->TicketCost = 0;
    OnAiEnableChanged.Invoke(false, nullptr, 0);
    // Destroyed only after the event, so a listener that still holds the input can let go of it
    // first.
    if (auto* input = GetComponent<AiCar::IAiInput>()) GetWorld().Destroy(input->GetInputComponent());
}

bool LevelItemCar::IsCanInteract() {
    // A wreck is no car to take.
    if (Detonated) return false;
    const CarExternalControl* control = ExternalControl();
    // The limit counts only with someone at the wheel: an empty car can be taken however fast it
    // rolls. With a driver, 9.9 km/h passes and 10 does not; without a control there is no speed
    // to test and the car can be taken.
    return !HasDriver() || !control || control->Speed() < MaxInteractSpeedKmh;
}

// Missing catalogue data gives 0, which Interact treats as a car that costs no tickets.
int LevelItemCar::CatalogueTicketCost() const {
    const Data::LevelItem* data = Data();
    return data ? data->TicketCost() : 0;
}

// For a ticket car this runs twice: the first call goes to TicketsInteract, and once the price is
// paid PayAndInteract calls back in with _canTicketsInteract set. The second pass puts the driver
// out, ends the AI driving and hands car and player to the driving input.
void LevelItemCar::Interact(LevelItemPlayer* player) {
    LevelEntity* driver = _driver.Get();
    engine::Object* owner = driver ? &driver->GetObject() : nullptr;
    // All four conditions must hold, so an AI car whose driver is gone, or one priced 0, is taken
    // without paying.
    if (owner && AiIsEnable && CatalogueTicketCost() > 0 && !_canTicketsInteract) {
        TicketsInteract(player);
        return;
    }
    // One payment opens the gate once. Left set, it would let the next ticket car interaction
    // through unpaid.
    _canTicketsInteract = false;
    if (auto* character = owner ? owner->GetComponent<LevelItemCharacter>() : nullptr) {
        // With the car at the origin and its right side along x, the driver comes out at (3, 2,
        // 0).
        const engine::Vec3 out =
            GetObject().Position() + GetObject().Right() * PullOutRight + engine::Vec3(0, PullOutUp, 0);
        character->GetOutCar(out);
        StartRoutine(AttackAfterPullOut(engine::Ref<LevelEntity>(character), engine::Ref<LevelEntity>(player)));
    }
    // Comes before the driving input is activated, so the AI's input is given up before the
    // player's takes over.
    DisableAi();
    Vexmor::LevelMaster* master = Master();
    if (!master) return;
    if (auto* ui = master->GetController<LevelUiController>()) ui->CarMode();
    if (auto* onFoot = master->GetController<FPC::LevelInputPlayerController>()) onFoot->Activate(false);
    if (auto* driving = master->GetController<LevelInputCarController>()) driving->Activate(true, this, player);
    auto* hud = master->GetController<LevelUiController>();
    if (LevelUIThruster* panel = hud ? hud->GetLevelUIThruster() : nullptr) {
        std::vector<engine::Ref<LevelItemAccelerator>> thrusters;
        for (const engine::Ref<LevelItem>& item : AttachedItems())
            if (auto* t = dynamic_cast<LevelItemAccelerator*>(item.Get())) thrusters.emplace_back(*t);
        if (thrusters.empty())
            panel->TryHide();
        else
            panel->Init(std::move(thrusters));
    }
}

// The character gets two frames out of the car before its AI is told to attack. Both sides are
// held as references and looked up after the waits: a character gone by then ends the routine, and
// a vanished target is passed on as null.
engine::Routine LevelItemCar::AttackAfterPullOut(engine::Ref<LevelEntity> character, engine::Ref<LevelEntity> target) {
    co_await engine::WaitFrame();
    co_await engine::WaitFrame();
    auto* pulled = dynamic_cast<LevelItemCharacter*>(character.Get());
    if (!pulled) co_return;
    if (auto* ai = pulled->GetObject().GetComponentInChildren<CharacterAi>(true))
        if (CharacterAiBehaviour* behaviour = ai->Behaviour())
            BehaviourReactions::StartAttack(*behaviour, target.Get());
    engine::Log::Info("Set AGRESSIVe{}", GetObject().Name());
}

// Pays at once if the balance allows, otherwise offers an ad and tries again. At a price of 5, a
// balance of 2 grows to 5 and buys the car, while a balance of 1 grows to 4, which stays with the
// player but takes no car.
void LevelItemCar::TicketsInteract(LevelItemPlayer* player) {
    const int cost = CatalogueTicketCost();
    if (PayAndInteract(player, cost)) return;
    auto* ads = Vexmor::GameManager::FindController<AdsController>(GetWorld());
    if (!ads) return;
    // The ad ends long after this call has returned, so the callback keeps references and checks
    // that car and player still exist.
    engine::Ref<LevelItemCar> self(this);
    engine::Ref<LevelItemPlayer> who(player);
    engine::World* world = &GetWorld();
    ads->ShowReward(
        [self, who, cost, world](bool earned) {
            if (!earned) return;
            // The watched ad pays its tickets even when the car went meanwhile; only a car still there and whole is
            // taken. The traffic drove on while the ad ran, so how fast it goes now does not matter: he paid for it.
            if (auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(*world))
                profile->AddAdsCurrency(AdReward);
            LevelItemCar* car = self.Get();
            if (car && who && !car->Detonated) car->PayAndInteract(who.Get(), cost);
        },
        AdsController::AdEventData::Rewarded("AiCars", "Interact", "Cars", GetWorld().ActiveScene().Name()));
}

// A balance equal to the cost is enough: 3 against 3 leaves 0. Without a profile nothing can be
// paid and the answer is false.
bool LevelItemCar::PayAndInteract(LevelItemPlayer* player, int cost) {
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    if (!profile || profile->GetAdsCurrency() < cost) return false;
    profile->RemoveAdsCurrency(cost);
    // Has to be set before Interact, which would otherwise turn back to TicketsInteract and charge
    // again.
    _canTicketsInteract = true;
    Interact(player);
    return true;
}

void LevelItemCar::SetInput(float horizontal, float vertical, bool brake) {
    // Analytics hear only of changes: a brake held for 100 steps gives one start, and its release
    // one stop.
    if (brake != _driftModeIsActive) {
        if (auto* analytics = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()))
            brake ? analytics->StartDriftMode() : analytics->StopDriftMode();
        _driftModeIsActive = brake;
    }
    if (brake && _driverIsPlayer)
        ReportFirstTime(
            ProfileControllerWrapper::KeyOf(ProfileControllerWrapper::Key::AnalyticsFtueFirstDriftModeEventSent),
            "FirstDrift");
    // The impulse replaces the driver's throttle instead of adding to it: a vertical of -0.5 goes
    // through as 1. It lasts for one call, since the flag is cleared below.
    if (auto* control = ExternalControl())
        control->SetInput(horizontal, _addAcceleratorImpulse ? 1.0f : vertical, brake);
    _addAcceleratorImpulse = false;
}

void LevelItemCar::SetFlyRotation(float x, float y, float z) {
    if (auto* control = ExternalControl()) control->SetFlyRotation(x, y, z);
}

// In an empty car no driver input would come to use up the flag, so one is made here, straight
// ahead with the brake off. With a driver the flag waits for the next SetInput.
void LevelItemCar::AddAcceleratorImpulse() {
    _addAcceleratorImpulse = true;
    if (!HasDriver()) SetInput(0, 1, false);
}

void LevelItemCar::ReportFirstTime(const std::string& flagKey, const char* stepName) {
    if (auto* analytics = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()))
        analytics->ReportFtue(flagKey, stepName, "ItemId", DataId());
}
