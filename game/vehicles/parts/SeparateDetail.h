#pragma once
// A loose car part: lies on the map as an item, is carried in the hand in an inventory slot, or sits fitted (and
// switched off) in one slot of a rebuildable car. Only the reconstruction actions pick it up.

#include <memory>
#include <string>

#include "game/level/items/LevelItemEquip.h"
#include "game/vehicles/parts/DetailType.h"

namespace engine {
class Collider;
}
namespace FPC {
class ItemManager;
}
class LevelItemPlayer;

namespace Reconstruction {

class ReconstructionController;

class SeparateDetail : public LevelItemEquip {
public:
    static void Describe(engine::Fields<SeparateDetail>& f);

    const std::string& ID() const { return _id; }
    DetailType Type() const { return _type; }

    // Into the first free inventory slot and the hand.
    void TakeDetail(LevelItemPlayer* player);
    // Out of the hand and the inventory, switched off under the level's field.
    void ImplementDetail();
    void ThrowDetail(LevelItemPlayer* player);
    void EnableOutline(bool enable);
    // Held in the hand with its own model showing: the carrying hands show no view of their own.
    void Equip(LevelEntity* newOwner, bool hideGraphic) override;
    bool IsCanInteract() override { return false; }
    void CreatePlayerInterest() override;

protected:
    void OnStart() override;
    std::shared_ptr<SavedData> OnSave() override;
    void OnLoad(const std::shared_ptr<SavedData>& record) override;

private:
    LevelInventoryController* Inventory();
    ReconstructionController* Controller();
    // Empties the selected inventory slot when it holds this part, leaving the object alone.
    void LeaveSelectedSlot();

    DetailType _type = DetailType::None;
    std::string _id;
    engine::Ref<LevelInventoryController> _levelInventoryController;
    engine::Ref<ReconstructionController> _reconstructionController;
    engine::Ref<engine::Collider> _meshCollider;
    engine::Vec3 _startScale{1};
};

// The player's hand, which carries the part.
FPC::ItemManager* HandOf(engine::World& world, const LevelItemPlayer* player);

}  // namespace Reconstruction
