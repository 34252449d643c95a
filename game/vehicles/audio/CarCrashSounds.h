#pragma once
// The crash, landing and metal-scrape sounds of the player's car, each on a 3D source of its own. Only a car with a
// driver and its AI off makes them: the parked cars and the traffic stay quiet.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

class LevelItemCar;
namespace Vexmor {
class AudioController;
struct AudioClipData;
}  // namespace Vexmor
namespace engine {
class AudioSource;
}

namespace Dravik {

class CarCrashSounds : public engine::Component {
public:
    static void Describe(engine::Fields<CarCrashSounds>& f);

    // No crash sound until that many seconds of game time from now.
    void IgnoreCrashSound(float time);
    // Skipped while muted or while the last crash still sounds.
    void PlayCrashSound(float volume);
    // km/h: louder the faster, from 0.3 at rest to 0.9 at 100 km/h and above.
    void PlayCrashSoundBySpeed(float speed);
    void PlayLandingSound(float volume);
    // km/h: from 0.5 at rest to 1 at 100 km/h and above.
    void PlayLandingSoundBySpeed(float speed);
    // Starts the scrape, or keeps it going for another 0.1 s and a little louder.
    void PlayMetalSlidingSound();

    // The scrape's ramp: 0 when silent, up by one each second of scraping.
    float MetalSlidingVolume() const { return _metalSlidingVolume; }

    void Awake() override;
    void Start() override;

private:
    bool Sounds() const;
    void PlayOn(engine::AudioSource* source, const char* clipId, float volume);
    engine::Routine Scrape();

    engine::Ref<Vexmor::AudioController> _audioController;
    engine::Ref<engine::AudioSource> _collisionAudioSource, _landingAudioSource, _metalSlidingAudioSource;
    const Vexmor::AudioClipData* _metalSlidingData = nullptr;
    engine::Ref<LevelItemCar> _levelItemCar;
    double _metalSlidingSoundTime = 0;
    float _metalSlidingVolume = 0;
    engine::RoutineHandle _metalSliding;
    double _ignoreCrashSoundTime = 0;
};

}  // namespace Dravik
