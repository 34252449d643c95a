/*
 * The button only sets a flag and switches the fire effects; the thrust itself comes from the
 * physics step, which tells each listed thruster to move or stop according to that flag. Entries
 * are checked before use, so an empty reference is skipped.
 */
#include "game/vehicles/hud/LevelUIThruster.h"

#include "engine/scene/Object.h"
#include "game/level/items/LevelItemAccelerator.h"
#include "game/vehicles/LevelInputCarController.h"

void LevelUIThruster::Describe(engine::Fields<LevelUIThruster>& f) {
    f.Add("_carController", &LevelUIThruster::_carController)
        .Action("Activate", &LevelUIThruster::Activate)
        .Action("Deactivate", &LevelUIThruster::Deactivate);
}

void LevelUIThruster::Init(std::vector<engine::Ref<LevelItemAccelerator>> accelerators) {
    _accelerators = std::move(accelerators);
    GetObject().SetActive(true);
}

bool LevelUIThruster::TryHide() {
    // With no controller set, nothing counts as driving and the panel may hide.
    if (_carController && _carController->IsActivate) return false;
    _activate = false;
    // A thruster left firing would keep its car's throttle raised once the panel no longer steps it.
    StopAll();
    // The list has to outlive StopAll, which walks it to reach the thrusters.
    _accelerators.clear();
    GetObject().SetActive(false);
    return true;
}

void LevelUIThruster::Activate() {
    _activate = true;
    for (auto& a : _accelerators)
        if (a) a->SetActiveFireEffect(true);
}

void LevelUIThruster::Deactivate() {
    _activate = false;
    StopAll();
}

void LevelUIThruster::StopAll() {
    for (auto& a : _accelerators)
        if (a) {
            a->SetActiveFireEffect(false);
            a->StopMovement();
        }
}

void LevelUIThruster::FixedUpdate() {
    // Stopping is repeated on every step while the button is up, not just on release.
    for (auto& a : _accelerators) {
        if (!a) continue;
        if (_activate)
            a->DoMovement();
        else
            a->StopMovement();
    }
}
