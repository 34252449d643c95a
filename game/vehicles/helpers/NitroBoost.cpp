/*
 * Each physics step reads the input first, which may start or end a boost, and then runs the
 * timers, which push the body while the boost lasts and count the cooldown down afterwards. The
 * two clocks never run in the same step, and CanBoost needs the cooldown spent and no boost
 * active. State changes are announced through the component's own events, which Start links to the
 * visual effect and to the calls wired in the scene.
 */
#include "game/vehicles/helpers/NitroBoost.h"

#include <glm/geometric.hpp>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Types.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/vehicles/helpers/UiButton_Kavlo.h"

namespace Pellor::Utility {

void NitroBoost::BoostEvents::Describe(engine::Fields<BoostEvents>& f) {
    f.Add("OnBoostStart", &BoostEvents::OnBoostStart)
        .Add("OnBoostEnd", &BoostEvents::OnBoostEnd)
        .Add("OnBoostCooldownStart", &BoostEvents::OnBoostCooldownStart)
        .Add("OnBoostCooldownEnd", &BoostEvents::OnBoostCooldownEnd);
}

void NitroBoost::Describe(engine::Fields<NitroBoost>& f) {
    f.Add("vehicleRigidbody", &NitroBoost::vehicleRigidbody)
        .Add("boostType", &NitroBoost::boostType)
        .Add("activationMode", &NitroBoost::activationMode)
        .Add("boostDirection", &NitroBoost::boostDirection)
        .Add("customBoostDirection", &NitroBoost::customBoostDirection)
        .Add("boostPower", &NitroBoost::boostPower)
        .Add("boostDuration", &NitroBoost::boostDuration)
        .Add("boostCooldown", &NitroBoost::boostCooldown)
        .Add("maxSpeed", &NitroBoost::maxSpeed)
        .Add("activationKey", &NitroBoost::activationKey)
        .Add("useMobileInput", &NitroBoost::useMobileInput)
        .Add("activationButton", &NitroBoost::activationButton)
        .Add("boostCurve", &NitroBoost::boostCurve)
        .Add("nitroVfx", &NitroBoost::nitroVfx)
        .Add("boostStartClip", &NitroBoost::boostStartClip)
        .Add("boostLoopClip", &NitroBoost::boostLoopClip)
        .Add("boostEndClip", &NitroBoost::boostEndClip)
        .Add("audioSource", &NitroBoost::audioSource)
        .Add("boostEvents", &NitroBoost::boostEvents);
}

void NitroBoost::RegisterTypes() {
    auto& types = engine::Types::Global();
    types.RegisterEnum<BoostType>("NitroBoost.BoostType", {{"Linear", BoostType::Linear},
                                                           {"Exponential", BoostType::Exponential},
                                                           {"CustomCurve", BoostType::CustomCurve}});
    types.RegisterEnum<ActivationMode>(
        "NitroBoost.ActivationMode",
        {{"SingleUse", ActivationMode::SingleUse}, {"Toggle", ActivationMode::Toggle}, {"Hold", ActivationMode::Hold}});
    types.RegisterEnum<BoostDirection>("NitroBoost.BoostDirection", {{"Forward", BoostDirection::Forward},
                                                                     {"Backward", BoostDirection::Backward},
                                                                     {"Custom", BoostDirection::Custom}});
    types.RegisterRecord<BoostEvents>("NitroBoost.BoostEvents");
    types.RegisterComponent<NitroBoost>("NitroBoost");
}

void NitroBoost::Start() {
    // A source set in the scene wins, then one already on this object; failing both, one is added,
    // so the clips have somewhere to play.
    if (!audioSource) {
        audioSource = GetComponent<engine::AudioSource>();
        if (!audioSource) audioSource = &GetObject().AddComponent<engine::AudioSource>();
    }
    audioSource->SetSpatialBlend(1);
    // The effect is subscribed only if it is set by now; one assigned later would not be shown or
    // hidden by the boost.
    if (nitroVfx) {
        nitroVfx->SetActive(false);
        OnBoostStart.Add(*this, &NitroBoost::ShowVfx);
        OnBoostEnd.Add(*this, &NitroBoost::HideVfx);
    }
    // The code events are relayed to the scene's lists of the same names, so raising the code
    // event is enough to reach both kinds of listener.
    OnBoostStart.AddCallback(*this, [this] { boostEvents.OnBoostStart.Invoke(); });
    OnBoostEnd.AddCallback(*this, [this] { boostEvents.OnBoostEnd.Invoke(); });
    OnBoostCooldownStart.AddCallback(*this, [this] { boostEvents.OnBoostCooldownStart.Invoke(); });
    OnBoostCooldownEnd.AddCallback(*this, [this] { boostEvents.OnBoostCooldownEnd.Invoke(); });
}

void NitroBoost::FixedUpdate() {
    HandleInput();
    UpdateTimers(GetWorld().Time().FixedDeltaTime());
}

bool NitroBoost::Pressed() const {
    if (GetWorld().Input().GetKey(activationKey)) return true;
    return useMobileInput && activationButton && activationButton->isPressed;
}

void NitroBoost::HandleInput() {
    switch (activationMode) {
        case ActivationMode::Hold:
            // With nothing held this calls EndBoost on every step, which is harmless because it
            // returns at once when no boost is active. Holding on through the cooldown starts the
            // next boost as soon as CanBoost allows it.
            if (!Pressed())
                EndBoost();
            else if (CanBoost())
                StartBoost();
            break;
        case ActivationMode::Toggle: {
            const bool button = useMobileInput && activationButton && activationButton->isPressed;
            if (GetWorld().Input().GetKeyDown(activationKey) || button) {
                // A key press during the cooldown also lands in EndBoost and does nothing there.
                if (CanBoost())
                    StartBoost();
                else
                    EndBoost();
            }
            break;
        }
        case ActivationMode::SingleUse:
            // Letting go doesn't end this boost: it runs until its timer is spent.
            if (Pressed() && CanBoost()) StartBoost();
            break;
    }
}

void NitroBoost::UpdateTimers(float dt) {
    if (isBoosting) {
        if (boostTimer > 0) {
            // The time is taken off before the push, so the first push already counts one step as
            // elapsed. The step that brings the timer to 0 or below still pushes, and the boost
            // ends on the following one.
            boostTimer -= dt;
            Push();
        } else {
            EndBoost();
        }
    } else if (cooldownTimer > 0) {
        cooldownTimer -= dt;
        // The flag makes the start event fire once per cooldown, on the first step counted after
        // the boost rather than inside EndBoost. A cooldown shorter than one step raises its start
        // and end together.
        if (!isCooldownActive) {
            isCooldownActive = true;
            OnBoostCooldownStart();
        }
        if (cooldownTimer <= 0) {
            isCooldownActive = false;
            OnBoostCooldownEnd();
        }
    }
}

void NitroBoost::StartBoost() {
    // State and timers are set before the event goes out, so a listener asking IsBoosting or the
    // remaining time sees the new boost.
    isBoosting = true;
    boostTimer = boostDuration;
    // The cooldown's clock runs only once the boost is over, so it holds the boost's length too.
    cooldownTimer = boostDuration + boostCooldown;
    OnBoostStart();
    if (!audioSource) return;
    if (boostStartClip) audioSource->PlayOneShot(boostStartClip);
    if (boostLoopClip) {
        audioSource->SetClip(boostLoopClip);
        audioSource->SetLoop(true);
        audioSource->Play();
    }
}

void NitroBoost::EndBoost() {
    // This guard keeps the end event and the end clip to one per boost, however often the input
    // code calls in.
    if (!isBoosting) return;
    boostTimer = 0;
    isBoosting = false;
    OnBoostEnd();
    if (!audioSource) return;
    // The loop is stopped before the end clip starts, so the stop can't act on that clip. A source
    // that isn't looping is left to play out its start clip.
    if (audioSource->Loop()) audioSource->Stop();
    if (boostEndClip) audioSource->PlayOneShot(boostEndClip);
}

void NitroBoost::Push() {
    if (!vehicleRigidbody) return;
    // The limit compares the whole velocity, sideways and vertical motion included. Above it only
    // the force is withheld; the boost's time keeps running.
    if (maxSpeed > 0 && glm::length(vehicleRigidbody->Velocity()) >= maxSpeed) return;
    engine::Vec3 direction = engine::math::Forward;
    switch (boostDirection) {
        case BoostDirection::Forward:
            direction = GetObject().Forward();
            break;
        case BoostDirection::Backward:
            direction = -GetObject().Forward();
            break;
        case BoostDirection::Custom:
            // The vector isn't normalised here, so its length matters as well as its direction.
            direction = GetObject().TransformDirection(customBoostDirection);
            break;
    }
    float force = boostPower;
    if (boostType == BoostType::Exponential) {
        // The factor is the elapsed time in seconds, so the force climbs in a straight line: with
        // a power of 1000 it is 1000 after one second and 4000 after four.
        force = boostPower * (boostDuration - boostTimer);
    } else if (boostType == BoostType::CustomCurve) {
        // With 2 s left of 5 the curve is read at 0.6, and the default straight curve then gives
        // 600 of 1000. The test on the duration avoids dividing by zero.
        force = boostPower * boostCurve.Evaluate(boostDuration > 0 ? (boostDuration - boostTimer) / boostDuration : 1);
    }
    vehicleRigidbody->AddForce(direction * force, engine::ForceMode::Force);
}

void NitroBoost::SetVfx(bool shown) {
    if (nitroVfx) nitroVfx->SetActive(shown);
}

}  // namespace Pellor::Utility
