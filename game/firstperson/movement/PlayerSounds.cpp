/*
 * Plays the player's sounds in answer to movement and health events. Start hooks the manager into
 * the event lists of its neighbouring components, and each handler picks a numbered variant and
 * passes its id to the audio controller. Footsteps arrive by another route: a separate trigger
 * component finds the manager and forwards its walk and run calls to it.
 */
#include "game/firstperson/movement/PlayerSounds.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/health/HealthManager.h"
#include "game/firstperson/movement/Collisions.h"
#include "game/firstperson/movement/Locomotion.h"
#include "game/firstperson/movement/Posture.h"

namespace FPC {

void SFXManager::Start() {
    auto* player = GetObject().GetComponent<LevelItemPlayer>();
    // The handlers sit in lists owned by other components, so they hold a reference that is
    // checked on each call instead of a bare this.
    engine::Ref<SFXManager> self(this);
    if (auto* jumping = GetObject().GetComponent<Jumping>()) {
        jumping->OnJump.emplace_back([self] {
            if (auto* s = self.Get()) s->PlayJumpSFX();
        });
    }
    if (auto* collisions = player ? player->collisions.Get() : GetObject().GetComponent<Collisions>()) {
        collisions->onFall.emplace_back([self](float distance) {
            if (auto* s = self.Get()) s->PlayLandSFX(distance);
        });
    }
    if (auto* sliding = GetObject().GetComponent<Sliding>()) {
        sliding->OnSlide.emplace_back([self] {
            if (auto* s = self.Get()) s->PlaySlideSFX();
        });
    }
    if (auto* health = GetObject().GetComponent<HealthManager>()) {
        health->OnDamage.emplace_back([self] {
            if (auto* s = self.Get()) s->PlayDamagedSFX();
        });
        health->OnDeath.emplace_back([self] {
            if (auto* s = self.Get()) s->PlayDeathSFX();
        });
    }
}

void SFXManager::PlaySound(const std::string& id) {
    // Without an audio controller in the world the request is dropped silently.
    if (auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld()))
        audio->PlayOneShot(id, 1);
}

void SFXManager::PlayNumbered(const char* id, int first, int last) {
    // The number is appended to the id, so "PlayerJump" with 1 and 2 asks for "PlayerJump1" or
    // "PlayerJump2".
    PlaySound(std::string(id) + std::to_string(GetWorld().Random().Range(first, last + 1)));
}

void SFXManager::PlayJumpSFX() { PlayNumbered("PlayerJump", 1, 2); }

void SFXManager::PlayWalkSFX() { PlayNumbered("PlayerFootstep", 1, 7); }

void SFXManager::PlayLandSFX(float distance) {
    // Drops of one metre or less stay silent, so a step of 0.8 makes no landing sound.
    if (distance > 1) PlayNumbered("PlayerLand", 1, 3);
}

void SFXManager::PlayDamagedSFX() {
    const double now = GetWorld().Time().Time();
    // Hits during the pause are skipped and do not extend it, because the next time is moved only
    // when a sound plays. Steady damage therefore still sounds at intervals.
    if (now <= _damagedSFXNextTime) return;
    _damagedSFXNextTime = now + PainPause;
    PlayNumbered("PlayerHurtSFX", 1, 2);
}

void FootstepSFXTrigger::Describe(engine::Fields<FootstepSFXTrigger>& f) {
    f.Add("_SFXManager", &FootstepSFXTrigger::_SFXManager)
        .Action("PlayWalkSFX", &FootstepSFXTrigger::PlayWalkSFX)
        .Action("PlayRunSFX", &FootstepSFXTrigger::PlayRunSFX);
}

void FootstepSFXTrigger::Awake() {
    // A manager assigned beforehand wins over the search.
    if (_SFXManager) return;
    std::vector<SFXManager*> all;
    // If several managers carry the tag, the last one found is kept. With two or more and no tag
    // among them, the reference stays empty and footsteps are silent.
    GetWorld().FindAll(all, true);
    // The player's object is tagged "Player"; a scene without the tag has one player all the same.
    for (SFXManager* s : all)
        if (s->GetObject().Tag() == "Player" || (!_SFXManager && all.size() == 1))
            _SFXManager = engine::Ref<SFXManager>(s);
}

void FootstepSFXTrigger::PlayWalkSFX() {
    if (auto* s = _SFXManager.Get()) s->PlayWalkSFX();
}

void FootstepSFXTrigger::PlayRunSFX() {
    if (auto* s = _SFXManager.Get()) s->PlayRunSFX();
}

}  // namespace FPC
