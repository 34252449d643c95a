#pragma once
// The game's data controller: holds the catalogue, loaded once when it is installed.

#include "framework/managers/GameManager.h"
#include "game/level/data/GameData.h"

class DataBaseControllerWrapper : public Vexmor::GameController {
public:
    const ::GameData& GameData() const { return _gameData; }

protected:
    void OnInstall() override {
        if (Manager()) _gameData.Initialize(Manager()->GetWorld(), Manager()->ResourcesPath());
    }

private:
    ::GameData _gameData;
};
