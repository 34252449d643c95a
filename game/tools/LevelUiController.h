#pragma once
// The level HUD's part that the level relies on: at PreStart it switches the AI on and the level to Play, its
// mode button toggles Edit and Play, and its pause button opens the pause window. On a desktop Tab and Escape
// stand for the two buttons. The panels, tools and catalogue come with the sandbox-tools subsystem.

#include "framework/level/LevelMaster.h"

class LevelUiController : public Vexmor::LevelBehaviour {
public:
    static void Describe(engine::Fields<LevelUiController>& f);

    void ChangeState(Vexmor::LevelMaster::LevelState state) override;
    void StartMode();
    void EditMode();
    void OnClickStart();
    void OnClickPause();
    void Update() override;
};
