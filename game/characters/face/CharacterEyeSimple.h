#pragma once
// A light eye for figures and the skromnik: blinks with its pair and keeps looking at one scene object, or holds
// still for a while when locked.

#include <string>

#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/characters/face/EyeBlink.h"

namespace engine {
class MeshRenderer;
}

class CharacterEyeSimple : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterEyeSimple>& f);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void Blink();
    // Holds the eye at its first rotation for time seconds; a later call starts the time again.
    void LookAtStart(float time);
    bool IsClosed() const { return _blink.closed; }
    bool IsLocked() const { return _lock; }

private:
    // The rotation that turns the eye's back to the target, in its parent's space.
    engine::Quat AwayFromTarget() const;
    engine::Routine Lock(float time);

    std::string _blinkMaterial;
    engine::Ref<CharacterEyeSimple> _otherEye;
    engine::Ref<engine::MeshRenderer> _eyeMesh;
    float _blinkCoolDown = 2;
    float _blinkCloseTime = 0.06f;
    engine::Ref<engine::Object> _target;

    // The blink timers, the count and the eye's own and closed materials.
    EyeBlink _blink;
    engine::RoutineHandle _lockRoutine;
    bool _lock = false;
    engine::Quat _startRotation{1, 0, 0, 0};
    // Its own draws, so that blinking leaves the world's sequence as it was.
    engine::Random _random;
};
