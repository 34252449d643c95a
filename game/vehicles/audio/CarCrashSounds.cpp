/*
 * Plays one-shot crash and landing sounds and keeps a looping scrape alive for as long as contacts
 * keep coming. Start makes a source for each, and the public calls first ask Sounds whether this
 * car may be heard. Crash and landing then go through PlayOn, which picks a random pitch, while
 * the scrape runs as a routine that each new contact restarts. The scrape's volume lives in a
 * field, not in the routine, so it survives these restarts.
 */
#include "game/vehicles/audio/CarCrashSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/common/Names.h"
#include "game/vehicles/LevelItemCar.h"

namespace Dravik {

namespace {
constexpr const char* CrashClip = Vexmor::SoundNames::Car_crash;
constexpr const char* LandingClip = Vexmor::SoundNames::Car_landing;
constexpr const char* ScrapeClip = Vexmor::SoundNames::Car_metal_sliding;
constexpr int EffectsGroup = -1;
// The range of the random pitch, so that repeated hits do not sound the same.
constexpr float MinPitch = 0.7f, MaxPitch = 1.3f;
// km/h at which a crash or a landing is as loud as it gets.
constexpr float LoudSpeed = 100;
constexpr float ScrapeHold = 0.1f;
}  // namespace

void CarCrashSounds::Describe(engine::Fields<CarCrashSounds>& f) {
    f.Action("PlayCrashSoundBySpeed", &CarCrashSounds::PlayCrashSoundBySpeed)
        .Action("PlayLandingSound", &CarCrashSounds::PlayLandingSound)
        .Action("PlayMetalSlidingSound", &CarCrashSounds::PlayMetalSlidingSound);
}

void CarCrashSounds::Awake() { _levelItemCar = GetComponent<LevelItemCar>(); }

void CarCrashSounds::Start() {
    auto add = [this](engine::Ref<engine::AudioSource>& into) -> engine::AudioSource& {
        auto& s = GetObject().AddComponent<engine::AudioSource>();
        s.SetPlayOnAwake(false);
        s.SetSpatialBlend(1);
        into = s;
        return s;
    };
    add(_collisionAudioSource);
    add(_landingAudioSource);
    engine::AudioSource& scrape = add(_metalSlidingAudioSource);
    _audioController = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld());
    // Without a controller the scrape source has no clip and its volume record stays null, which
    // Scrape counts as 1.
    if (Vexmor::AudioController* ac = _audioController.Get()) {
        scrape.SetClip(ac->GetClip(ScrapeClip));
        _metalSlidingData = ac->GetAudioData(ScrapeClip);
    }
    scrape.SetLoop(true);
}

// A car without its LevelItemCar component counts as silent.
bool CarCrashSounds::Sounds() const {
    const LevelItemCar* car = _levelItemCar.Get();
    return car && car->HasDriver() && !car->AiIsEnable;
}

// Stored as a point in game time, so a second call replaces the first, even if it ends sooner.
// Only crash sounds heed it, not landings or scrapes.
void CarCrashSounds::IgnoreCrashSound(float time) { _ignoreCrashSoundTime = GetWorld().Time().Time() + time; }

void CarCrashSounds::PlayOn(engine::AudioSource* source, const char* clipId, float volume) {
    Vexmor::AudioController* ac = _audioController.Get();
    if (!source || !ac) return;
    source->SetPitch(GetWorld().Random().Range(MinPitch, MaxPitch));
    ac->PlayOneShotExternalSource(*source, clipId, EffectsGroup, volume);
}

void CarCrashSounds::PlayCrashSound(float volume) {
    if (!Sounds() || GetWorld().Time().Time() < _ignoreCrashSoundTime) return;
    engine::AudioSource* source = _collisionAudioSource.Get();
    // A hit during a crash sound is dropped, not queued, so a tumbling car does not restart its
    // clip at every contact.
    if (source && source->IsPlaying()) return;
    PlayOn(source, CrashClip, volume);
}

void CarCrashSounds::PlayCrashSoundBySpeed(float speed) {
    // At 50 km/h the share is 0.5 and the volume 0.6; above 100 km/h the clamp holds it at 0.9.
    PlayCrashSound(engine::math::Lerp(0.3f, 0.9f, engine::math::Clamp01(speed / LoudSpeed)));
}

void CarCrashSounds::PlayLandingSound(float volume) {
    if (!Sounds()) return;
    engine::AudioSource* source = _landingAudioSource.Get();
    if (source && source->IsPlaying()) return;
    engine::Log::Info("PlayLandingSound");
    PlayOn(source, LandingClip, volume);
}

void CarCrashSounds::PlayLandingSoundBySpeed(float speed) {
    // Landings start louder than crashes: 50 km/h gives 0.75.
    PlayLandingSound(engine::math::Lerp(0.5f, 1.0f, engine::math::Clamp01(speed / LoudSpeed)));
}

void CarCrashSounds::PlayMetalSlidingSound() {
    if (!Sounds()) return;
    // The old routine has to stop first, or two would raise the same volume and the older one
    // would mute the scrape at its own deadline.
    StopRoutine(_metalSliding);
    _metalSliding = StartRoutine(Scrape());
}

engine::Routine CarCrashSounds::Scrape() {
    Vexmor::AudioController* ac = _audioController.Get();
    // The group volume is read once per start, so a changed setting is heard from the next contact
    // on.
    const float base =
        (_metalSlidingData ? _metalSlidingData->Volume() : 1.0f) * (ac ? ac->GetVolumeByGroup(EffectsGroup) : 1.0f);
    // Each restart pushes the deadline to 0.1 s from now; without new contacts the loop below ends
    // there.
    _metalSlidingSoundTime = GetWorld().Time().Time() + ScrapeHold;
    if (engine::AudioSource* s = _metalSlidingAudioSource.Get()) {
        s->SetMute(false);
        // A scrape kept alive by new contacts goes on where it is rather than starting over with a click.
        if (!s->IsPlaying()) s->Play();
    }
    // The ramp grows by each frame that passes while the scrape lasts, so a restart adds no frame of its own.
    if (engine::AudioSource* s = _metalSlidingAudioSource.Get()) s->SetVolume(_metalSlidingVolume * base);
    for (;;) {
        co_await engine::WaitFrame();
        if (GetWorld().Time().Time() >= _metalSlidingSoundTime) break;
        // Half a second of steady contact brings the ramp to 0.5, which is then multiplied by the
        // base volume.
        _metalSlidingVolume += GetWorld().Time().DeltaTime();
        if (engine::AudioSource* s = _metalSlidingAudioSource.Get()) s->SetVolume(_metalSlidingVolume * base);
    }
    // Reached only when the contacts have stopped, as a restart cuts the routine off earlier. The
    // next scrape therefore starts from silence.
    _metalSlidingVolume = 0;
    // Muted, not stopped: the loop runs on unheard, and the next scrape only has to unmute it.
    if (engine::AudioSource* s = _metalSlidingAudioSource.Get()) s->SetMute(true);
    _metalSliding = {};
}

}  // namespace Dravik
