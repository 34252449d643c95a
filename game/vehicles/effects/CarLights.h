#pragma once
// A car's brake and reverse lights, switched from its motion and the driver's input while the vehicle model runs.
// Each light is a lamp object: an emissive mesh that shows from afar and a point light that lights only near
// the camera.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class Light;
class Rigidbody;
}  // namespace engine
class CarExternalControl;
class LevelItemCar;
namespace AiCar {
class AiCarEngine;
}

class CarLights : public engine::Component {
public:
    static void Describe(engine::Fields<CarLights>& f);

    void Awake() override;
    void Start() override;

    void DisableAll();
    // The per-frame update, called by the vehicle model while it runs.
    void DoPlayerCarLogic();
    void DoAiCarLogic() {}

    bool ReverseOn() const { return _reverseOn; }
    bool BrakeOn() const { return _brakeOn; }
    int LightCount() const { return static_cast<int>(_reverseLights.size() + _baseLights.size()); }

private:
    void Switch(std::vector<engine::Ref<engine::Light>>& lights, bool on);

    engine::Ref<LevelItemCar> _levelItemCar;
    engine::Ref<CarExternalControl> _carControl;
    std::vector<engine::Ref<engine::Light>> _reverseLights;
    // They serve as the brake lights.
    std::vector<engine::Ref<engine::Light>> _baseLights;
    engine::Ref<engine::Rigidbody> _rigidbody;
    float _offAllAfterTime = 0;
    engine::Ref<AiCar::AiCarEngine> _aiCarController;
    bool _reverseOn = false, _brakeOn = false;
};
