/*
 * Turns one wheel's slip into skid marks, smoke and a looping sound. Update runs SlipLogic from
 * skidTotal unless brake smoke is active; PlayBrakeSmoke and StopBrakeSmoke bracket that second
 * mode, which takes over the fast smoke and the sound. AdaptForSpeed picks the smoke that slipping
 * uses. The modes share lastSkid, which links each mark section to the one before, and _atRest,
 * which lets an idle wheel skip its update.
 */
#include "game/vehicles/effects/WheelSkid.h"

#include <exception>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/effects/Skidmarks.h"
#include "game/vehicles/effects/TireSmoke.h"

namespace Dravik {

namespace math = engine::math;

namespace {
// The sound-effects group.
constexpr int EffectsGroup = -1;
// km/h at which the fast smoke takes over, and over which it thickens to full.
constexpr float FastSmokeSpeed = 100;
// Slip above this draws marks and smokes.
constexpr float MarkSlip = 0.5f;
// m/s of the body below which a slip is not heard.
constexpr float AudibleSpeed = 15;
constexpr std::uint8_t BrakeMarkAlpha = 127;
constexpr float BrakeVolumeShare = 0.5f;
// Together these give a pitch from 0.8 at a standstill to 1.2 at top speed.
constexpr float MinPitch = 0.8f;
constexpr float PitchRange = 0.4f;
}  // namespace

void WheelSkid::Describe(engine::Fields<WheelSkid>& f) {
    f.Add("_fastSmoke", &WheelSkid::_fastSmoke)
        .Add("_slowSmoke", &WheelSkid::_slowSmoke)
        .Add("_id", &WheelSkid::_id)
        .Add("skidTotal", &WheelSkid::skidTotal)
        .Add("lastSkid", &WheelSkid::lastSkid)
        .Add("_brakeSmokeIsActive", &WheelSkid::_brakeSmokeIsActive);
}

void WheelSkid::Start() {
    // Found first, as both the clip below and ChangeSoundSettings depend on it.
    _audioController = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld());
    // The smoke rises from the wheel's lowest point, so radius must be set before Start.
    const engine::Vec3 bottom{0, -radius, 0};
    if (TireSmoke* s = _fastSmoke.Get()) s->GetObject().SetLocalPosition(bottom);
    if (TireSmoke* s = _slowSmoke.Get()) s->GetObject().SetLocalPosition(bottom);
    _currentSmoke = _slowSmoke;

    if (engine::AudioSource* source = GetComponent<engine::AudioSource>()) {
        _skidSound = source;
        if (Vexmor::AudioController* ac = _audioController.Get()) source->SetClip(ac->GetClip(_id));
        source->SetMute(true);
        source->SetLoop(true);
    }
    if (Vexmor::GameManager* m = Vexmor::GameManager::Of(GetWorld())) {
        _eventSubscriberLocal =
            std::make_unique<Vexmor::EventSubscriberMonoLocal<Vexmor::GameEvent>>(*this, m->GameEvents());
        // The handler captures this, which is why OnDestroy ends the subscription.
        _eventSubscriberLocal->Subscribe(Vexmor::EventHandler<Vexmor::ChangeSoundSettingsEvent>(
            [this](Vexmor::ChangeSoundSettingsEvent&) { ChangeSoundSettings(); }));
    }
    ChangeSoundSettings();
    if (CarExternalControl* control = carExternalControl.Get()) {
        control->OnDriverChanged.Add(*this, &WheelSkid::HandlerDriverChanged);
        _subscribed = true;
        // The event tells only of later changes, so the present driver is applied by hand.
        HandlerDriverChanged(control->HasDriver() ? control->GetLevelItemCar() : nullptr);
    }
}

void WheelSkid::OnDestroy() {
    if (CarExternalControl* control = carExternalControl.Get(); control && _subscribed)
        control->OnDriverChanged.Remove(*this, &WheelSkid::HandlerDriverChanged);
    if (_eventSubscriberLocal) _eventSubscriberLocal->Destroy();
}

// The loop runs, muted until the wheel slips, only while someone drives: a parked car plays nothing.
void WheelSkid::HandlerDriverChanged(LevelEntity* driver) {
    engine::AudioSource* source = _skidSound.Get();
    if (!source) return;
    source->SetEnabled(driver != nullptr);
    if (!driver)
        source->Stop();
    else if (!source->IsPlaying())
        source->Play();
}

void WheelSkid::ChangeSoundSettings() {
    Vexmor::AudioController* ac = _audioController.Get();
    const Vexmor::AudioClipData* record = ac ? ac->GetAudioData(_id) : nullptr;
    // A missing record or controller counts as 1. A clip volume of 0.8 in a group at 0.5 gives
    // 0.4. The result is only stored here; the sound takes it when SlipLogic or PlayBrakeSmoke
    // next sets a volume.
    _globalVolume = (record ? record->Volume() : 1.0f) * (ac ? ac->GetVolumeByGroup(EffectsGroup) : 1.0f);
}

void WheelSkid::Update() {
    // A wheel that does not slip, with its smoke and sound already stopped, has nothing to do.
    if (skidTotal <= 0 && _atRest) return;
    const CarExternalControl* control = carExternalControl.Get();
    engine::AudioSource* sound = _skidSound.Get();
    if (control && sound) {
        const float top = control->MaxSpeed();
        // Half the top speed gives a pitch of 1. A top speed of zero is kept out of the division.
        sound->SetPitch(MinPitch + PitchRange * math::Clamp01(top > 0 ? control->Speed() / top : 0.0f));
    }
    // Without this test a wheel with no slip would mute the sound and stop the smoke that braking
    // has just started.
    if (!_brakeSmokeIsActive) SlipLogic();
}

void WheelSkid::SlipLogic() {
    engine::AudioSource* sound = _skidSound.Get();
    TireSmoke* smoke = _currentSmoke.Get();
    if (skidTotal <= 0) {
        if (sound) sound->SetMute(true);
        // Ends the mark: the next slip begins a new one instead of being joined to this place.
        lastSkid = -1;
        if (smoke) smoke->StopSmoke();
        _atRest = true;
        return;
    }
    _atRest = false;
    const float o = math::Clamp01(skidTotal);
    if (o > MarkSlip && smoke) {
        if (Skidmarks* marks = skidmarks.Get()) lastSkid = marks->AddSkidMark(skidPoint, normal, o, lastSkid);
        smoke->PlaySmoke();
        if (sound) {
            const CarExternalControl* control = carExternalControl.Get();
            const LevelItemCar* car = control ? control->GetLevelItemCar() : nullptr;
            const engine::Rigidbody* body = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
            // This only unmutes. A car that slows below the limit during the same slip stays
            // audible until the slip drops or ends.
            if (body && glm::length(body->Velocity()) > AudibleSpeed) sound->SetMute(false);
            // Full slip reaches a third of the volume: a slip of 0.9 at a global volume of 0.8
            // plays at 0.24.
            sound->SetVolume(math::Clamp01(o / 3 * _globalVolume));
        }
    } else if (smoke) {
        // The mark resumes from its last section when the slip comes back.
        smoke->StopSmoke();
        if (sound) sound->SetMute(true);
    }
}

void WheelSkid::AdaptForSpeed(float speed) {
    // Brake smoke uses the fast smoke at full value, which the lines below would stop or thin out.
    if (_brakeSmokeIsActive) return;
    if (speed < FastSmokeSpeed) {
        // The smoke being left is stopped here, since SlipLogic only ever stops the current one.
        if (TireSmoke* s = _fastSmoke.Get()) s->StopSmoke();
        _currentSmoke = _slowSmoke;
    } else {
        if (TireSmoke* s = _slowSmoke.Get()) s->StopSmoke();
        _currentSmoke = _fastSmoke;
    }
    if (TireSmoke* s = _fastSmoke.Get())
        s->AdaptForValue01(speed > FastSmokeSpeed ? (speed - FastSmokeSpeed) / FastSmokeSpeed : 0.0f);
}

void WheelSkid::PlayBrakeSmoke() {
    if (Skidmarks* marks = skidmarks.Get()) {
        try {
            // Set again before each mark, because slip marks write their own opacity into the same
            // colour.
            marks->black[3] = BrakeMarkAlpha;
            lastSkid = marks->AddSkidMark(skidPoint, normal, marks->black, lastSkid);
        } catch (const std::exception& e) {
            engine::Log::Error("'{}': a brake mark failed: {}", GetObject().Path(), e.what());
        }
    }
    TireSmoke* fast = _fastSmoke.Get();
    // Makes Update run SlipLogic once braking is over, even without slip, so that it ends the
    // brake mark.
    _atRest = false;
    // Repeated calls while braking add marks but don't start the smoke again.
    if (!_brakeSmokeIsActive && fast) fast->PlaySmoke();
    if (fast) fast->AdaptForValue01(1);
    _brakeSmokeIsActive = true;
    if (engine::AudioSource* sound = _skidSound.Get()) {
        sound->SetVolume(_globalVolume * BrakeVolumeShare);
        sound->SetMute(false);
    }
}

void WheelSkid::StopBrakeSmoke() {
    // Without a brake smoke to end, going on would mute a slip that is sounding.
    if (!_brakeSmokeIsActive) return;
    if (TireSmoke* s = _fastSmoke.Get()) s->StopSmoke();
    _brakeSmokeIsActive = false;
    if (engine::AudioSource* sound = _skidSound.Get()) sound->SetMute(true);
}

void WheelSkid::SetPrewarm(bool prewarm) {
    // Both smokes are set, since either may become the current one.
    if (TireSmoke* s = _fastSmoke.Get()) s->SetPrewarm(prewarm);
    if (TireSmoke* s = _slowSmoke.Get()) s->SetPrewarm(prewarm);
}

void WheelSkid::StopAllSmoke() {
    if (TireSmoke* s = _fastSmoke.Get()) s->StopSmoke();
    if (TireSmoke* s = _slowSmoke.Get()) s->StopSmoke();
    // The last step's slip would otherwise go on smoking and marking where the stopped car stands.
    skidTotal = 0;
    // The next mark starts fresh rather than being joined to where the car stopped.
    lastSkid = -1;
}

}  // namespace Dravik
