#pragma once
// The character's model: copies poses between the animated and the physics skeleton after every frame, switches
// the objects of the detail states and the shadow, and hands the equip point to the character.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/characters/CharacterVisualState.h"
#include "game/characters/body/CharacterRagDoll.h"

class LevelItemCharacter;
class LevelShadow;

// One detail state's objects: what is drawn, and what runs.
class CharacterStateContainer : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterStateContainer>& f);
    void ShowLogic(bool on);
    void ShowVisual(bool on);
    engine::Ref<engine::Object> Visual;
    engine::Ref<engine::Object> Logic;

private:
    std::vector<engine::Ref<engine::Object>> _extraVisual;
};

class CharacterModel : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterModel>& f);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void ShowVisualState(CharacterVisualState state, bool isSeen);
    void SetSeen(bool isSeen);

private:
    void SnapAnimatedToPhysics();
    void OnStartGettingUp() { SnapAnimatedToPhysics(); }
    void OnRagDollState(CharacterRagDoll::State state);

    void RecordRestPose();
    void RestoreRestPose();

    // Without an animated skeleton the limbs hold their rest pose, recorded at start, whenever animated.
    struct RestPose {
        engine::Ref<engine::Object> limb;
        engine::Vec3 position{0};
        engine::Quat rotation{1, 0, 0, 0};
    };
    std::vector<RestPose> _restPose;
    engine::Ref<LevelItemCharacter> _character;
    engine::Ref<CharacterRagDoll> _ragDoll;
    engine::Ref<LevelShadow> _shadow;
    engine::Ref<engine::Object> _equip;
    engine::Ref<CharacterStateContainer> _heavy;
    engine::Ref<CharacterStateContainer> _constant;
    engine::Ref<CharacterStateContainer> _light;
    std::vector<engine::Ref<engine::Object>> _visual;
    std::vector<engine::Ref<engine::Object>> _fallowList;
    std::vector<engine::Ref<engine::Object>> _fallowListTarget;
    std::vector<engine::Ref<engine::Object>> _bodyList;
    std::vector<engine::Ref<engine::Object>> _bodyListTarget;
};
