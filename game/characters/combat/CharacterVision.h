#pragma once
// Small parts a character template may carry: a trigger that keeps the level items inside it, an arming with a
// random item soon after start, and fixed bends of the hands while fighting with an item.

#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider;
}
class LevelItem;
class LevelItemEquip;
class LevelItemCharacter;

class CharacterVision : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterVision>& f);
    engine::Event<LevelItem&> OnInteractEvent;
    engine::Event<LevelItem&> OnInteractLeaveEvent;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // Items gone from the scene are dropped first.
    const std::vector<engine::Ref<LevelItem>>& Interactions();
    void Enable(bool on);

private:
    engine::Ref<engine::Collider> _collider;
    std::vector<engine::Ref<LevelItem>> _interactions;
};

class CharacterInitializerAutoEquip : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterInitializerAutoEquip>& f);
    void Start() override;
    void It();
    LevelItemEquip* Made() const { return _q.Get(); }

private:
    engine::Routine Later(float seconds);
    // Object templates of the items to pick from.
    std::vector<std::string> _equips;
    engine::Ref<LevelItemEquip> _q;
};

class CharacterInCombatHandsExtraRotation : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterInCombatHandsExtraRotation>& f);
    // After the animation has posed the body this frame.
    void LateUpdate() override;

private:
    engine::Ref<LevelItemCharacter> _character;
    std::vector<engine::Ref<engine::Object>> _hands;
    std::vector<engine::Vec3> _handsExtraRotation;
};
