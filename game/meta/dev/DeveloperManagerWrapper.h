#pragma once
// The game's developer menu: the overlay with the game's test buttons on its main page and a kill counter in
// its minimised view. It records no log.

#include <memory>

#include "framework/events/EventSubscriber.h"
#include "framework/level/LevelMaster.h"
#include "framework/managers/DeveloperManager.h"

class LevelCharacterDeadEvent;

class DeveloperManagerWrapper : public Vexmor::DeveloperManager {
public:
    static void Describe(engine::Fields<DeveloperManagerWrapper>&) {}

    bool Showd = false;
    int KillCount = 0;

    Vexmor::DeveloperItemList MainPage();
    void OnLevelCharacterDeadEvent(LevelCharacterDeadEvent& e);
    // The U key's and the "Hide/Show Ui" button's job; nothing without a level.
    void HideShowUi();
    // Every spawned item of the level vanishes or comes back; nothing without a level.
    void HideItems();
    void WeaponOffer();

protected:
    void OnAwaken() override;
    void OnStart() override;
    ShowRepresent GetShowTypeList() override;
    void OnUpdate() override;

private:
    std::unique_ptr<Vexmor::EventSubscriberMonoLocal<Vexmor::LevelEvent>> _subscriber;
};
