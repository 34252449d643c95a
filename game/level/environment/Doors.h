/*
 * Declares a door driven by one flag, IsOpen, with virtual Open and Close so that a paired leaf
 * can extend them.
 */
#pragma once
// Hinged doors: the interact button swings the leaf open or shut; a double door's two leaves move together.

#include "engine/scene/Component.h"
#include "game/firstperson/interaction/CameraRayCast.h"

namespace FPC {
class InteractableSettings;
}

namespace Level::InteractableEnvironment {

class Door : public engine::Component, public FPC::IInteractable {
public:
    // A swing reversed halfway takes this long too, as the duration doesn't depend on the angle
    // left.
    static constexpr float SwingSeconds = 0.5f;
    static void Describe(engine::Fields<Door>& f);

    bool IsOpen = false;

    bool IsCanInteract() override { return _canInteract; }
    void Interact(LevelItemPlayer* player) override;
    void Awake() override;
    virtual void Open(bool fast);
    virtual void Close(bool fast);

private:
    void Swing(bool open, bool fast);
    // Checked through IsCanInteract alone; direct calls to Open and Close still move the door.
    bool _canInteract = true;
    engine::Vec3 _closeRot{0};
    engine::Vec3 _openRot{0, 90, 0};
    engine::Ref<engine::Object> _rotationObj;
    engine::Ref<FPC::InteractableSettings> _interactableSettings;
};

class DoubleDoor : public Door {
public:
    static void Describe(engine::Fields<DoubleDoor>& f);
    void Open(bool fast) override;
    void Close(bool fast) override;

private:
    // Each leaf should name the other, or using the unlinked one moves it alone.
    engine::Ref<DoubleDoor> _otherDoor;
};

}  // namespace Level::InteractableEnvironment
