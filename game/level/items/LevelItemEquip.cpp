/*
 * Moves holdable items between the world and an owner, and keeps the edit figure and the spawn
 * point that stand for the player in a world. The owner reference is the switch: while it is set,
 * an item does not offer itself, ignores Interact and does not time out. A pick-up runs from
 * Interact through the figure, or directly, to the inventory, which hands back the instance it
 * kept. The figure also listens to the inventory's Equipped event from OnStart until it is
 * destroyed.
 */
#include "game/level/items/LevelItemEquip.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/Outline.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/firstperson/interaction/ISuggestWeaponControl.h"
#include "game/level/saving/UniqueID.h"

void LevelItemEquip::Describe(engine::Fields<LevelItemEquip>& f) {
    f.Add("_destroyTimer", &LevelItemEquip::_destroyTimer);
}

void LevelItemEquip::SetOwnCollider(bool enable) {
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(enable);
}

LevelItemEquip* LevelItemEquip::MakeCopy(engine::Object* parent) {
    engine::Object* copy = GetWorld().Instantiate(GetObject(), parent);
    auto* placed = copy ? copy->GetComponent<LevelItemEquip>() : nullptr;
    if (!placed) return nullptr;
    // A copy must not answer to the original's save record.
    if (auto* unique = copy->GetComponent<UniqueID>()) unique->GenerateID();
    // Nor hang on the drag that may hold the original in Edit mode.
    if (auto* drag = copy->GetComponent<engine::HingeJoint>()) GetWorld().Destroy(*drag);
    // Equip leaves a held original kinematic and with its collider off; a copy of it must not
    // start in that state.
    placed->SetKinematic(false);
    placed->SetCollidersEnable(true);
    return placed;
}

void LevelItemEquip::Equip(LevelEntity* newOwner, bool hideGraphic) {
    // With the collider off and the body kinematic, physics neither moves the held item nor lets
    // it push its holder.
    SetOwnCollider(false);
    SetKinematic(true);
    if (hideGraphic) ShowGraphic(false);
    SetOwner(newOwner);
}

void LevelItemEquip::UnEquip(bool destroyAfterTime) {
    SetOwnCollider(true);
    SetKinematic(false);
    // The timer holds a moment on the world clock, not a span: an item dropped at 100 expires
    // after 130. Without the flag, a moment set earlier stays as it is.
    if (destroyAfterTime) _destroyTimer = GetWorld().Time().Time() + DropDespawnSeconds;
    ShowGraphic(true);
    SetOwner(nullptr);
}

void LevelItemEquip::SetDestroyTimer(int seconds) { _destroyTimer = GetWorld().Time().Time() + seconds; }

void LevelItemEquip::Update() {
    // Zero means that no timer is set. An owner holds the removal off even when the moment has
    // passed.
    if (_destroyTimer != 0 && !Owner() && _destroyTimer < GetWorld().Time().Time()) DestroyItem();
}

void LevelItemEquip::OnTrigger(engine::Collider& other) {
    if (Owner()) return;
    if (auto* s = other.GetObject().GetComponent<ISuggestWeaponControl>()) s->SuggestControl(*this);
}

void LevelItemEquip::OnTriggerExit(engine::Collider& other) {
    // Withdrawn even when held by now, so that nothing keeps offering an item that is gone from the world.
    if (auto* s = other.GetObject().GetComponent<ISuggestWeaponControl>()) s->RevokeControl(*this);
}

void LevelItemEquip::Interact(LevelItemPlayer* /*player*/) {
    if (Owner()) return;
    // The edit figure stands for the player where there is one; without it the level's inventory takes the item.
    LevelPlayerModel* model = LevelPlayerModel::Current(GetWorld());
    LevelInventoryController* inventory = Master() ? Master()->GetController<LevelInventoryController>() : nullptr;
    LevelItemEquip* instance = model       ? model->TryEquip(this, true)
                               : inventory ? inventory->SetItemToEmptySlot(this, true, false)
                                           : nullptr;
    // With no instance returned, the item stays in the world as it was.
    if (!instance) return;
    // The values have to be copied before the destruction below, since this item is their source.
    // When the inventory kept this very object, it must not be destroyed.
    instance->CloneValues(*this);
    if (instance != this) GetWorld().Destroy(GetObject());
}

LevelPlayerModel* LevelPlayerModel::Current(engine::World& world) {
    return world.GetOrAddSystem<PlayerPlaces>().figure.Get();
}

void LevelPlayerModel::SetCurrent(engine::World& world, LevelPlayerModel* model) {
    world.GetOrAddSystem<PlayerPlaces>().figure = engine::Ref<LevelPlayerModel>(model);
}

LevelPlayerSpawn* LevelPlayerSpawn::Current(engine::World& world) {
    return world.GetOrAddSystem<PlayerPlaces>().spawn.Get();
}

void LevelPlayerSpawn::SetCurrent(engine::World& world, LevelPlayerSpawn* spawn) {
    world.GetOrAddSystem<PlayerPlaces>().spawn = engine::Ref<LevelPlayerSpawn>(spawn);
}

void LevelPlayerModel::Describe(engine::Fields<LevelPlayerModel>& f) {
    f.Add("_cameraPoint", &LevelPlayerModel::_cameraPoint)
        .Add("_label", &LevelPlayerModel::_label)
        .Add("_equipPoint", &LevelPlayerModel::_equipPoint)
        .Add("_graphicsObj", &LevelPlayerModel::_graphicsObj);
}

void LevelPlayerModel::OnAwake() {
    LevelItem::OnAwake();
    if (!Current(GetWorld())) SetCurrent(GetWorld(), this);
}

void LevelPlayerModel::OnStart() {
    LevelItem::OnStart();
    if (Vexmor::LevelMaster* master = Master()) {
        // The figure moves to the first spawn point in the master's list; later ones are ignored.
        for (const engine::Ref<Vexmor::LevelBehaviour>& b : master->LevelBehaviourList())
            if (auto* spawn = dynamic_cast<LevelPlayerSpawn*>(b.Get())) {
                GetObject().SetPosition(spawn->GetObject().Position());
                break;
            }
        _inventoryController = engine::Ref<LevelInventoryController>(master->GetController<LevelInventoryController>());
        // Paired with the Remove in OnOnDestroy. The inventory is kept in a field so that the same
        // one is found again there.
        if (auto* inventory = _inventoryController.Get()) inventory->Equipped.Add(*this, &LevelPlayerModel::JoinItem);
    }
    Activate(true);
}

void LevelPlayerModel::OnOnDestroy() {
    LevelItem::OnOnDestroy();
    // Without this the inventory would go on calling JoinItem on a figure that is gone.
    if (auto* inventory = _inventoryController.Get()) inventory->Equipped.Remove(*this, &LevelPlayerModel::JoinItem);
    if (auto* item = _item.Get()) item->DestroyItem();
}

void LevelPlayerModel::Activate(bool active) {
    // Body, collider and graphics switch together, so an inactive figure is neither seen nor
    // bumped into and does not fall.
    SetKinematic(!active);
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(active);
    if (auto* g = _graphicsObj.Get()) g->SetActive(active);
}

LevelItemEquip* LevelPlayerModel::TryEquip(LevelItemEquip* item, bool needInstantiate) {
    auto* inventory = _inventoryController.Get();
    // Covers a call that comes before OnStart has filled the field; the result is not stored.
    if (!inventory && Master()) inventory = Master()->GetController<LevelInventoryController>();
    return inventory ? inventory->SetItemToEmptySlot(item, needInstantiate, false) : nullptr;
}

void LevelPlayerModel::Highlight(bool value) {
    if (engine::Outline* outline = Outline()) {
        outline->SetEnabled(value);
        outline->SetColor(engine::Color(1, 1, 1, 1));
    }
}

void LevelPlayerModel::JoinItem(LevelItemEquip* item) {
    if (!item) return;
    if (auto* joined = _item.Get()) {
        RemoveAttachedItem(joined);
        GetWorld().Destroy(joined->GetObject());
    }
    // The joined reference is never taken from the incoming item: that one belongs to the inventory.
    AddAttachedItem(_item.Get());
}

void LevelPlayerModel::Press(bool pressed) {
    LevelItem::Press(pressed);
    // While held, the figure can be dragged but not turned; once let go, it is also pinned in
    // place, so that nothing pushes it off its spot.
    if (Rigid)
        Rigid->SetConstraints(pressed ? engine::FreezeRotation : engine::FreezePosition | engine::FreezeRotation);
}

void LevelPlayerModel::SetGameMode(GameModeE mode) {
    if (auto* label = _label.Get()) label->SetActive(mode == GameModeE::Edit);
}

void LevelPlayerSpawn::OnAwake() {
    // The base runs first; a spawn point that is already registered keeps its place, and only
    // OnSpawned replaces it.
    LevelItem::OnAwake();
    if (!Current(GetWorld())) SetCurrent(GetWorld(), this);
}
