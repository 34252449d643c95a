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

}  // namespace Vexmor
