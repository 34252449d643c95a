/*
 * Slides door panels and carries a cabin between two local positions, using tweens whose
 * completion moves the state on. Move closes and blocks the doors and starts the ride; its end
 * calls Arrived, which switches the stop, lifts the blocks and opens the door reached. Both Start
 * methods record the resting positions that later moves return to, so they must run before the
 * first Open or Move.
 */
#include "game/level/environment/Elevator.h"

#include "engine/scene/Object.h"
#include "engine/tween/Tweens.h"

void ElevatorDoor::Describe(engine::Fields<ElevatorDoor>& f) {
    f.Add("_door1", &ElevatorDoor::_door1)
        .Add("_door2", &ElevatorDoor::_door2)
        .Add("_door1EndP", &ElevatorDoor::_door1EndP)
        .Add("_door2EndP", &ElevatorDoor::_door2EndP)
        .Add("_isOpen", &ElevatorDoor::_isOpen)
        .Add("_blocked", &ElevatorDoor::_blocked);
    f.Action("Open", &ElevatorDoor::Open);
}

void ElevatorDoor::Start() {
    // Where the panels stand now becomes their shut position, so they have to be placed closed in
    // the scene.
    if (auto* d = _door1.Get()) _door1EndPStart = d->LocalPosition();
    if (auto* d = _door2.Get()) _door2EndPStart = d->LocalPosition();
}

void ElevatorDoor::Open(bool open) {
    if (_blocked || open == _isOpen || IsSliding()) return;
    if (auto* d = _door2.Get())
        engine::tween::MoveLocal(*d, open ? _door2EndP : _door2EndPStart, SlideSeconds).SetEase(engine::Ease::OutSine);
    engine::Object* first = _door1.Get();
    // Without a first panel no tween will report the end of the slide, so the state changes at
    // once.
    if (!first) {
        _isOpen = open;
        return;
    }
    auto& move = engine::tween::MoveLocal(*first, open ? _door1EndP : _door1EndPStart, SlideSeconds);
    move.SetEase(engine::Ease::OutSine).SetUpdate(engine::TweenPhase::Step);
    engine::Ref<ElevatorDoor> self(this);
    move.OnComplete([self] {
        if (auto* door = self.Get()) {
            door->_openTweener = nullptr;
            // Flipping gives the state asked for, because Open refuses a request equal to _isOpen
            // and refuses new ones during a slide. A closed door told to open goes from false to
            // true here, not earlier.
            door->_isOpen = !door->_isOpen;
        }
    });
    _openTweener = move;
}

void ElevatorDoor::ForceClose() {
    // Open refuses while blocked, so the block is lifted for this one call and then set for the
    // ride.
    _blocked = false;
    Open(false);
    _blocked = true;
}

void Elevator::Describe(engine::Fields<Elevator>& f) {
    f.Add("_doors", &Elevator::_doors)
        .Add("_movePart", &Elevator::_movePart)
        .Add("_moveTo", &Elevator::_moveTo)
        .Add("_isMoving", &Elevator::_isMoving)
        .Add("_isUp", &Elevator::_isUp);
    f.Action("Move", &Elevator::Move);
}

void Elevator::Start() {
    if (auto* cabin = _movePart.Get()) _moveFrom = cabin->LocalPosition();
}

void Elevator::Move() {
    if (_isMoving) return;
    _isMoving = true;
    for (auto& door : _doors)
        if (auto* d = door.Get()) d->ForceClose();
    engine::Object* cabin = _movePart.Get();
    // With no cabin there is no ride to wait for, and the trip ends immediately.
    if (!cabin) return Arrived();
    engine::tween::MoveLocal(*cabin, _isUp ? _moveFrom : _moveTo, RideSeconds)
        .SetEase(engine::Ease::OutSine)
        .SetUpdate(engine::TweenPhase::Step)
        .OnComplete([self = engine::Ref<Elevator>(this)] {
            if (auto* elevator = self.Get()) elevator->Arrived();
        });
}

void Elevator::Arrived() {
    _isMoving = false;
    _isUp = !_isUp;
    // Unblocking comes before the Open below, which a blocked door would refuse. After a ride up,
    // _isUp has just become true, so stop is 1.
    for (auto& door : _doors)
        if (auto* d = door.Get()) d->UnBlock();
    const size_t stop = _isUp ? 1 : 0;
    if (stop < _doors.size())
        if (auto* d = _doors[stop].Get()) d->Open(true);
}

void ElevatorButtonMove::Describe(engine::Fields<ElevatorButtonMove>& f) { f.Add("_door", &ElevatorButtonMove::_door); }

void ElevatorButtonOpen::Describe(engine::Fields<ElevatorButtonOpen>& f) { f.Add("_door", &ElevatorButtonOpen::_door); }
