#pragma once
// What every drive input of an AI car shares: the car it drives, the watch for a car that stays put, and the
// recovery routines that back it out (reverse and turn) or push it on (a boost that sets the body's velocity).

#include <string>

#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/vehicles/ai/IAiInput.h"

namespace engine {
class Rigidbody;
}
class LevelItemCar;

namespace AiCar {

class AiCarEngine;

class AiDriveInput : public engine::Component, public IAiInput {
public:
    // Every boost's top speed, in m/s.
    static constexpr float BoostSpeed = 25;
    static constexpr float BoostSeconds = 4;
    static constexpr const char* HornSound = "Car_horn_1";

    engine::Component& GetInputComponent() override { return *this; }

    void Awake() override;
    void Update() override;

    // A recovery routine of this input runs.
    virtual bool IsRecovering() const = 0;
    float StuckTime() const { return _stuckTime; }

protected:
    // The watch's distance in metres and seconds.
    virtual float StuckDistance() const = 0;
    virtual float StuckThreshold() const = 0;
    // What else must hold for the watch to run, besides an active input, a car that can move and no recovery.
    virtual bool CanWatch() const { return true; }
    // Contact with another car stops the stuck time.
    virtual bool TouchesCar() const { return false; }
    virtual void OnStuck() = 0;
    // After the watch, each frame it ran.
    virtual void AfterWatch() {}
    // Called each frame before the watch; false stops the frame here.
    virtual bool BeforeWatch() { return true; }

    // Reverse, then turn; with blowUp a car that still has not moved goes off. Writes the values handed back.
    engine::Routine ResolveStack(bool blowUp);
    virtual void OnResolveEnded() {}
    // Pushes the car forward up to BoostSpeed over BoostSeconds, keeping its vertical speed.
    engine::Routine Boost();
    // Gives the car up and blows it up; this input is destroyed with the AI.
    void GiveUpAndDetonate();
    void ResetStuck();
    // 1 or -1, each half the time.
    int RandomSide();
    bool IsCar(const engine::Object* object) const;
    void PlaySound(const std::string& clip);

    LevelItemCar* Car() const;
    AiCarEngine* Engine() const;
    engine::Rigidbody* Body() const;
    engine::Vec3 CarPosition() const;
    double Now() const;

    engine::Ref<AiCarEngine> _aiCarEngine;
    engine::Ref<LevelItemCar> _levelItemCar;
    engine::Ref<engine::Rigidbody> _body;
    engine::Vec3 _lastPosition{0};
    float _stuckTime = 0;
    // What GetInput hands back while a recovery routine runs; the brake stays off.
    float _horizontalInput = 0;
    float _verticalInput = 0;
    bool _isBreaking = false;
};

}  // namespace AiCar
