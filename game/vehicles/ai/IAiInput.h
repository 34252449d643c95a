#pragma once
// The drive input of an AI car: the AI car engine polls it once per physics step.

namespace engine {
class Component;
}

namespace AiCar {

class IAiInput {
public:
    virtual ~IAiInput() = default;
    // The component that implements the input: what is destroyed when the AI gives the car up.
    virtual engine::Component& GetInputComponent() = 0;
    // Reads the engine's current steer (-1..1, positive right), throttle (-1..1, positive forward) and brake, and
    // writes the new ones.
    virtual void GetInput(float& horizontalInput, float& verticalInput, bool& isBreaking) = 0;
};

}  // namespace AiCar
