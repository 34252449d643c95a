#pragma once
// Two example managers of the framework, each installing a data, time and profile controller.

#include "framework/managers/DataBaseController.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/ProfileController.h"
#include "framework/time/TimeController.h"

namespace Vexmor {

class GameManagerWrapperExample : public GameManager {
protected:
    void InstallControllers() override {
        DataBaseController::DataBaseControllerSettings data;
        data.Path = "Data/";
        AddController<DataBaseController>().SetSettings(data).Install();
        AddController<TimeController>().SetSettings({}).Install();
        AddController<ProfileController>().SetSettings({}).Install();
    }
};

namespace Examples {

// The same three controllers with their install hooks run directly instead of through Install.
class GameManagerWrapper : public GameManager {
protected:
    void InstallControllers() override {
        DataBaseController::DataBaseControllerSettings data;
        data.Path = "Data/";
        auto& database = AddController<DataBaseController>();
        database.SetSettings(data);
        static_cast<GameControllerMono&>(database).OnInstall();
        TimeController::TimeControllerSettings time;
        time.CriticalFps = 15;
        auto& clock = AddController<TimeController>();
        clock.SetSettings(time);
        static_cast<GameControllerMono&>(clock).OnInstall();
        ProfileController::ProfileControllerSettings profile;
        profile.Autosave = true;
        auto& store = AddController<ProfileController>();
        store.SetSettings(profile);
        auto& plain = static_cast<GameController&>(store);
        plain.OnInstall();
        plain._installed = true;
    }
};

}  // namespace Examples

}  // namespace Vexmor
