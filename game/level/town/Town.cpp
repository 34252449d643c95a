/*
 * Enters the six record types of a town plan and the builder component in the engine's global type
 * table, each under the name of its own class.
 */
#include "game/level/town/Town.h"

#include "engine/core/Types.h"
#include "game/level/town/TownBuilder.h"
#include "game/level/town/TownPlan.h"

namespace game {

void RegisterTownTypes() {
    auto& types = engine::Types::Global();
    types.RegisterRecord<TownBox>("TownBox");
    types.RegisterRecord<TownKind>("TownKind");
    types.RegisterRecord<TownRoad>("TownRoad");
    types.RegisterRecord<TownLot>("TownLot");
    types.RegisterRecord<TownBlock>("TownBlock");
    types.RegisterRecord<TownPlan>("TownPlan");
    types.RegisterComponent<TownBuilder>("TownBuilder");
}

}  // namespace game
