#pragma once
// The hands and the weapon in them move with the player: the hands' animator rests, and bobs on landings, and the
// weapon model tilts against the look movement.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/firstperson/LevelItemPlayer.h"

namespace engine {
class Animator;
}

namespace FPC {

class InputManager;
class PlayerState;

// On the parent of the item manager, next to the hands' animator (integer parameter "State", clips "Jump" and
// "Land").
class FirstPersonItemHeadbob : public engine::Component {
public:
    static void Describe(engine::Fields<FirstPersonItemHeadbob>& f);
    static constexpr int LandState = 5;

    engine::Ref<LevelItemPlayer> _levelPlayerController;
    // Set by the aim of the view in hand.
    bool Aiming = false;
    // The melee and tool views switch the movement animations off while they are shown.
    bool PlayMovementAnimations = true;

    void Start() override;
    void Update() override;
    void PlayJumpHeadbob();
    void PlayLandingHeadbob();

    int State() const { return _state; }
    bool PlayingJump() const { return _playJumpHeadbob; }
    bool PlayingLand() const { return _playLandHeadbob; }
    float JumpClipLength() const { return _jumpClipLength; }
    float LandClipLength() const { return _landClipLength; }

private:
    engine::Routine ClearAfter(float seconds, bool& flag);

    engine::Ref<PlayerState> _playerState;
    engine::Ref<engine::Animator> _anim;
    float _jumpClipLength = 0;
    float _landClipLength = 0;
    bool _playJumpHeadbob = false;
    bool _playLandHeadbob = false;
    int _state = 0;
};

// On the weapon model: tilts it against the look input, eased, and snaps it straight while the aim is held.
class FirstPersonSway : public engine::Component {
public:
    static void Describe(engine::Fields<FirstPersonSway>& f);

    float swayAmount = 1;
    float rotationClamp = 4;
    float lerpSpeed = 8;
    float aimSwayMultiplier = 0.2f;
    float xSwayMultiplier = 1;
    float ySwayMultiplier = 1;
    float zSwayMultiplier = 1;
    float swayMultiplier = 1;

    void AimSway(bool value) { swayMultiplier = value ? aimSwayMultiplier : 1; }
    engine::Vec2 TargetRotation() const { return _targetRot; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float _aimSway = 1;
    engine::Ref<InputManager> _inputManager;
    engine::Vec2 _targetRot{0};
};

}  // namespace FPC
