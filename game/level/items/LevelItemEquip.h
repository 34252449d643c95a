#pragma once
// Items that an owner can hold, and the figures that stand for the player on the map in Edit mode.

#include "engine/scene/System.h"
#include "game/level/items/LevelItem.h"

class LevelInventoryController;
class LevelItemPlayer;

class LevelItemEquip : public LevelItem {
public:
    static constexpr float DropDespawnSeconds = 30.0f;
    static void Describe(engine::Fields<LevelItemEquip>& f);

    virtual LevelEntity* Owner() const { return _owner.Get(); }
    void SetOwner(LevelEntity* owner) { _owner = engine::Ref<LevelEntity>(owner); }

    // Virtual so that an item that changes with its holder (a gun's rent, its hand view) hears of it at once.
    virtual void Equip(LevelEntity* newOwner, bool hideGraphic);
    virtual void UnEquip(bool destroyAfterTime);
    void SetDestroyTimer(int seconds);
    virtual bool IsCanInteract() { return !Owner(); }
    void Interact(LevelItemPlayer* player);
    virtual bool IsReady() { return true; }
    virtual void CloneValues(LevelItemEquip& /*source*/) {}
    // A copy as an item of its own (a new save identity), physical and with its colliders on; null on failure.
    LevelItemEquip* MakeCopy(engine::Object* parent);
    void Update() override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    // A free item offers itself to what enters its trigger; guns and knives add their own contact after this.
    void OnTrigger(engine::Collider& other) override;

private:
    void SetOwnCollider(bool enable);
    engine::Ref<LevelEntity> _owner;
    double _destroyTimer = 0;
};

// An entity that takes an equippable item dragged onto it in Edit mode.
class IEquipped {
public:
    virtual ~IEquipped() = default;
    virtual LevelItemEquip* TryEquip(LevelItemEquip* item, bool needInstantiate) = 0;
    virtual void Highlight(bool value) = 0;
};

class LevelPlayerModel : public LevelItem, public IEquipped {
public:
    static void Describe(engine::Fields<LevelPlayerModel>& f);
    // The world's edit figure: the first made, or the last spawned.
    static LevelPlayerModel* Current(engine::World& world);
    static void SetCurrent(engine::World& world, LevelPlayerModel* model);

    engine::Object* CameraPoint() const { return _cameraPoint.Get(); }
    void Activate(bool active);
    LevelItemEquip* TryEquip(LevelItemEquip* item, bool needInstantiate) override;
    void Highlight(bool value) override;
    void JoinItem(LevelItemEquip* item);
    void Press(bool pressed) override;
    void SetGameMode(GameModeE mode) override;
    void CreatePlayerInterest() override {}
    void OnSpawned() override { SetCurrent(GetWorld(), this); }

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnOnDestroy() override;

private:
    engine::Ref<engine::Object> _cameraPoint;
    engine::Ref<engine::Object> _label;
    engine::Ref<engine::Object> _equipPoint;
    engine::Ref<engine::Object> _graphicsObj;
    engine::Ref<LevelInventoryController> _inventoryController;
    engine::Ref<LevelItemEquip> _item;
};

class LevelPlayerSpawn : public LevelItem {
public:
    // The world's spawn point of the player: the first made, or the last spawned.
    static LevelPlayerSpawn* Current(engine::World& world);
    static void SetCurrent(engine::World& world, LevelPlayerSpawn* spawn);
    void CreatePlayerInterest() override {}
    void OnSpawned() override { SetCurrent(GetWorld(), this); }
    void OnApplicationQuit() override { SetCurrent(GetWorld(), nullptr); }

protected:
    void OnAwake() override;
};

// The world's edit figure and spawn point, which outlast the call that found them.
struct PlayerPlaces final : engine::System {
    engine::Ref<LevelPlayerModel> figure;
    engine::Ref<LevelPlayerSpawn> spawn;
};

class LevelItemReconstructionTool : public LevelItemEquip {};
