/*
 * Finds the lamp objects under the car's model and switches them from speed, direction of travel
 * and input. Start fills the two light lists; DoPlayerCarLogic then decides on each call between
 * reverse and brake, stores the two flags and passes them to Switch. The flags are set even when
 * no lamps were found, so they can be read apart from the lights.
 */
#include "game/vehicles/effects/CarLights.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/Light.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/ai/AiCarEngine.h"

namespace {
// km/h below which the car counts as standing.
constexpr float StandingSpeed = 1;
// Seconds of standing after which reverse held shows as braking.
constexpr float ReverseHoldSeconds = 2;
constexpr const char* BaseLightPaths[] = {"Body Mesh/Body/CarEffects/BaseLights/LightL",
                                          "Body Mesh/Body/CarEffects/BaseLights/LightR"};
constexpr const char* ReverseLightPaths[] = {"Body Mesh/Body/CarEffects/ReverseLights/LightL",
                                             "Body Mesh/Body/CarEffects/ReverseLights/LightR"};
}  // namespace

void CarLights::Describe(engine::Fields<CarLights>& f) {
    f.Add("_levelItemCar", &CarLights::_levelItemCar)
        .Add("_carControl", &CarLights::_carControl)
        .Add("_offAllAfterTime", &CarLights::_offAllAfterTime)
        .Add("_reverseOn", &CarLights::_reverseOn)
        .Add("_brakeOn", &CarLights::_brakeOn)
        .Action("DisableAll", &CarLights::DisableAll);
}

// The light lists are still empty here, so DisableAll only clears the flags; Start calls it again
// once the lamps are known.
void CarLights::Awake() {
    _rigidbody = GetComponent<engine::Rigidbody>();
    _aiCarController = GetComponent<AiCar::AiCarEngine>();
    DisableAll();
}

void CarLights::Start() {
    engine::Object* model = GetObject().Find("Model");
    // The lamp paths start at the first child of "Model". Without that child both lists stay empty
    // and Switch has nothing to do.
    engine::Object* root = model && model->ChildCount() > 0 ? &model->Child(0) : nullptr;
    // The parameter takes arrays of exactly two paths. A path that leads to no object or no Light
    // is passed over.
    auto take = [root](const char* const(&paths)[2], std::vector<engine::Ref<engine::Light>>& into) {
        into.clear();
        if (!root) return;
        for (const char* path : paths)
            if (engine::Object* o = root->Find(path))
                if (engine::Light* light = o->GetComponent<engine::Light>()) into.emplace_back(light);
    };
    take(BaseLightPaths, _baseLights);
    take(ReverseLightPaths, _reverseLights);
    DisableAll();
}

void CarLights::Switch(std::vector<engine::Ref<engine::Light>>& lights, bool on) {
    // Switches the whole lamp object, not just its Light component.
    for (const engine::Ref<engine::Light>& ref : lights)
        if (engine::Light* light = ref.Get()) light->GetObject().SetActive(on);
}

void CarLights::DisableAll() {
    Switch(_reverseLights, false);
    Switch(_baseLights, false);
    _reverseOn = _brakeOn = false;
}

void CarLights::DoPlayerCarLogic() {
    const CarExternalControl* control = _carControl.Get();
    // Leaves lights and flags as they were.
    if (!_levelItemCar || !control) return;
    const engine::Rigidbody* body = _rigidbody.Get();
    // Velocity along the car's own forward axis; negative means it rolls backward.
    const float z = body ? GetObject().InverseTransformDirection(body->Velocity()).z : 0.0f;
    // Counts the time spent below 1 km/h and starts over as soon as that speed is reached, driver
    // or not.
    if (std::abs(control->Speed()) < StandingSpeed)
        _offAllAfterTime += GetWorld().Time().DeltaTime();
    else
        _offAllAfterTime = 0;
    bool reverse = false, brake = false;
    if (control->HasDriver()) {
        // Reverse wins over brake. A car creeping backward at 0.5 km/h with reverse held shows
        // reverse for two seconds, then brake. Without a driver both stay off.
        reverse = z < 0 && _offAllAfterTime <= ReverseHoldSeconds;
        brake = (control->AccelerationInput < 0 || control->HandbrakeInput != 0) && !reverse;
    }
    _reverseOn = reverse;
    _brakeOn = brake;
    Switch(_reverseLights, reverse);
    Switch(_baseLights, brake);
}
