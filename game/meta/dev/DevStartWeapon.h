#pragma once
// A test helper: hands the player a weapon one second after the level starts.

#include <string>

#include "engine/core/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

class DevStartWeapon : public engine::Component {
public:
    static void Describe(engine::Fields<DevStartWeapon>& f) { f.Add("Waepon", &DevStartWeapon::Waepon); }
    void Start() override { StartRoutine(Give()); }

    // The template of the weapon (a level equip item).
    std::string Waepon;

private:
    engine::Routine Give();
};
