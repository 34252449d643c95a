#pragma once
// A volume of the map whose characters hunt. In Edit mode, a character put into it becomes an immortal hunter and
// one taken out becomes a mortal passer-by again. In Play mode it checks every 5 s: while anybody else is in the
// level the hunters roam, and once nobody is left they go back to where the hunt began and wait there.

#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "framework/level/LevelMaster.h"

class CharacterAiBehaviourHunter;
class LevelItemCharacter;

class HunterZone : public Vexmor::LevelBehaviour {
public:
    static void Describe(engine::Fields<HunterZone>&) {}

    static constexpr float CheckSeconds = 5;

    void AddHunter(LevelItemCharacter& character);
    void RemoveHunter(LevelItemCharacter& character);
    void StartHunt();
    void EndHunt();

    bool IsHunter(const LevelItemCharacter& character) const;
    bool IsHuntStarted() const { return _huntStarted; }
    // The zone's hunters still alive as objects, in the order they came.
    std::vector<LevelItemCharacter*> Hunters() const;

    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // Each hunter keeps its own place, so that removing one never hands its place to another; a hunter that came
    // after the hunt began has none until the next hunt records it.
    struct Hunter {
        engine::Ref<LevelItemCharacter> Character;
        std::optional<engine::Vec3> Position;
    };

    bool IsPlayMode() const;
    static LevelItemCharacter* CharacterOf(engine::Collider& collider);
    static CharacterAiBehaviourHunter* BehaviourOf(LevelItemCharacter& character);
    // Others in the level: registered characters that are no hunters here, dead ones included.
    int CountPrey() const;

    std::vector<Hunter> _hunters;
    double _timeCheck = 0;
    bool _huntStarted = false;
};
