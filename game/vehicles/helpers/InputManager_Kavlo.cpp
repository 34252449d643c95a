/*
 * Each frame turns held keys or held screen buttons into raw steer, throttle and handbrake values,
 * then moves the public outputs toward them. Only one source is read per frame, chosen by
 * useMobileInput. The outputs double as the smoothing state, so a value written to SteerInput from
 * outside becomes the start of the next step.
 */
#include "game/vehicles/helpers/InputManager_Kavlo.h"

#include <algorithm>

#include "engine/core/Types.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "game/vehicles/helpers/UiButton_Kavlo.h"

namespace Dravik {

namespace {
// Per second: how fast the smoothed values follow the raw ones.
constexpr float FollowRate = 15;
constexpr float CentreRate = 25;

// A button that isn't set counts as released.
float Held(const engine::Ref<UiButton_Kavlo>& button) { return button && button->isPressed ? 1.0f : 0.0f; }

// The clamp stops a long frame from overshooting: 0.1 s at rate 15 gives 1.5, which is cut to 1
// and lands on the target.
float Toward(float from, float to, float fraction) { return from + (to - from) * std::clamp(fraction, 0.0f, 1.0f); }
}  // namespace

void InputManager_Kavlo::KeyboardInput::Describe(engine::Fields<KeyboardInput>& f) {
    f.Add("steerLeft", &KeyboardInput::steerLeft)
        .Add("steerRight", &KeyboardInput::steerRight)
        .Add("accelerate", &KeyboardInput::accelerate)
        .Add("decelerate", &KeyboardInput::decelerate)
        .Add("handBrake", &KeyboardInput::handBrake);
}

void InputManager_Kavlo::MobileInput::Describe(engine::Fields<MobileInput>& f) {
    f.Add("steerLeft", &MobileInput::steerLeft)
        .Add("steerRight", &MobileInput::steerRight)
        .Add("accelerate", &MobileInput::accelerate)
        .Add("decelerate", &MobileInput::decelerate)
        .Add("handBrake", &MobileInput::handBrake);
}

void InputManager_Kavlo::Describe(engine::Fields<InputManager_Kavlo>& f) {
    f.Add("keyboardInput", &InputManager_Kavlo::keyboardInput)
        .Add("useMobileInput", &InputManager_Kavlo::useMobileInput)
        .Add("mobileInput", &InputManager_Kavlo::mobileInput);
}

void InputManager_Kavlo::RegisterTypes() {
    auto& types = engine::Types::Global();
    types.RegisterRecord<KeyboardInput>("InputManager_Kavlo.KeyboardInput");
    types.RegisterRecord<MobileInput>("InputManager_Kavlo.MobileInput");
    types.RegisterComponent<InputManager_Kavlo>("InputManager_Kavlo");
}

void InputManager_Kavlo::Update() {
    float steer = 0, throttle = 0, handbrake = 0;
    if (useMobileInput) {
        steer = Held(mobileInput.steerRight) - Held(mobileInput.steerLeft);
        throttle = Held(mobileInput.accelerate) - Held(mobileInput.decelerate);
        handbrake = Held(mobileInput.handBrake);
    } else {
        const engine::Input& in = GetWorld().Input();
        auto key = [&](const std::string& name) { return in.GetKey(name) ? 1.0f : 0.0f; };
        // Opposite directions held together cancel to 0, which Apply treats as nothing held.
        steer = key(keyboardInput.steerRight) - key(keyboardInput.steerLeft);
        throttle = key(keyboardInput.accelerate) - key(keyboardInput.decelerate);
        handbrake = key(keyboardInput.handBrake);
    }
    Apply(steer, throttle, handbrake, GetWorld().Time().DeltaTime());
}

void InputManager_Kavlo::Apply(float steer, float throttle, float handbrake, float dt) {
    // The exact test against 0 works because the raw values are whole numbers. Going from full
    // throttle to reverse doesn't pass through the reset: at 0.02 s the fraction is 0.3, so 1
    // becomes 0.4 on the first frame.
    AccelerationInput = throttle == 0 ? 0 : Toward(AccelerationInput, throttle, dt * FollowRate);
    HandbrakeInput = handbrake;
    // At 0.02 s a released wheel loses half its remaining steer each frame (1, 0.5, 0.25), while a
    // held one closes 0.3 of the gap.
    SteerInput = Toward(SteerInput, steer, dt * (steer == 0 ? CentreRate : FollowRate));
}

}  // namespace Dravik
