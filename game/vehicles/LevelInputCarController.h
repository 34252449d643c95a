#pragma once
// The player's driving: puts the player into a car and out of it (camera, HUD, first-person player), reads the
// keys, axes and touch buttons every physics step and feeds them to the car.

#include <vector>

#include "engine/math/Math.h"
#include "framework/level/LevelMaster.h"
#include "game/vehicles/LevelItemCar.h"

namespace engine {
class Object;
class Text;
}  // namespace engine
class CarCamera;
class CameraAroundCarRotation;
class CarFlyRotationJoystick;
class RestoreCarHealthButton;

class LevelInputCarController : public Vexmor::LevelController {
public:
    static void Describe(engine::Fields<LevelInputCarController>& f);

    // The player drives.
    bool IsActivate = false;

    // Seats the driver in the car and switches the car's view on, or (false, none, none) back to idle.
    void Activate(bool on, LevelItemCar* car, LevelEntity* driver);
    // Puts the player out beside the car, thrown along with it at speed; nothing without a car.
    void Leave();
    // The repair button shows for the player's car while the player drives it and it is badly damaged.
    void RefreshRestoreCarHealthButton();
    LevelItemCar* Car() const { return _itemCar.Get(); }
    // Between the view behind the car and the driver's seat.
    void SwitchViewMode();

    // Touch buttons of the car HUD.
    void TurnLeft() { _turnValue = -1; }
    void TurnRight() { _turnValue = 1; }
    void StopTurn() { _turnValue = 0; }
    void MoveForward() { _movementValue = 1; }
    void MoveBack() { _movementValue = -1; }
    void StopMove() { _movementValue = 0; }
    void StartBreak() { _break = true; }
    void StopBreak() { _break = false; }
    void TurnDolphinLeft() { _dolphinValue = 1; }
    void TurnDolphinRight() { _dolphinValue = -1; }
    void StopDolphin() { _dolphinValue = 0; }

    void Update() override;
    void FixedUpdate() override;

    // Where the player is put out of a car at pos heading along forward with velocity v.
    static engine::Vec3 ExitPoint(engine::Vec3 pos, engine::Vec3 forward, engine::Vec3 v, engine::Quat turn);
    // The push that throws the player out along v, or zero when the car is slow.
    static engine::Vec3 ExitPush(engine::Vec3 v);

protected:
    void OnAwake() override;

private:
    void ReadKeys();
    void SwitchFlyHud(bool canFly);
    // Switches the car camera's rig on with the car as its target, or off.
    void FollowWithCamera(LevelItemCar* car);

    engine::Ref<CarCamera> _camera;
    engine::Ref<engine::Text> _speedView;
    std::vector<engine::Ref<engine::Object>> _showCarFlyUIElements, _hideCarFlyUIElements;
    engine::Ref<CarFlyRotationJoystick> flyFlyRotationJoystick;
    engine::Ref<CameraAroundCarRotation> _aroundCarRotation;
    engine::Ref<RestoreCarHealthButton> _restoreCarHealthButton;
    float _turnValue = 0, _dolphinValue = 0, _movementValue = 0;
    bool _break = false;
    bool _canFlyRotation = false;
    double _canFlyRotationChangeLastTime = 0;
    engine::Vec2 _flyValue{0.0f};
    engine::Ref<LevelItemCar> _itemCar;
    engine::Ref<LevelEntity> _driver;
};
