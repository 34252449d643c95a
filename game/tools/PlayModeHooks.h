#pragma once
// What the mode switch asks of first-person play, the gravity beam, cars and the slow-motion button, whose
// owners hook themselves in here. Unset hooks do nothing.

#include <functional>

struct PlayModeHooks {
    std::function<void(bool)> ActivatePlayerInput;
    std::function<void(bool)> ActivateGravityBeam;
    std::function<void()> LeaveCar;
    std::function<void(bool)> ShowSlowMoButton;

    static PlayModeHooks& Current() {
        static PlayModeHooks hooks;
        return hooks;
    }
};
