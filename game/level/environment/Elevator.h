#pragma once
// A two-stop elevator: a call button sends the cabin to the other stop; both doors shut and stay blocked for the
// ride, and the door of the stop reached opens when the cabin arrives.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/firstperson/interaction/CameraRayCast.h"

class ElevatorDoor : public engine::Component {
public:
    static constexpr float SlideSeconds = 2;
    static void Describe(engine::Fields<ElevatorDoor>& f);

    void Start() override;
    // True opens, false closes; refused while blocked, already so, or still sliding.
    void Open(bool open);
    void ForceClose();
    void UnBlock() { _blocked = false; }
    void SetBlocked(bool blocked) { _blocked = blocked; }
    bool IsOpen() const { return _isOpen; }
    bool IsSliding() const { return _openTweener.Get() != nullptr; }

private:
    engine::Ref<engine::Object> _door1;
    engine::Ref<engine::Object> _door2;
    engine::Vec3 _door1EndP{0};
    engine::Vec3 _door2EndP{0};
    engine::Vec3 _door1EndPStart{0};
    engine::Vec3 _door2EndPStart{0};
    bool _isOpen = false;
    bool _blocked = false;
    engine::Ref<engine::Tween> _openTweener;
};

class Elevator : public engine::Component {
public:
    static constexpr float RideSeconds = 40;
    static void Describe(engine::Fields<Elevator>& f);

    void Start() override;
    void Move();
    bool IsMoving() const { return _isMoving; }
    bool IsUp() const { return _isUp; }

private:
    void Arrived();
    // Entry 0 is the door at the lower stop, entry 1 the one at the upper stop.
    std::vector<engine::Ref<ElevatorDoor>> _doors;
    engine::Ref<engine::Object> _movePart;
    engine::Vec3 _moveTo{0};
    engine::Vec3 _moveFrom{0};
    bool _isMoving = false;
    bool _isUp = false;
};

class ElevatorButtonMove : public engine::Component, public FPC::IInteractable {
public:
    static void Describe(engine::Fields<ElevatorButtonMove>& f);
    bool IsCanInteract() override { return true; }
    void Interact(LevelItemPlayer*) override {
        if (auto* e = _door.Get()) e->Move();
    }

private:
    engine::Ref<Elevator> _door;
};

class ElevatorButtonOpen : public engine::Component, public FPC::IInteractable {
public:
    static void Describe(engine::Fields<ElevatorButtonOpen>& f);
    bool IsCanInteract() override { return true; }
    void Interact(LevelItemPlayer*) override {
        if (auto* d = _door.Get()) d->Open(true);
    }

private:
    engine::Ref<ElevatorDoor> _door;
};
