#include "game/vehicles/VehicleTypes.h"

#include "engine/core/Types.h"
#include "game/level/items/LevelItem.h"
#include "game/vehicles/LevelItemCar.h"

void RegisterVehicleTypes() {
    auto& types = engine::Types::Global();
    types.RegisterComponent<LevelItemCar, LevelItem>("LevelItemCar");
}
