#pragma once
// One wheel's effects: the skid marks it draws into its car's mark mesh, its looping skid sound and its two tyre
// smokes (slow below 100 km/h, fast above). The vehicle model hands it the wheel's slip, ground point and normal
// every physics step, and switches brake smoke on while the handbrake slides the car.

#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "framework/audio/AudioController.h"
#include "game/vehicles/effects/TireSmoke.h"

namespace engine {
class AudioSource;
}
class CarExternalControl;
class LevelEntity;

namespace Dravik {

class Skidmarks;

class WheelSkid : public engine::Component {
public:
    static void Describe(engine::Fields<WheelSkid>& f);

    // Set by the vehicle model when it makes the effect.
    engine::Ref<CarExternalControl> carExternalControl;
    engine::Ref<Skidmarks> skidmarks;
    float radius = 0;
    // This step's slip (0..1), ground contact point and normal.
    float skidTotal = 0;
    engine::Vec3 skidPoint{0.0f};
    engine::Vec3 normal{0.0f};

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetPrewarm(bool prewarm);
    // Stops both smokes and forgets the slip, as when the car stops being driven.
    void StopAllSmoke();
    void PlayBrakeSmoke();
    void StopBrakeSmoke();
    // Picks and sizes the smoke for the car's speed in km/h.
    void AdaptForSpeed(float speed);
    void ChangeSoundSettings();

    int LastSkid() const { return lastSkid; }
    bool BrakeSmokeIsActive() const { return _brakeSmokeIsActive; }
    TireSmoke* CurrentSmoke() const { return _currentSmoke.Get(); }
    TireSmoke* FastSmoke() const { return _fastSmoke.Get(); }
    TireSmoke* SlowSmoke() const { return _slowSmoke.Get(); }
    engine::AudioSource* SkidSound() const { return _skidSound.Get(); }
    float GlobalVolume() const { return _globalVolume; }

private:
    void HandlerDriverChanged(LevelEntity* driver);
    void SlipLogic();

    engine::Ref<TireSmoke> _fastSmoke, _slowSmoke;
    engine::Ref<TireSmoke> _currentSmoke;
    engine::Ref<engine::AudioSource> _skidSound;
    int lastSkid = -1;
    engine::Ref<Vexmor::AudioController> _audioController;
    std::unique_ptr<Vexmor::EventSubscriberMonoLocal<Vexmor::GameEvent>> _eventSubscriberLocal;
    float _globalVolume = 1;
    std::string _id = "CarSkidLoop";
    bool _brakeSmokeIsActive = false;
    bool _subscribed = false;
    // Not slipping, with smoke and sound stopped: the update skips the wheel until it slips again.
    bool _atRest = false;
};

}  // namespace Dravik
