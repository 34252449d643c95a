#pragma once
// The first-person player's own sounds, by clip id: jumps, footsteps, landings, slides, pain and death.

#include <string>

#include "engine/scene/Component.h"

namespace FPC {

class SFXManager : public engine::Component {
public:
    static constexpr float PainPause = 3;

    void PlaySound(const std::string& id);
    void PlayJumpSFX();
    void PlayWalkSFX();
    void PlayRunSFX() { PlayWalkSFX(); }
    void PlaySlideSFX() { PlaySound("PlayerSliding"); }
    void PlayLandSFX(float distance);
    void PlayDamagedSFX();
    void PlayDeathSFX() { PlaySound("PlayerDeathSFX"); }

    void Start() override;

private:
    // A clip id followed by a whole number drawn from first to last, both included.
    void PlayNumbered(const char* id, int first, int last);
    double _damagedSFXNextTime = 0;
};

// Lets an animation's footstep key frames sound the player's steps.
class FootstepSFXTrigger : public engine::Component {
public:
    static void Describe(engine::Fields<FootstepSFXTrigger>& f);
    engine::Ref<SFXManager> _SFXManager;
    void PlayWalkSFX();
    void PlayRunSFX();
    void Awake() override;
};

}  // namespace FPC
