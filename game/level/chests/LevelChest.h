#pragma once
// Airdrop chests: a spawner drops one at a time on a parachute near one of its places; the chest lands, lights
// its beam, and opens the chest window with the two prize lists rolled when it appeared.

#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "framework/level/LevelMaster.h"
#include "game/firstperson/interaction/CameraRayCast.h"
#include "game/level/data/GameData.h"

namespace engine {
class Rigidbody;
}

class LevelChest : public Vexmor::LevelBehaviour, public FPC::IInteractable {
public:
    // A chest placed by hand lives this long.
    static constexpr float DefaultLifeSeconds = 60;

    struct ItemPercent {
        static void Describe(engine::Fields<ItemPercent>& f);
        LevelDropItem Item;
        // Its weight in the roll; weights need not add up to 100.
        float Percent = 0;
    };
    // The candidates of one prize position: one of them is drawn per chest.
    struct Slot {
        static void Describe(engine::Fields<Slot>& f);
        std::vector<ItemPercent> Items;
    };

    static void Describe(engine::Fields<LevelChest>& f);
    // One weighted pick; the list must not be empty.
    static const ItemPercent& GetRandomItem(const std::vector<ItemPercent>& items, engine::Random& random);

    std::vector<LevelDropItem> ItemsToDropReward;
    std::vector<LevelDropItem> ItemsToDropNoReward;

    bool IsCanInteract() override { return true; }
    void Interact(LevelItemPlayer* player) override;
    void SetLifeTime(float liveTime);
    bool IsOnGround() const { return _isOnGround; }
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override { Land(collision); }
    void OnCollisionStay(const engine::Collision& collision) override { Land(collision); }

protected:
    void OnStart() override;

private:
    void Land(const engine::Collision& collision);
    static void Roll(const std::vector<Slot>& slots, std::vector<LevelDropItem>& into, engine::Random& random);

    engine::Ref<engine::Rigidbody> _rig;
    engine::Ref<engine::Object> _parashute;
    engine::Ref<engine::Object> _beam;
    std::vector<Slot> _itemsDropRew;
    std::vector<Slot> _itemsDropNoRew;
    bool _isOnGround = false;
    // Game time at which the chest goes; 0 until set.
    double _lifeTime = 0;
};

class LevelChestSpawner : public Vexmor::LevelBehaviour {
public:
    static void Describe(engine::Fields<LevelChestSpawner>& f);
    void Spawn();
    LevelChest* Chest() const { return _chest.Get(); }
    const std::vector<engine::Vec3>& Places() const { return _places; }

protected:
    void OnStart() override;

private:
    engine::Routine ChestCoroutine();

    float _range = 5;
    float _coolDown = 120;
    float _liveTime = 90;
    bool _skipFirstCoolDown = false;
    std::string _chestPrefab;
    std::vector<engine::Vec3> _places;
    engine::Ref<LevelChest> _chest;
};
