#pragma once
// The Edit-mode inventory: a small open button with five bars, one per slot, and the panel in which the player
// drops the catalogue's choice into a slot, moves or swaps items between slots, deletes one, or unlocks a slot.

#include <array>

#include "engine/math/Math.h"
#include "game/firstperson/inventory/InventoryViews.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine
class LevelUiController;

namespace Inventory {

class InventoryEditModeButton;

class InventoryEditModeSlot final : public InventorySlot {
public:
    static void Describe(engine::Fields<InventoryEditModeSlot>& f);
    engine::Ref<engine::Image> _itemIcon;
    engine::Ref<engine::Object> _itemView, _emptyView, _ticketsView, _deleteView, _arrow;

    std::vector<engine::Ref<engine::Object>>& ViewElements() override;
    void Init(InventoryView& view, InventoryService::InventoryElement* element, int index) override;
    void RefreshView() override;
    void MarkAsEmpty(bool mark) override;
    void ShowHideArrow(bool show) override;
    void OnClick();

    void Awake() override;

private:
    engine::Routine Bounce();
    engine::Vec2 _arrowPos{0};
    engine::RoutineHandle _arrowSequence;
    bool _elementsBuilt = false;
};

class InventoryEditModeView final : public InventoryView {
public:
    static void Describe(engine::Fields<InventoryEditModeView>& f);
    engine::Ref<InventoryEditModeButton> _inventoryOpenButton;

    // Puts a fresh copy of the catalogue's choice into the slot for its tickets; a locked slot takes nothing.
    bool TrySetItemFormUI(int slotIndex);
    // Moves or swaps with the slot in delete mode; a locked slot is no target.
    bool TrySwapItem(int slotIndex);
    void Close() override;
};

class InventoryEditModeButton final : public engine::Component {
public:
    static constexpr int Bars = 5;
    static void Describe(engine::Fields<InventoryEditModeButton>& f);
    engine::Ref<InventoryEditModeView> _inventorySlots;
    std::vector<engine::Ref<engine::Image>> _emptyView;
    engine::Color _fillColor{1, 0.54f, 0.12f, 1}, _emptyColor{1, 1, 1, 0.25f};
    engine::Ref<engine::Object> _arrow;
    engine::Ref<engine::CanvasGroup> _canvasGroup;

    void ShowHideView(bool show);
    void RefreshView(bool refreshFast);
    void ShowHideArrow(bool show);
    void OnSomeItemSelected(LevelItemEquip* item) { ShowHideArrow(item != nullptr); }
    void OnClick();

    void Awake() override;
    void Start() override { StartRoutine(StartUp()); }
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    engine::Routine NewlyFilled(engine::Ref<engine::Image> bar);
    engine::Routine Bounce();
    void Record();
    engine::Ref<LevelInventoryController> _inventoryController;
    engine::Vec2 _arrowPos{0};
    engine::RoutineHandle _arrowSequence;
    std::array<engine::RoutineHandle, Bars> _barAnimations;
    std::array<InventoryService::InventorySlotType, Bars> _slotsTypes{};
    std::array<engine::Ref<LevelItemEquip>, Bars> _slotsItems;
};

}  // namespace Inventory
