#pragma once
// Driving input from keys or on-screen buttons, smoothed: the throttle eases in and drops at once, the steering
// eases in and returns to the centre faster. The game's cars take their input through CarExternalControl instead.

#include <string>

#include "engine/scene/Component.h"

namespace Dravik {

class UiButton_Kavlo;

class InputManager_Kavlo : public engine::Component {
public:
    struct KeyboardInput {
        static void Describe(engine::Fields<KeyboardInput>& f);
        std::string steerLeft = "A", steerRight = "D", accelerate = "W", decelerate = "S", handBrake = "Space";
    };
    struct MobileInput {
        static void Describe(engine::Fields<MobileInput>& f);
        engine::Ref<UiButton_Kavlo> steerLeft, steerRight, accelerate, decelerate, handBrake;
    };

    static void Describe(engine::Fields<InputManager_Kavlo>& f);
    static void RegisterTypes();

    KeyboardInput keyboardInput;
    bool useMobileInput = false;
    MobileInput mobileInput;

    float SteerInput = 0;
    float AccelerationInput = 0;
    float HandbrakeInput = 0;

    void Update() override;

private:
    // One frame of dt seconds with the raw values -1, 0 or 1.
    void Apply(float steer, float throttle, float handbrake, float dt);
};

}  // namespace Dravik
