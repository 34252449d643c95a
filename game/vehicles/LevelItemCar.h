#pragma once
// The car item as the level sees it: the collider it stands on while parked, its seat and drivers, taking the player
// in, and blowing up. Damage and detonation come with the vehicles subsystem.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Routine.h"
#include "game/firstperson/interaction/CameraRayCast.h"
#include "game/level/items/LevelItem.h"

class LevelItemPlayer;
class CarExternalControl;
namespace FPC {
class InteractableSettings;
}
namespace AiCar {
class IAiInput;
}

class LevelItemCar : public LevelItem, public FPC::IInteractable {
public:
    // How fully a car is simulated.
    enum class ActiveStatusType { BaseActive = 0, MinActive = 1, NoActive = 2 };

    // The seat's gate, asked before a driver is seated; the base lets every driver in.
    class CanInjectDriverChecker {
    public:
        virtual ~CanInjectDriverChecker() = default;
        virtual bool Check() { return true; }
    };

    static void Describe(engine::Fields<LevelItemCar>& f);

    // Raised when the AI takes the wheel (true, its input, its fast-mode share) or gives it back (false, none, 0).
    engine::Event<bool, AiCar::IAiInput*, float> OnAiEnableChanged;
    bool AiIsEnable = false;
    // Raised once, when the car blows up.
    engine::Event<> OnDetonated;

    engine::Collider* IdleCollider() const { return _idleCollider.Get(); }
    virtual void Detonate() {}
    // Any blast sets the car off.
    void TakeBlast(const Blast& /*blast*/, HitInformation& /*hit*/) override { Detonate(); }
    ShotMark MarkOfShot() const override { return ShotMark::HoleAndSparks; }

    ActiveStatusType ActiveStatus() const { return _activeStatus; }
    // The centre of the body collider's world bounds lowered by half their height; the car's place without one.
    engine::Vec3 ColliderBottomPoint() const {
        const engine::Object* body = GetObject().Find("Body Collider");
        const engine::Collider* c = body ? body->GetComponent<engine::Collider>() : nullptr;
        if (!c) return GetObject().Position();
        const engine::Bounds b = c->GetBounds();
        return b.Center() - engine::Vec3(0, b.Extents().y, 0);
    }
    // The rigid body's velocity as of the last physics step.
    engine::Vec3 OldVelocity() const { return _oldVelocity; }
    CarExternalControl* ExternalControl() const;
    void FixedUpdate() override;

    // ---- Seat and drivers ----
    // Raised after every seating, also one the gate refused, and after every ejection.
    engine::Event<> OnDriverSat, OnDriverLeft;
    std::shared_ptr<CanInjectDriverChecker> InjectDriverChecker = std::make_shared<CanInjectDriverChecker>();
    // The trigger that catches what the car runs into; on only while nobody drives.
    engine::Collider* DetectCollider() const { return _detectCollider.Get(); }

    // The driver is set and still exists.
    bool HasDriver() const { return _driver.Get() != nullptr; }
    LevelEntity* Driver() const { return _driver.Get(); }
    // Stays after the driver leaves.
    LevelEntity* LastDriver() const { return _lastDriver.Get(); }
    bool DriverIsPlayer() const { return _driverIsPlayer; }

    // Ejects the present driver first.
    void InjectDriver(LevelEntity* driver);
    void BringOutDriver();
    void EnableAi(AiCar::IAiInput* aiInput, float fastMode01);
    // Also destroys the car's AI input.
    void DisableAi();
    // No interaction with a car that someone drives at 10 km/h or more, nor with a wreck.
    bool IsCanInteract() override;
    // Puts the player in as the driver: a ticket-paid AI car asks for its price first.
    void Interact(LevelItemPlayer* player) override;
    // The player's input each physics step; a fired thruster floors the throttle for that step.
    void SetInput(float horizontal, float vertical, bool brake);
    void SetFlyRotation(float x, float y, float z);
    // A thruster fired: the next input is taken with full throttle, and an empty car drives itself forward.
    void AddAcceleratorImpulse();
    void Update() override;

    // Already blown up.
    bool Detonated = false;

protected:
    engine::Ref<LevelEntity> _driver;
    engine::Ref<LevelEntity> _lastDriver;
    ActiveStatusType _activeStatus = ActiveStatusType::BaseActive;
    engine::Vec3 _oldVelocity{0.0f};

private:
    void TicketsInteract(LevelItemPlayer* player);
    // Takes the car once the balance covers the price; false when it does not.
    bool PayAndInteract(LevelItemPlayer* player, int cost);
    // The catalogue's ticket price of the car.
    int CatalogueTicketCost() const;
    void ReportFirstTime(const std::string& flagKey, const char* stepName);
    // Objects already inside the detect trigger are reported anew.
    void RequestDetectColliderReload();
    engine::Routine ReloadDetectCollider();
    engine::Routine AttackAfterPullOut(engine::Ref<LevelEntity> character, engine::Ref<LevelEntity> target);
    void ShowDetectCollider();
    FPC::InteractableSettings* Settings() const;

    engine::Ref<engine::Collider> _idleCollider;
    engine::Ref<engine::Collider> _detectCollider;
    bool _driverIsPlayer = false;
    // Seated and not yet ejected: a driver destroyed meanwhile is ejected by the car itself.
    bool _occupied = false;
    bool _addAcceleratorImpulse = false;
    // The price of the present interaction is paid.
    bool _canTicketsInteract = false;
    bool _driftModeIsActive = false;
    engine::RoutineHandle _reloadDetectCollider;
};
