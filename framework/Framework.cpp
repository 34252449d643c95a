#include "framework/Framework.h"

#include "engine/core/Types.h"
#include "framework/events/EventManager.h"
#include "framework/level/LevelMaster.h"
#include "framework/localization/Localization.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/LogManager.h"
#include "framework/pools/Pools.h"
#include "framework/time/TimeController.h"
#include "framework/windows/WindowController.h"

namespace Vexmor {

void RegisterLanguageEnum();

void RegisterFrameworkTypes() {
    auto& types = engine::Types::Global();
    RegisterLanguageEnum();
    types.RegisterComponent<GameManager>("GameManager");
    types.RegisterComponent<EventManager>("EventManager");
    types.RegisterComponent<LogManager>("LogManager");
    types.RegisterComponent<PerformanceManager>("PerformanceManager");
    types.RegisterComponent<LevelMaster>("LevelMaster");
    types.RegisterComponent<TimeController>("TimeController");
    types.RegisterComponent<TimeManager>("TimeManager");
    types.RegisterComponent<Timers::Core::TimerCounter>("TimerCounter");
    types.RegisterComponent<PoolGameObject>("PoolGameObject");
    types.RegisterComponent<PoolMonoBehaviour>("PoolMonoBehaviour");
    types.RegisterComponent<TextLabel>("TextLabel");
    types.RegisterComponent<LocalizationManager>("LocalizationManager");
    types.RegisterComponent<LocalizationManagerLocal>("LocalizationManagerLocal");
    types.RegisterComponent<LocalizationController>("LocalizationController");
    types.RegisterComponent<LocalizationTextUiLocalizer>("LocalizationTextUiLocalizer");
    types.RegisterComponent<LocalizationTextUiLocalizerLocal, LocalizationTextUiLocalizer>(
        "LocalizationTextUiLocalizerLocal");
    types.RegisterComponent<LocalizationTextUiLocalizerRow>("LocalizationTextUiLocalizerRow");
    types.RegisterRecord<LocalizationLanguage>("LocalizationLanguage");
    types.RegisterComponent<WindowCanvas>("WindowCanvas");
    types.RegisterComponent<WindowControllerWindow>("WindowControllerWindow");
    types.RegisterComponent<WindowController>("WindowController");
}

}  // namespace Vexmor
