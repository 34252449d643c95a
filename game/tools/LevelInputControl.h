#pragma once
// The edit input as the level sees it: it reports the end of a camera pan, rotation and zoom. The gestures and
// the edit camera come with the sandbox-tools subsystem.

#include "engine/core/Event.h"
#include "framework/level/LevelMaster.h"

class LevelInputControl : public Vexmor::LevelController {
public:
    static void Describe(engine::Fields<LevelInputControl>& f) {
        f.Action("Move", &LevelInputControl::Move)
            .Action("Rotate", &LevelInputControl::Rotate)
            .Action("Zoom", &LevelInputControl::Zoom);
    }
    engine::Event<> OnMoveEvent;
    engine::Event<> OnRotateEvent;
    engine::Event<> OnZoomEvent;
    void Move() { OnMoveEvent(); }
    void Rotate() { OnRotateEvent(); }
    void Zoom() { OnZoomEvent(); }
};
