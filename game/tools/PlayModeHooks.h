#pragma once
// What the mode switch asks of first-person play, the gravity beam, and cars, whose
// owners hook themselves in here. Unset hooks do nothing.

#include <functional>

struct PlayModeHooks {
    std::function<void(bool)> ActivatePlayerInput;
    std::function<void(bool)> ActivateGravityBeam;
    std::function<void()> LeaveCar;

    static PlayModeHooks& Current() {
        static PlayModeHooks hooks;
        return hooks;
    }
};
