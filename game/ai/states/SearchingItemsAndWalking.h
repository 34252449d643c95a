#pragma once
// The idle life of a character: walking its path or around, greeting whoever it meets, picking up a weapon lying
// around and getting into a car nobody drives.

#include "engine/core/Handle.h"
#include "game/ai/CharacterAiBehaviour.h"
#include "game/level/items/LevelItem.h"

namespace CharacterAiDefaultStates {

class SearchingItemsAndWalking : public CharacterAiBehaviour::CharacterAiBehaviourState {
public:
    SearchingItemsAndWalking() = default;
    explicit SearchingItemsAndWalking(CharacterAi* ai) : CharacterAiBehaviourState(ai) {}

    // Seconds of game time.
    float MaxTime = 120;
    float ChangeDirectionTime = 30;

    // Nothing equipped for 120 s.
    bool DoINeedToFindEquip() const;
    void ItemSearching();
    void UsualMove();
    // The weapon or car the character heads for, or none.
    LevelItem* ClosesItem() const { return _closesItem.Get(); }

    static constexpr float EquipWaitSeconds = 120;
    static constexpr float TakeDistance = 2.5f;
    static constexpr float WalkRange = 10;
    static constexpr float FarWaypoint = 20;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnEnd(bool change) override;

private:
    double _changeDirectionTimer = 0;
    double _exitTimer = 0;
    float _lookCoolDown = 1;
    double _lookCoolDownTimer = 0;
    engine::Ref<LevelItem> _closesItem;
};

}  // namespace CharacterAiDefaultStates
