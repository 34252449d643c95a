#pragma once
// The base of every placeable object of a map: catalogue record, tags, gravity and kinematic switches, press,
// push, throw, flip, freeze, outline, attached items, impact sounds, destruction and its own save record.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/characters/damage/IBlastReceiver.h"
#include "game/level/data/GameData.h"
#include "game/level/entities/LevelEntity.h"
#include "game/level/saving/SavedData.h"
#include "game/tools/LevelToolsController.h"

namespace engine {
class Rigidbody;
class Outline;
}  // namespace engine
namespace Vexmor {
class AudioControllerSubscriber;
}
class LevelPlayerInterestItem;

enum class SurfaceType { DirtSurface = 0, WoodSurface, MetalSurface, ConcreteSurface };

class LevelItem : public LevelEntity, public IRestorable, public IBlastReceiver {
public:
    using ItemTags = LevelToolsController::ItemTags;
    using ActionType = LevelToolsController::ActionType;

    static void Describe(engine::Fields<LevelItem>& f);

    bool IgnoreInteresZone = false;
    engine::Event<> OnDestroyMonoEvent;
    engine::Event<bool> OnInterestChangeActivateEvent;
    // Raised on every add and remove.
    engine::Event<> OnAttachedItemsChanged;
    engine::Ref<engine::Rigidbody> Rigid;
    bool IsDisableGravity = false;
    bool Locked = false;

    const std::vector<engine::Ref<LevelItem>>& AttachedItems() const { return _attachedItems; }
    void AddAttachedItem(LevelItem* item);
    void RemoveAttachedItem(LevelItem* item);

    const Data::LevelItem* Data() const;
    // The catalogue id that the item was made from; set from the template.
    const std::string& DataId() const { return _data; }
    engine::Outline* Outline() const;
    bool IsPressed() const { return _isPressed; }
    bool IsDestroyed() const { return _isDestroyed; }
    LevelPlayerInterestItem* Interest() const;
    bool SpawnedFromUi() const { return _spawnedFromUi; }
    void SetSpawnedFromUi() { _spawnedFromUi = true; }

    // Switches and physics.
    void SetKinematic(bool kinematic);
    virtual void SetFlags();
    bool HasFlag(ItemTags tag) const;
    bool CanApplyAction(ActionType action) const;
    void DisableGravity(bool disable);
    void DisableCollision();
    virtual void SetCollidersEnable(bool enable);
    void Flip();
    void Freeze(bool frozen);
    virtual void Lock();
    virtual void Push(engine::Vec3 direction);
    // A loose item is pushed away from the centre; kinds that go off or take damage answer otherwise.
    void TakeBlast(const Blast& blast, HitInformation& hit) override;
    const engine::Object& BlastBody() const override { return GetObject(); }
    void Throw(engine::Vec3 forward, float force, engine::Vec3 additionalVelocity);
    virtual void Press(bool pressed);
    virtual void OnPressed() {}
    virtual void Drag(engine::Vec3 /*point*/) {}
    virtual void Pin(engine::Rigidbody* /*body*/) {}
    virtual float GetRealtimeLength(engine::Vec3 axis, float distance);
    virtual void ChangeScale() {}
    // The item's whole tree, inactive objects included, its own object first; the list is cached.
    std::vector<engine::Object*> GetChildren();

    // Selection and attachment.
    virtual void Select() {}
    virtual void Deselect();
    void EnableOutLine(bool enable);
    void SetOutline(engine::Outline* outline);
    virtual bool CanApplyAutoAttachForItem(LevelItem* /*item*/) { return _canAutoAttach; }
    virtual bool CanApplyAutoAttachForItem() { return _canAutoAttach; }

    // Life.
    virtual void Spawned();
    virtual void OnSpawned() {}
    virtual void CreatePlayerInterest();
    virtual void DestroyItem();

    // Map saves.
    bool CanRestore() final { return OnCanRestore(); }
    std::shared_ptr<SavedData> Save() final { return OnSave(); }
    void Load(const std::shared_ptr<SavedData>& record) final { OnLoad(record); }
    engine::Object& GetGameObject() final { return GetObject(); }

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnOnDestroy() override;
    virtual bool OnCanRestore();
    virtual std::shared_ptr<SavedData> OnSave();
    virtual void OnLoad(const std::shared_ptr<SavedData>& record);
    virtual void OnTrigger(engine::Collider& /*other*/) {}
    // Picks the impact sound by the other side's tag, else by the item's own.
    void PlayImpactSound(const std::string& otherTag);

private:
    std::vector<engine::Ref<LevelItem>> _attachedItems;
    engine::Ref<engine::Outline> _outline;
    std::string _data;
    bool _isPressed = false;
    bool _isDestroyed = false;
    bool _spawnedFromUi = false;
    bool _canAutoAttach = false;
    bool _useCustomAudio = false;
    std::vector<ActionType> _forbiddenActions;
    std::vector<ItemTags> _specialFlags;
    bool _audioInit = false;
    std::vector<engine::Ref<engine::Object>> _children;
    bool _childrenCached = false;
    uint8_t _constraint = 0;
    bool _innerDestroy = false;
    double _playCollisionSoundTime = 0;
    std::string _playCollisionSoundTag;
    engine::Ref<Vexmor::AudioControllerSubscriber> _audioControllerSubscriber;
    engine::Ref<LevelPlayerInterestItem> _interest;
};

// The catalogue of the running game, for items and their users.
const GameData* CurrentGameData(engine::World& world);
