/*
 * Moves the held item by two separate routes. The headbob turns player flags and landing events
 * into the animator's "State" integer, with timers of clip length clearing the bob flags. The sway
 * turns camera input into a clamped, eased tilt and writes it to the weapon's local angles every
 * frame. A missing player state counts as standing still, and a missing input hub counts as
 * aiming, so both settle at rest.
 */
#include "game/firstperson/items/ViewModelMotion.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/input/InputManager.h"
#include "game/firstperson/input/LevelInputPlayerController.h"
#include "game/firstperson/movement/Collisions.h"
#include "game/firstperson/movement/Locomotion.h"
#include "game/level/master/LevelMasterWrapper.h"

namespace FPC {

void FirstPersonItemHeadbob::Describe(engine::Fields<FirstPersonItemHeadbob>& f) {
    f.Add("_levelPlayerController", &FirstPersonItemHeadbob::_levelPlayerController);
}

void FirstPersonItemHeadbob::Start() {
    PlayMovementAnimations = true;
    _anim = GetObject().GetComponent<engine::Animator>();
    if (_anim) {
        _jumpClipLength = _anim->ClipLength("Jump");
        _landClipLength = _anim->ClipLength("Land");
    }
    LevelItemPlayer* p = _levelPlayerController.Get();
    if (!p) return;
    _playerState = p->playerState;
    // The jumping and collisions references must be set on the player by now: OnJumpAndLand skips
    // whichever is empty and does not try again.
    OnJumpAndLand(
        *p, *this, [this] { PlayJumpHeadbob(); }, [this] { PlayLandingHeadbob(); });
}

// The flag is held by reference across the wait, so it has to be a member of this component and
// not a local of the caller.
engine::Routine FirstPersonItemHeadbob::ClearAfter(float seconds, bool& flag) {
    co_await engine::WaitSeconds(seconds);
    flag = false;
}

// A new timer leaves the earlier ones running: the first to end clears the flag.
void FirstPersonItemHeadbob::PlayJumpHeadbob() {
    if (Aiming) return;
    StartRoutine(ClearAfter(_jumpClipLength, _playJumpHeadbob));
    _playJumpHeadbob = true;
}

void FirstPersonItemHeadbob::PlayLandingHeadbob() {
    if (Aiming) return;
    StartRoutine(ClearAfter(_landClipLength, _playLandHeadbob));
    _playLandHeadbob = true;
}

void FirstPersonItemHeadbob::Update() {
    const PlayerState* s = _playerState.Get();
    const bool still = !s || s->idle || s->inAir || s->climbing || s->sliding;
    // A landing bob outranks the resting cases below, so it shows even when the player stands
    // still. Aiming cancels it at once, although the flag stays set until its timer ends.
    if (_playLandHeadbob && !Aiming) {
        _state = LandState;
    } else if (Aiming || !PlayMovementAnimations || still) {
        _state = 0;
    }
    // Walking or running on the ground keeps the state as it is.
    if (_anim) _anim->SetInteger("State", _state);
}

void FirstPersonSway::Describe(engine::Fields<FirstPersonSway>& f) {
    f.Add("swayAmount", &FirstPersonSway::swayAmount)
        .Add("rotationClamp", &FirstPersonSway::rotationClamp)
        .Add("lerpSpeed", &FirstPersonSway::lerpSpeed)
        .Add("aimSwayMultiplier", &FirstPersonSway::aimSwayMultiplier)
        .Add("xSwayMultiplier", &FirstPersonSway::xSwayMultiplier)
        .Add("ySwayMultiplier", &FirstPersonSway::ySwayMultiplier)
        .Add("zSwayMultiplier", &FirstPersonSway::zSwayMultiplier);
}

namespace {
// Walks from level master to play controller to input manager, and gives null if a link is not
// there yet.
InputManager* PlayHub(engine::World& world) {
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(world);
    auto* play = master ? master->GetController<LevelInputPlayerController>() : nullptr;
    return play ? play->GetInputManager() : nullptr;
}
}  // namespace

void FirstPersonSway::Awake() { _inputManager = PlayHub(GetWorld()); }

void FirstPersonSway::Start() {
    // A weapon made with the map may wake before the play controller joins the level.
    if (!_inputManager) _inputManager = PlayHub(GetWorld());
    swayMultiplier = 1;
    _aimSway = xSwayMultiplier;
}

void FirstPersonSway::Update() {
    const InputManager* hub = _inputManager.Get();
    if (!hub || hub->aim) {
        // Aiming holds the weapon straight at once.
        _targetRot = engine::Vec2{0};
    } else {
        engine::Vec2 v = hub->cameraInput * swayAmount * swayMultiplier;
        // Limits the length rather than each axis, which keeps the tilt's direction: with a clamp
        // of 4, (6, 8) has length 10 and becomes (2.4, 3.2).
        if (glm::length(v) > rotationClamp) v = glm::normalize(v) * rotationClamp;
        // Closes part of the gap each frame: speed 8 at 1/60 s covers about 13% of it. With no
        // look input v is zero, so the same step brings the weapon back upright.
        _targetRot += (v - _targetRot) * glm::clamp(lerpSpeed * GetWorld().Time().DeltaTime(), 0.0f, 1.0f);
    }
    // The vertical look pitches the weapon; the horizontal one yaws and rolls it.
    GetObject().SetLocalEulerAngles(engine::Vec3{xSwayMultiplier * -_targetRot.x * _aimSway,
                                                 _aimSway * ySwayMultiplier * _targetRot.y,
                                                 _aimSway * zSwayMultiplier * _targetRot.y});
}

}  // namespace FPC
