#pragma once
// The motor of a car while an AI drives it. So far only the speed that the car's facade reports while the AI drives.

#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}

namespace AiCar {

class AiCarEngine : public engine::Component {
public:
    static void Describe(engine::Fields<AiCarEngine>&) {}

    void Awake() override;

    // The body's speed less its linear drag share, in km/h as a whole number (halves to the even neighbour).
    int GetSpeedInKmh() const;

private:
    engine::Ref<engine::Rigidbody> _rigidbody;
};

}  // namespace AiCar
