/*
 * Moves one loose part between lying free, being carried and being fitted by changing its parent,
 * active flag, collider and rigidbody. Taking it fills an inventory slot and hangs it on the
 * hand's container with its physics off; throwing restores the physics and pushes it away; fitting
 * leaves it inactive under the level's field. Both ways out of the hand first empty the selected
 * slot and then clear the car highlights. The inventory and reconstruction controllers are found
 * through the level master at first use and kept. Saving writes the pose under a unique id, and
 * loading puts both back.
 */
#include "game/vehicles/parts/SeparateDetail.h"

#include <cmath>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/Outline.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/level/activation/LevelPlayerInterestItem.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/saving/UniqueID.h"
#include "game/vehicles/parts/ReconstructionController.h"

namespace Reconstruction {

namespace {
// The push is 250 along the player's forward plus 100 times their velocity: moving straight ahead
// at 3 units a second gives 250 + 300 = 550.
constexpr float ThrowForward = 250;
constexpr float ThrowCarry = 100;
constexpr float ThrowStep = 1;
constexpr float OutlineWidth = 5;

// Null without a level master; callers then leave the part under its present parent.
engine::Object* LevelField(engine::World& world) {
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(world);
    return master ? master->LevelField() : nullptr;
}

// Position and rotation come from the object's pose, but the scale is the local one. OnLoad uses
// the matching setters, so the two must change together.
void WritePose(SavedObjectData& record, const engine::Object& o) {
    const engine::Vec3 p = o.Position();
    const engine::Quat r = o.Rotation();
    const engine::Vec3 s = o.LocalScale();
    record.PositionX = p.x, record.PositionY = p.y, record.PositionZ = p.z;
    record.RotationX = r.x, record.RotationY = r.y, record.RotationZ = r.z, record.RotationW = r.w;
    record.ScaleX = s.x, record.ScaleY = s.y, record.ScaleZ = s.z;
}
}  // namespace

// Searches the hands in the world for the one whose controller is this player. Null when there is
// no player or no hand matches.
FPC::ItemManager* HandOf(engine::World& world, const LevelItemPlayer* player) {
    if (!player) return nullptr;
    std::vector<FPC::ItemManager*> hands;
    world.FindAll(hands, true);
    for (FPC::ItemManager* hand : hands)
        if (hand->LevelPlayerController() == player) return hand;
    return nullptr;
}

void SeparateDetail::Describe(engine::Fields<SeparateDetail>& f) {
    f.Add("_type", &SeparateDetail::_type).Add("_id", &SeparateDetail::_id);
}

void SeparateDetail::OnStart() {
    LevelItemEquip::OnStart();
    _meshCollider = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
    // A body that is already set is kept; the object is searched only when there is none.
    if (!Rigid) Rigid = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    // Remembered before the part is carried, because TakeDetail overwrites the local scale with 1
    // and ThrowDetail needs the old value.
    _startScale = GetObject().LocalScale();
    if (engine::Outline* outline = LevelItem::Outline()) {
        outline->SetWidth(OutlineWidth);
        outline->SetColor(engine::Color(1, 1, 1, 1));
    }
    EnableOutLine(false);
}

// The lookup is repeated for as long as the reference is empty, so a call made before the
// controller exists does no lasting harm. The result may be null, and callers check it.
LevelInventoryController* SeparateDetail::Inventory() {
    if (!_levelInventoryController)
        if (auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld()))
            _levelInventoryController =
                engine::Ref<LevelInventoryController>(master->GetController<LevelInventoryController>());
    return _levelInventoryController.Get();
}

ReconstructionController* SeparateDetail::Controller() {
    if (!_reconstructionController)
        if (auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld()))
            _reconstructionController =
                engine::Ref<ReconstructionController>(master->GetController<ReconstructionController>());
    return _reconstructionController.Get();
}

// Does nothing for a part without an outline. EnableOutLine, with a capital L, is a different
// method.
void SeparateDetail::EnableOutline(bool enable) {
    if (LevelItem::Outline()) EnableOutLine(enable);
}

// The caller's flag is dropped and false is passed on, so asking for a hidden model has no effect
// here.
void SeparateDetail::Equip(LevelEntity* newOwner, bool /*hideGraphic*/) { LevelItemEquip::Equip(newOwner, false); }

void SeparateDetail::CreatePlayerInterest() { LevelPlayerInterestItem::Create(GetObject(), false); }

// Serves a part from the ground and one coming off a car alike: clearing the flag and switching
// the object on undoes what ImplementDetail did.
void SeparateDetail::TakeDetail(LevelItemPlayer* player) {
    if (LevelInventoryController* inventory = Inventory()) inventory->SetItemToEmptySlot(this, false, false);
    IgnoreInteresZone = false;
    GetObject().SetActive(true);
    FPC::ItemManager* hand = HandOf(GetWorld(), player);
    FPC::TransferringObjects* carry = hand ? hand->TransferringInventoryItem.Get() : nullptr;
    if (engine::Object* container = carry ? carry->Container() : nullptr) {
        // The parent is set first because the pose that follows is local to it: zero offset, no
        // rotation (w = 1) and unit scale put the part exactly on the container.
        GetObject().SetParent(container);
        GetObject().SetLocalPosition(engine::Vec3(0));
        GetObject().SetLocalRotation(engine::Quat(1, 0, 0, 0));
        GetObject().SetLocalScale(engine::Vec3(1));
    }
    // A carried part has to follow the hand, so it neither collides nor reacts to forces.
    // ThrowDetail reverses both settings.
    if (engine::Collider* c = _meshCollider.Get()) c->SetEnabled(false);
    if (engine::Rigidbody* body = Rigid.Get()) body->SetKinematic(true);
}

void SeparateDetail::LeaveSelectedSlot() {
    LevelInventoryController* inventory = Inventory();
    LevelInventoryElement* selected = inventory ? inventory->GetSelectElement() : nullptr;
    // The item is compared first, so another item that happens to be selected keeps its slot.
    if (selected && selected->Item.Get() == this) inventory->DeleteItem(selected->Number, false);
}

void SeparateDetail::ImplementDetail() {
    LeaveSelectedSlot();
    if (engine::Object* field = LevelField(GetWorld())) GetObject().SetParent(field);
    IgnoreInteresZone = true;
    // Switched off and not destroyed, so that TakeDetail can bring the same object back when it is
    // detached.
    GetObject().SetActive(false);
    if (ReconstructionController* controller = Controller()) controller->HideAllHighlight(nullptr);
}

// Without a player the part is still released, with its scale, collider and physics restored, but
// it gets no push.
void SeparateDetail::ThrowDetail(LevelItemPlayer* player) {
    LeaveSelectedSlot();
    if (ReconstructionController* controller = Controller()) controller->HideAllHighlight(nullptr);
    // This has to come before AddForce below, since a kinematic body does not respond to forces.
    if (engine::Rigidbody* body = Rigid.Get()) body->SetKinematic(false);
    if (engine::Object* field = LevelField(GetWorld())) GetObject().SetParent(field);
    // Set after the change of parent, because the value is a local scale.
    GetObject().SetLocalScale(_startScale);
    if (engine::Collider* c = _meshCollider.Get()) c->SetEnabled(true);
    if (!player) return;
    const engine::Vec3 forward = player->GetObject().Forward();
    // Starts the part one unit ahead of where it was held, in the direction of the throw.
    GetObject().SetPosition(GetObject().Position() + forward * ThrowStep);
    const engine::CharacterController* mover = player->characterController.Get();
    const engine::Vec3 velocity = mover ? mover->Velocity() : engine::Vec3(0);
    engine::Rigidbody* body = Rigid.Get();
    if (!body) return;
    body->AddForce(forward * ThrowForward + velocity * ThrowCarry);
    engine::Random& random = GetWorld().Random();
    const engine::Vec3 spin(static_cast<float>(random.Range(-1, 2)), static_cast<float>(random.Range(-1, 2)),
                            static_cast<float>(random.Range(-1, 2)));
    // The torque grows with the player's speed, so a part thrown while standing still gets no
    // spin.
    body->AddTorque(glm::length(velocity) * spin);
}

std::shared_ptr<SavedData> SeparateDetail::OnSave() {
    auto* unique = GetComponent<UniqueID>();
    if (!unique) unique = &GetObject().AddComponent<UniqueID>();
    // An id is made only when there is none, so repeated saves keep the same one.
    if (unique->ID().empty()) unique->GenerateID();
    auto record = std::make_shared<SavedSeparateDetailData>();
    record->UniqueId = unique->ID();
    record->PrefabId = _id;
    WritePose(*record, GetObject());
    // A part placed from the catalogue is made again from its record; one of a car or of the map is in the scene.
    record->SpawnedFromUi = SpawnedFromUi();
    return record;
}

void SeparateDetail::OnLoad(const std::shared_ptr<SavedData>& record) {
    auto* data = dynamic_cast<SavedSeparateDetailData*>(record.get());
    // A null record or one of another type leaves the part untouched.
    if (!data) return;
    auto* unique = GetComponent<UniqueID>();
    if (!unique) unique = &GetObject().AddComponent<UniqueID>();
    // The saved id replaces the present one, so the next save writes the part under the same id.
    unique->SetID(data->UniqueId);
    GetObject().SetPositionAndRotation(
        engine::Vec3(data->PositionX, data->PositionY, data->PositionZ),
        engine::Quat(data->RotationW, data->RotationX, data->RotationY, data->RotationZ));
    GetObject().SetLocalScale(engine::Vec3(data->ScaleX, data->ScaleY, data->ScaleZ));
}

}  // namespace Reconstruction
