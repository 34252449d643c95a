#pragma once
// A light eye for figures and the skromnik: blinks with its pair and keeps looking at one scene object, or holds
// still for a while when locked.

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class CharacterEyeSimple : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterEyeSimple>& f);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void Blink();
    // Holds the eye at its first rotation for time seconds; a later call starts the time again.
    void LookAtStart(float time);
    bool IsClosed() const { return _closed; }
    bool IsLocked() const { return _lock; }

private:
    // The rotation that turns the eye's back to the target, in its parent's space.
    engine::Quat AwayFromTarget() const;
    void SetMaterial(bool closed);
    engine::Routine Lock(float time);

    std::string _blinkMaterial;
    engine::Ref<CharacterEyeSimple> _otherEye;
    engine::Ref<engine::MeshRenderer> _eyeMesh;
    float _blinkCoolDown = 2;
    float _blinkCloseTime = 0.06f;
    engine::Ref<engine::Object> _target;

    float _blinkCoolDownTimer = 0;
    float _blinkCloseTimeTimer = 0;
    int _blinkCount = 0;
    bool _closed = false;
    std::shared_ptr<engine::Material> _originalMaterial;
    std::shared_ptr<engine::Material> _closedMaterial;
    engine::RoutineHandle _lockRoutine;
    bool _lock = false;
    engine::Quat _startRotation{1, 0, 0, 0};
    // Its own draws, so that blinking leaves the world's sequence as it was.
    engine::Random _random;
};
