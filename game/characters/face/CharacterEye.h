#pragma once
// A character's eye: blinks with its pair by swapping the eyeball's material, glances about while the character's
// AI has no target, and follows that target. At most ten eyes of the scene do this work at once.

#include <array>
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/characters/face/EyeBlink.h"

namespace engine {
class MeshRenderer;
}
class CharacterAi;
class CharacterBottle;
class LevelItemCharacter;

class CharacterEye : public engine::Component {
public:
    static constexpr size_t Slots = 10;
    // Blinks and glances draw from a stream of their own: what the eyes do never moves the world's other draws.
    static constexpr std::string_view RandomStream = "eyes";
    static void Describe(engine::Fields<CharacterEye>& f);

    engine::Vec3 Dir{0};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    void LateUpdate() override;

    void Blink();
    // Replaces the eye by a loose, pushed copy and hides the eye.
    void ExplodeEye();
    void Look(engine::Vec3 direction);
    void SetRandomRotation(engine::Quat rotation);
    bool IsCanShow() const;
    bool IsClosed() const { return _blink.closed; }

private:
    void Glance(float now);

    std::string _blinkMaterial;
    engine::Ref<LevelItemCharacter> _character;
    std::string _eyePart;
    engine::Ref<CharacterBottle> _bottle;
    engine::Ref<CharacterEye> _otherEye;
    engine::Ref<engine::MeshRenderer> _eyeMesh;
    engine::Ref<engine::Object> _transform;
    // Whose target the pupil follows.
    engine::Ref<CharacterAi> _characterAi;
    float _randomRotateCooldown = 1.5f;
    float _blinkCoolDown = 2;
    float _blinkCloseTime = 0.06f;

    engine::Quat _target{1, 0, 0, 0};
    engine::Quat _startRotation{1, 0, 0, 0};
    engine::Quat _lastTargetRotation{0, 0, 0, 0};
    float _randomRotateCooldownTimer = 0;
    // The blink timers, the count and the eye's own and closed materials.
    EyeBlink _blink;
};
