#pragma once
// The thruster panel of the HUD: while its button is held, every thruster it was given fires. The driven car hands
// it the car's thrusters; the edit tools hand it those of the selected item.

#include <vector>

#include "engine/scene/Component.h"

class LevelInputCarController;
class LevelItemAccelerator;

class LevelUIThruster : public engine::Component {
public:
    static void Describe(engine::Fields<LevelUIThruster>& f);

    // Keeps the list and shows the panel.
    void Init(std::vector<engine::Ref<LevelItemAccelerator>> accelerators);
    // Refuses while the player drives; otherwise stops the thrusters, forgets them and hides the panel.
    bool TryHide();
    // The button's press and release.
    void Activate();
    void Deactivate();
    bool IsActivated() const { return _activate; }
    const std::vector<engine::Ref<LevelItemAccelerator>>& Accelerators() const { return _accelerators; }

    void FixedUpdate() override;

private:
    void StopAll();

    engine::Ref<LevelInputCarController> _carController;
    std::vector<engine::Ref<LevelItemAccelerator>> _accelerators;
    bool _activate = false;
};
