#pragma once
// A timed push of a rigid body with a cooldown, started by a key or an on-screen button. No game code calls it: it
// works where a scene or template carries it.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/math/Curve.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventList.h"

namespace engine {
class AudioClip;
class AudioSource;
class Rigidbody;
}  // namespace engine

namespace Dravik {
class UiButton_Kavlo;
}

namespace Pellor::Utility {

class NitroBoost : public engine::Component {
public:
    enum class BoostType { Linear = 0, Exponential = 1, CustomCurve = 2 };
    enum class ActivationMode { SingleUse = 0, Toggle = 1, Hold = 2 };
    enum class BoostDirection { Forward = 0, Backward = 1, Custom = 2 };

    // The calls wired in the scene, one for each plain event.
    struct BoostEvents {
        static void Describe(engine::Fields<BoostEvents>& f);
        engine::EventList<> OnBoostStart, OnBoostEnd, OnBoostCooldownStart, OnBoostCooldownEnd;
    };

    static void Describe(engine::Fields<NitroBoost>& f);
    static void RegisterTypes();

    engine::Ref<engine::Rigidbody> vehicleRigidbody;
    BoostType boostType = BoostType::Linear;
    ActivationMode activationMode = ActivationMode::Hold;
    BoostDirection boostDirection = BoostDirection::Forward;
    // Local, for Custom.
    engine::Vec3 customBoostDirection{0, 0, 1};
    // Newtons.
    float boostPower = 1000;
    // Seconds.
    float boostDuration = 5;
    // Seconds of wait after a boost ends.
    float boostCooldown = 10;
    // m/s at which the push stops acting; 0 or less: no limit.
    float maxSpeed = 100;
    std::string activationKey = "Left Shift";
    bool useMobileInput = false;
    engine::Ref<Dravik::UiButton_Kavlo> activationButton;
    // The force factor over the boost's elapsed fraction, for CustomCurve.
    engine::Curve boostCurve = engine::Curve::Linear(0, 0, 1, 1);
    engine::Ref<engine::Object> nitroVfx;
    std::shared_ptr<const engine::AudioClip> boostStartClip, boostLoopClip, boostEndClip;
    engine::Ref<engine::AudioSource> audioSource;
    BoostEvents boostEvents;

    engine::Event<> OnBoostStart, OnBoostEnd, OnBoostCooldownStart, OnBoostCooldownEnd;

    bool IsBoosting() const { return isBoosting; }
    float GetRemainingBoostTime() const { return boostTimer; }
    float GetRemainingCooldownTime() const { return cooldownTimer; }
    bool IsCooldownActive() const { return isCooldownActive; }
    bool CanBoost() const { return cooldownTimer <= 0 && !isBoosting; }

    void Start() override;
    void FixedUpdate() override;

private:
    bool Pressed() const;
    void HandleInput();
    void UpdateTimers(float dt);
    void StartBoost();
    void EndBoost();
    void Push();
    void ShowVfx() { SetVfx(true); }
    void HideVfx() { SetVfx(false); }
    void SetVfx(bool shown);

    float boostTimer = 0;
    float cooldownTimer = 0;
    bool isBoosting = false;
    bool isCooldownActive = false;
};

}  // namespace Pellor::Utility
