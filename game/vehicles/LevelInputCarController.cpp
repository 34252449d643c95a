/*
 * Connects the driver to the car being driven: it seats the driver, feeds touch or key input to
 * the car and puts the player back on foot. Activate sets the car, driver and camera; the touch
 * actions then change the stored input values, and FixedUpdate passes these to the car on each
 * physics step. Leave ends the drive, whether called as an action, by the E key or by the car's
 * detonation. The car reference tells whether a drive is on: without it Update, FixedUpdate and
 * Leave do nothing.
 */
#include "game/vehicles/LevelInputCarController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/input/LevelInputPlayerController.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/tools/LevelUiController.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/CarFlyRotation.h"
#include "game/vehicles/CarFlyRotationJoystick.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/camera/CameraAroundCarRotation.h"
#include "game/vehicles/camera/CarCamera.h"
#include "game/vehicles/hud/LevelUIThruster.h"
#include "game/vehicles/hud/RestoreCarHealthButton.h"

namespace {
// Faster than this (m/s) the player is put out behind the car and thrown along with it.
constexpr float ThrowSpeed = 5;
// Metres above the car's position at any speed; ExitBack, in metres too, applies only above
// ThrowSpeed.
constexpr float ExitUp = 3;
constexpr float ExitBack = 4;
// Largest speed, in m/s, that the player takes over from the car.
constexpr float MaxThrow = 25;
constexpr float ThrowTime = 1;
constexpr float ThrowForce = 1.5f;
// The in-air HUD changes at most this often (s), so it does not flicker.
constexpr float FlyHudSwitch = 0.25f;
}  // namespace

void LevelInputCarController::Describe(engine::Fields<LevelInputCarController>& f) {
    f.Add("IsActivate", &LevelInputCarController::IsActivate)
        .Add("_camera", &LevelInputCarController::_camera)
        .Add("_speedView", &LevelInputCarController::_speedView)
        .Add("_restoreCarHealthButton", &LevelInputCarController::_restoreCarHealthButton)
        .Add("_showCarFlyUIElements", &LevelInputCarController::_showCarFlyUIElements)
        .Add("_hideCarFlyUIElements", &LevelInputCarController::_hideCarFlyUIElements)
        .Add("flyFlyRotationJoystick", &LevelInputCarController::flyFlyRotationJoystick)
        .Add("_aroundCarRotation", &LevelInputCarController::_aroundCarRotation)
        .Add("_turnValue", &LevelInputCarController::_turnValue)
        .Add("_movementValue", &LevelInputCarController::_movementValue)
        .Add("_dolphinValue", &LevelInputCarController::_dolphinValue)
        .Add("_break", &LevelInputCarController::_break)
        .Action("Leave", &LevelInputCarController::Leave)
        .Action("SwitchViewMode", &LevelInputCarController::SwitchViewMode)
        .Action("TurnLeft", &LevelInputCarController::TurnLeft)
        .Action("TurnRight", &LevelInputCarController::TurnRight)
        .Action("StopTurn", &LevelInputCarController::StopTurn)
        .Action("MoveForward", &LevelInputCarController::MoveForward)
        .Action("MoveBack", &LevelInputCarController::MoveBack)
        .Action("StopMove", &LevelInputCarController::StopMove)
        .Action("StartBreak", &LevelInputCarController::StartBreak)
        .Action("StopBreak", &LevelInputCarController::StopBreak)
        .Action("TurnDolphinLeft", &LevelInputCarController::TurnDolphinLeft)
        .Action("TurnDolphinRight", &LevelInputCarController::TurnDolphinRight)
        .Action("StopDolphin", &LevelInputCarController::StopDolphin);
}

// Serves both ways: Leave calls it with no car and no driver, which clears the references and
// turns the camera rig off. The fields are set first because RefreshRestoreCarHealthButton reads
// all three. The listeners added here come off in Leave, so a car must be left before another is
// seated, or the old one could still trigger Leave.
void LevelInputCarController::Activate(bool on, LevelItemCar* car, LevelEntity* driver) {
    _driver = engine::Ref<LevelEntity>(driver);
    IsActivate = on;
    _itemCar = engine::Ref<LevelItemCar>(car);
    if (car) {
        car->InjectDriver(driver);
        car->OnDetonated.Add(*this, &LevelInputCarController::Leave);
    }
    if (dynamic_cast<LevelItemPlayer*>(driver)) {
        if (on && car) engine::Log::Debug("the player drives {}", car->GetObject().Name());
        RefreshRestoreCarHealthButton();
        if (car) car->OnHealthChanged.Add(*this, &LevelInputCarController::RefreshRestoreCarHealthButton);
        if (LevelPlayerModel* figure = LevelPlayerModel::Current(GetWorld())) figure->Activate(false);
    }
    FollowWithCamera(on ? car : nullptr);
}

void LevelInputCarController::OnAwake() {
    if (CarCamera* camera = _camera.Get())
        if (_aroundCarRotation) camera->AroundCarRotation = _aroundCarRotation;
}

void LevelInputCarController::FollowWithCamera(LevelItemCar* car) {
    CarCamera* camera = _camera.Get();
    if (!camera) return;
    // The rig is the camera's topmost parent under the level.
    engine::Object* rig = &camera->GetObject();
    // With no master the climb goes on to the topmost object of the hierarchy.
    const engine::Object* level = Master() ? &Master()->GetObject() : nullptr;
    while (rig->Parent() && rig->Parent() != level) rig = rig->Parent();
    rig->SetActive(car != nullptr);
    camera->GetObject().SetTag(car ? "MainCamera" : "SecondMainCamera");
    camera->SetTarget(car ? &car->GetObject() : nullptr);
}

void LevelInputCarController::SwitchViewMode() {
    if (CarCamera* camera = _camera.Get()) camera->SwitchViewMode();
}

engine::Vec3 LevelInputCarController::ExitPoint(engine::Vec3 pos, engine::Vec3 forward, engine::Vec3 v,
                                                engine::Quat turn) {
    // From position 0 with forward (0, 0, 1) and no turn, 10 m/s gives (0, 3, -4) and 5 m/s gives
    // (0, 3, 0).
    engine::Vec3 exit = pos + engine::Vec3(0, ExitUp, 0);
    if (glm::length(v) > ThrowSpeed) exit -= turn * forward * ExitBack;
    return exit;
}

engine::Vec3 LevelInputCarController::ExitPush(engine::Vec3 v) {
    const float speed = glm::length(v);
    if (speed <= ThrowSpeed) return engine::Vec3(0.0f);
    // Scales the length and keeps the direction: 50 m/s is halved to 25, 10 m/s stays as it is.
    // Speeds up to 5 m/s give no push, matching the limit in ExitPoint, so a player is set back
    // behind the car exactly when pushed.
    return speed > MaxThrow ? v * (MaxThrow / speed) : v;
}

void LevelInputCarController::RefreshRestoreCarHealthButton() {
    RestoreCarHealthButton* button = _restoreCarHealthButton.Get();
    LevelItemCar* car = _itemCar.Get();
    // Needs the driver still set, so with an empty seat the button is left as it is and cannot be
    // hidden from here.
    if (!button || !dynamic_cast<LevelItemPlayer*>(_driver.Get())) return;
    button->SetActive(IsActivate && car && car->IsLowHealth(), car);
}

// Order matters: car and driver are read for the exit before Activate clears both references, and
// the player is moved only after on-foot control is back. A second call, say from the E key after
// a detonation, finds no car and returns.
void LevelInputCarController::Leave() {
    LevelItemCar* car = _itemCar.Get();
    if (!car) return;
    if (dynamic_cast<LevelItemPlayer*>(_driver.Get())) {
        car->OnHealthChanged.Remove(*this, &LevelInputCarController::RefreshRestoreCarHealthButton);
        // Hidden outright: the player is still the driver here, and a refresh would keep a burning car's button.
        if (RestoreCarHealthButton* button = _restoreCarHealthButton.Get()) button->SetActive(false, car);
    }
    // A finger still on a button when the HUD goes gets no release: the next car must not start with it held.
    _break = false;
    // _flyValue needs no reset, as FixedUpdate reads it afresh before use.
    _turnValue = _movementValue = _dolphinValue = 0;
    if (const CarExternalControl* control = car->ExternalControl())
        engine::Log::Debug("the driver gets out of {} at {:.0f} km/h", car->GetObject().Name(), control->Speed());
    car->BringOutDriver();
    car->OnDetonated.Remove(*this, &LevelInputCarController::Leave);
    const engine::Vec3 v = car->OldVelocity();
    const engine::Vec3 forward = car->GetObject().Forward();
    // Heading in degrees about the vertical axis: forward (0, 0, 1) gives 0 and (1, 0, 0) gives
    // 90.
    const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    const engine::Vec3 exit = ExitPoint(car->GetObject().Position(), forward, v, GetObject().Rotation());
    auto* player = dynamic_cast<LevelItemPlayer*>(_driver.Get());
    Vexmor::LevelMaster* master = Master();
    if (auto* ui = master ? master->GetController<LevelUiController>() : nullptr) ui->FirstPersonView();
    Activate(false, nullptr, nullptr);
    if (auto* ui = master ? master->GetController<LevelUiController>() : nullptr)
        if (LevelUIThruster* panel = ui->GetLevelUIThruster()) panel->TryHide();
    auto* onFoot = master ? master->GetController<FPC::LevelInputPlayerController>() : nullptr;
    if (onFoot) {
        onFoot->Activate(true);
        onFoot->RotateTo(engine::Vec3(0, yaw, 0));
        // When the driver was not a LevelItemPlayer, the on-foot controller's player is moved
        // instead.
        if (!player) player = onFoot->PlayerController();
    }
    if (!player) return;
    player->Teleport(exit, player->GetObject().Rotation());
    const engine::Vec3 push = ExitPush(v);
    if (glm::length(push) > 0) player->Push(push, ThrowTime, ThrowForce);
}

void LevelInputCarController::Update() {
    LevelItemCar* car = _itemCar.Get();
    if (!car) return;
    if (engine::Text* speed = _speedView.Get())
        if (const CarExternalControl* control = car->ExternalControl())
            speed->SetText(fmt::format("{}", control->Speed()));
    if (GetWorld().Input().GetKeyDown("E")) Leave();
}

// Replaces what the touch actions stored, so off a phone their values last only until the next
// physics step. When opposite keys are held the first one tested wins: J or A over L or D, K over
// I, T over Y.
void LevelInputCarController::ReadKeys() {
    const engine::Input& input = GetWorld().Input();
    _turnValue = input.GetAxis("Horizontal");
    _movementValue = input.GetAxis("Vertical");
    _break = input.GetKey("Space");
    _flyValue.x =
        input.GetKey("J") || input.GetKey("A") ? -1.0f : (input.GetKey("L") || input.GetKey("D") ? 1.0f : 0.0f);
    _flyValue.y = input.GetKey("K") ? -1.0f : (input.GetKey("I") ? 1.0f : 0.0f);
    _dolphinValue = input.GetKey("T") ? 1.0f : (input.GetKey("Y") ? -1.0f : 0.0f);
}

void LevelInputCarController::SwitchFlyHud(bool canFly) {
    for (auto& o : _hideCarFlyUIElements)
        if (engine::Object* e = o.Get()) e->SetActive(!canFly);
    for (auto& o : _showCarFlyUIElements)
        if (engine::Object* e = o.Get()) e->SetActive(canFly);
}

void LevelInputCarController::FixedUpdate() {
    LevelItemCar* car = _itemCar.Get();
    if (!car) return;
    const CarFlyRotationJoystick* stick = flyFlyRotationJoystick.Get();
    // On a phone the stick gives the in-air input; elsewhere ReadKeys overwrites it.
    _flyValue = stick ? stick->Axis() : engine::Vec2(0.0f);
    if (!GetWorld().Platform().IsPhone()) ReadKeys();
    CarExternalControl* control = car->ExternalControl();
    CarFlyRotation* fly = control ? control->GetCarFlyRotation() : nullptr;
    const bool canFly = fly && fly->CanFlyRotation;
    const double now = GetWorld().Time().Time();
    // Compares with the state the HUD last showed, not with the last step. After a switch at 10.0
    // s, a change at 10.1 s shows after 10.25 s if it still holds, and one that reverts by then
    // never shows.
    if (canFly != _canFlyRotation && now - _canFlyRotationChangeLastTime > FlyHudSwitch) {
        _canFlyRotation = canFly;
        _canFlyRotationChangeLastTime = now;
        SwitchFlyHud(canFly);
    }
    car->SetInput(_turnValue, _movementValue, _break);
    // Uses the live canFly, so turning works at once even while the HUD is still waiting. The
    // order is roll, yaw, pitch.
    if (canFly) car->SetFlyRotation(_dolphinValue, _flyValue.x, _flyValue.y);
}
