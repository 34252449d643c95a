#include "framework/Framework.h"

#include "engine/core/Types.h"
#include "framework/level/LevelMaster.h"
#include "framework/managers/GameManager.h"

namespace Vexmor {

void RegisterFrameworkTypes() {
    auto& types = engine::Types::Global();
    types.RegisterComponent<GameManager>("GameManager");
    types.RegisterComponent<LevelMaster>("LevelMaster");
}

}  // namespace Vexmor
