#pragma once
// A drive input that gives whatever the test sets: steer, throttle and brake.

#include "engine/scene/Component.h"
#include "game/vehicles/ai/IAiInput.h"

namespace cartest {

class ScriptedAiInput : public engine::Component, public AiCar::IAiInput {
public:
    float steer = 0, throttle = 0;
    bool brake = false;
    int polls = 0;

    engine::Component& GetInputComponent() override { return *this; }
    void GetInput(float& horizontalInput, float& verticalInput, bool& isBreaking) override {
        horizontalInput = steer;
        verticalInput = throttle;
        isBreaking = brake;
        ++polls;
    }
};

}  // namespace cartest
