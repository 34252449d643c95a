#pragma once
// The panels that show the five slots. In first-person play the play-mode panel marks the selected slot, selects
// one on a tap (acted on release) or on the number keys 2 to 6, and unlocks a locked slot on a tap.

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "framework/input/ClickHandler.h"
#include "game/firstperson/inventory/InventoryService.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine
class LevelInventoryController;
class LevelItemEquip;

namespace Inventory {

class InventoryView;

class InventorySlot : public engine::Component {
public:
    enum class SlotViewType { Empty = 0, Fill = 1, Tickets = 2 };
    static void Describe(engine::Fields<InventorySlot>& f);

    bool DeleteActive = false;
    // The price of a locked slot, filled from the inventory model.
    engine::Ref<engine::Text> _ticketsCost;

    virtual std::vector<engine::Ref<engine::Object>>& ViewElements() { return _viewElements; }
    virtual void Init(InventoryView& view, InventoryService::InventoryElement* element, int index);
    virtual void RefreshView() {}
    virtual void MarkAsEmpty(bool /*mark*/) {}
    virtual void ShowHideArrow(bool /*show*/) {}
    SlotViewType ViewType() const { return _viewType; }
    int Index() const { return _index; }

protected:
    void HideViewElements();
    std::vector<engine::Ref<engine::Object>> _viewElements;
    engine::Ref<InventoryView> _inventoryView;
    // The slot record, fetched anew: the view keeps no pointer into the model.
    InventoryService::InventoryElement* Element() const;
    int _index = 0;
    SlotViewType _viewType = SlotViewType::Empty;
};

class InventoryView : public engine::Component {
public:
    static void Describe(engine::Fields<InventoryView>& f);

    engine::Event<InventorySlot*> OnSlotEditActivated;
    std::vector<engine::Ref<InventorySlot>> _slots;
    engine::Ref<engine::CanvasGroup> _canvasGroup;

    LevelInventoryController* InventoryController() const;
    void RefreshView();
    void SetSelectSlot(int index);
    InventoryService::InventoryElement* GetSelectSlot();
    void DeleteItem(int index);
    bool UnlockTicketSlot(int index);
    void MarkSlotsAsEmpty(InventorySlot* slot);
    void ShowHideArrows(LevelItemEquip* item);
    void ShowHideView(bool show);
    virtual void Close() {}

    void Awake() override;
    void Start() override { StartRoutine(StartUp()); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    LevelInventoryController* FindController() const;
    engine::Routine StartUp();
    void Subscribe();
    void Unsubscribe();
    engine::Ref<LevelInventoryController> _inventoryController;
};

class InventoryPlayerModeView final : public InventoryView {
public:
    static void Describe(engine::Fields<InventoryPlayerModeView>&) {}
    void OnEnable() override { StartRoutine(WaitForController()); }
    void OnDisable() override;

private:
    engine::Routine WaitForController();
    bool _listening = false;
};

class InventoryPlayModeSlot final : public InventorySlot {
public:
    static constexpr const char* FirstSlotKey = "2";
    static void Describe(engine::Fields<InventoryPlayModeSlot>& f);

    engine::Ref<engine::Image> _itemIcon;
    engine::Ref<engine::Object> _ticketsView, _selectView;
    engine::Ref<Vexmor::ClickHandlerExtended> _clickHandlerMine, _clickHandlerGlobal;

    std::vector<engine::Ref<engine::Object>>& ViewElements() override;
    void Init(InventoryView& view, InventoryService::InventoryElement* element, int index) override;
    void RefreshView() override;
    void ApplyClick();

    void Awake() override;
    void Update() override;

private:
    void OnPressAreaUpdate();
    // Into the hand, with the switch sound when the slot was not the selected one.
    void Select();
    int _clickTouch = -1;
    bool _elementsBuilt = false;
};

}  // namespace Inventory
