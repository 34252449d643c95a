#pragma once
// The first-person touch controls: a press-and-release button, the binders that tie buttons to the input hub,
// and the fire and drag wrappers that hand their finger on to the look area so that it can keep steering.

#include "engine/core/Event.h"
#include "engine/scene/EventList.h"
#include "engine/ui/Selectable.h"
#include "framework/input/ClickHandler.h"

namespace engine {
class Text;
}
class LevelItemEquip;

namespace FPC {

class InputManager;
class LevelGun;
class ItemManager;

class UIButton : public engine::Selectable {
public:
    static void Describe(engine::Fields<UIButton>& f);
    engine::EventList<> OnButtonDown, OnButtonUp;
    bool PointerDown = false;
    bool PointerUp = false;
    bool _isDisabled = false;

    void SetEnable(bool enable) { _isDisabled = !enable; }
    void OnPointerDown(engine::PointerEvent& event) override;
    void OnPointerUp(engine::PointerEvent& event) override;
};

// The parent of the buttons: hands them the hub and the item manager.
class FirstPersonInputsUi : public engine::Component {
public:
    static void Describe(engine::Fields<FirstPersonInputsUi>& f);
    engine::Ref<ItemManager> _itemManager;
    engine::Ref<InputManager> _inputManager;
    std::vector<engine::Ref<engine::Object>> _equipWeaponsButtons, _fireButtons;

    ItemManager* GetItemManager() const;
    InputManager* GetInputManager() const;

    void Start() override;
    void OnDestroy() override;

private:
    void OnItemSelected(LevelItemEquip* /*item*/) {}
};

// A button that calls one hub operation on press and, for some, one on release.
class HubButton : public engine::Component {
public:
    void Awake() override;
    void Start() override;

protected:
    // How far up the binder finds FirstPersonInputsUi: 1 its parent, 2 its grandparent.
    virtual int InputsUiDepth() const { return 1; }
    virtual void Down(InputManager& hub) = 0;
    virtual void Up(InputManager& /*hub*/) {}
    engine::Ref<FirstPersonInputsUi> _firstPersonInputs;
    engine::Ref<UIButton> _button;

private:
    void OnDown();
    void OnUp();
};

class JumpButton final : public HubButton {
public:
    static void Describe(engine::Fields<JumpButton>&) {}

protected:
    void Down(InputManager& hub) override;
    void Up(InputManager& hub) override;
};

class CrouchButton final : public HubButton {
public:
    static void Describe(engine::Fields<CrouchButton>&) {}

protected:
    void Down(InputManager& hub) override;
    void Up(InputManager& hub) override;
};

class InteractButton final : public HubButton {
public:
    enum class IconType { Hand = 0, CarDoor = 1 };
    static void Describe(engine::Fields<InteractButton>& f);
    engine::Ref<engine::Object> _handButton, _driveButton, _needToBuy;
    engine::Ref<engine::Text> _text, _cost;

    void SetText(const std::string& text, int cost, bool needToBuy, IconType iconType);

protected:
    void Down(InputManager& hub) override;
    void Up(InputManager& hub) override;
};

class InventoryButton final : public HubButton {
public:
    static void Describe(engine::Fields<InventoryButton>&) {}

protected:
    void Down(InputManager& hub) override;
};

class ReloadButton final : public HubButton {
public:
    static void Describe(engine::Fields<ReloadButton>&) {}

protected:
    int InputsUiDepth() const override { return 2; }
    void Down(InputManager& hub) override;
    void Up(InputManager& hub) override;
};

class FireButton final : public engine::Component {
public:
    static void Describe(engine::Fields<FireButton>& f);
    engine::Ref<InputManager> _inputManager;
    void Start() override;

private:
    void OnDown();
    void OnUp();
    engine::Ref<UIButton> _button;
};

// Each tap toggles aiming; the gun releases it by setting Pressed when it reloads.
class ADSButton final : public engine::Component {
public:
    static void Describe(engine::Fields<ADSButton>& f);
    engine::Ref<InputManager> _inputManager;
    bool Pressed() const { return _pressed; }
    void SetPressed(bool pressed);
    void Start() override;

private:
    void OnUp() { SetPressed(!_pressed); }
    bool _pressed = false;
    engine::Ref<UIButton> _button;
};

// Fires with the finger that pressed it and lends that finger to the look area.
class FireButtonWrapper final : public engine::Component {
public:
    static void Describe(engine::Fields<FireButtonWrapper>& f);
    engine::Ref<Vexmor::ClickHandlerExtended> _clickHandlerMine, _clickHandlerGlobal;

    void SimulateInput(bool isDown);
    int FireTouch() const { return _fireTouch; }
    void Awake() override;

private:
    void OnUpdate();
    int _fireTouch = -1;
    engine::Ref<FirstPersonInputsUi> _firstPersonInputs;
};

// Raises its down and up events for the finger that pressed it, which also goes on steering.
class DragButtonWrapper final : public engine::Component {
public:
    static void Describe(engine::Fields<DragButtonWrapper>& f);
    engine::EventList<> OnDownEvent, OnUpEvent;
    engine::Ref<Vexmor::ClickHandlerExtended> _clickHandlerMine, _clickHandlerGlobal;

    void Awake() override;

private:
    void OnUpdate();
    int _dragTouch = -1;
};

// Shown while the reconstruction tool is in hand; key 1 or a tap takes it.
class ReconstructionToolButton final : public HubButton {
public:
    static void Describe(engine::Fields<ReconstructionToolButton>& f);
    engine::Ref<engine::Object> _selectedView;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void Down(InputManager& hub) override;

private:
    void OnItemSelected(LevelItemEquip* item);
    ItemManager* Items() const;
};

// Refills a dry gun for tickets, or for a rewarded ad when the tickets are short.
class RestoreRentButton final : public engine::Component {
public:
    static void Describe(engine::Fields<RestoreRentButton>& f);
    int _ticketCost = 5;
    engine::Ref<engine::Text> _ticketCostView;

    void SetActive(bool active, LevelGun* gun);
    void RestoreRent();
    void Start() override;

private:
    void Refill();
    engine::Ref<UIButton> _button;
    engine::Ref<LevelGun> _gun;
};

}  // namespace FPC
