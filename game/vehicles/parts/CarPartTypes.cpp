/*
 * Enters the car-part enums, records and components into the engine's global type registry under
 * string names. One function does it in a single pass: the enums first, then the plain records,
 * then the component classes. It keeps no state of its own, so its whole effect lies in the
 * registry. The strings are separate from the C++ names, so renaming a class does not rename its
 * entry.
 */
#include "game/vehicles/parts/CarPartTypes.h"

#include "engine/core/Types.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/vehicles/parts/CarConfig.h"
#include "game/vehicles/parts/CarReconstructionView.h"
#include "game/vehicles/parts/CavityForDetail.h"
#include "game/vehicles/parts/DetailAction.h"
#include "game/vehicles/parts/DetailVariant.h"
#include "game/vehicles/parts/LevelItemReconstructionCar.h"
#include "game/vehicles/parts/ReconstructionController.h"
#include "game/vehicles/parts/SeparateDetail.h"
#include "game/vehicles/parts/WindowCarInventory.h"

namespace Reconstruction {

void RegisterCarPartTypes() {
    auto& types = engine::Types::Global();
    using T = DetailType;
    // Lists every DetailType enumerator by name, 31 names for 29 values. Spoiler and Intake are
    // both 13, LightLeft and FenderBackLeft both 25, so a bare 13 or 25 cannot tell which of the
    // two names was meant. Nothing derives this list from the enum, so a new enumerator needs its
    // own pair here.
    types.RegisterEnum<T>("DetailType", {{"None", T::None},
                                         {"Wheel", T::Wheel},
                                         {"Engine", T::Engine},
                                         {"Kapot", T::Kapot},
                                         {"BamperFront", T::BamperFront},
                                         {"BamperBack", T::BamperBack},
                                         {"DoorRight", T::DoorRight},
                                         {"DoorLeft", T::DoorLeft},
                                         {"Vihlopnaya", T::Vihlopnaya},
                                         {"SeatsBack", T::SeatsBack},
                                         {"SeatFront", T::SeatFront},
                                         {"Podkapotka", T::Podkapotka},
                                         {"Spoiler", T::Spoiler},
                                         {"Intake", T::Intake},
                                         {"LightRight", T::LightRight},
                                         {"LightLeft", T::LightLeft},
                                         {"AirFilterRight", T::AirFilterRight},
                                         {"AirFilterLeft", T::AirFilterLeft},
                                         {"Bahazh", T::Bahazh},
                                         {"KriloLeft", T::KriloLeft},
                                         {"KriloRight", T::KriloRight},
                                         {"Rudder", T::Rudder},
                                         {"PorogLeft", T::PorogLeft},
                                         {"PorogRight", T::PorogRight},
                                         {"GubaFront", T::GubaFront},
                                         {"GubaBack", T::GubaBack},
                                         {"FenderBackLeft", T::FenderBackLeft},
                                         {"FenderBackRight", T::FenderBackRight},
                                         {"FenderFrontLeft", T::FenderFrontLeft},
                                         {"FenderFrontRight", T::FenderFrontRight},
                                         {"ChristmasTree", T::ChristmasTree}});
    using A = ActionType;
    // The registered name carries a ReconstructionController prefix although ActionType is
    // declared at namespace scope, so the two spellings differ.
    types.RegisterEnum<A>(
        "ReconstructionController.ActionType",
        {{"None", A::None}, {"Take", A::Take}, {"Detach", A::Detach}, {"Attach", A::Attach}, {"Throw", A::Throw}});
    // CarConfig is a plain struct with no Component base, so it goes in as a record and not as a
    // component.
    types.RegisterRecord<CarConfig>("CarConfig");
    types.RegisterRecord<ReconstructionController::DetailConfig>("ReconstructionController.DetailConfig");
    types.RegisterComponent<CavityForDetail>("CavityForDetail");
    // Passes a second type beside the class itself; classes that derive directly from
    // engine::Component, such as CavityForDetail and RudderRotator, pass only their own.
    types.RegisterComponent<SeparateDetail, LevelItemEquip>("SeparateDetail");
    types.RegisterComponent<DetailVariant>("DetailVariant");
    types.RegisterComponent<DetailAction>("DetailAction");
    types.RegisterComponent<CarConfigInjector>("CarConfigInjector");
    types.RegisterComponent<RudderRotator>("RudderRotator");
    types.RegisterComponent<ReconstructionController, Vexmor::LevelController>("ReconstructionController");
    types.RegisterComponent<CarReconstructionView>("CarReconstructionView");
    types.RegisterComponent<WindowCarInventory, Vexmor::WindowControllerWindow>("WindowCarInventory");
    types.RegisterComponent<LevelItemReconstructionCar, LevelItemCar>("LevelItemReconstructionCar");
}

}  // namespace Reconstruction
