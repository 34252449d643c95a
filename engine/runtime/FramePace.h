#pragma once
// How short a frame of the real-time loop may be. The loop sleeps out the rest, so that a display that does not wait
// for its refresh (no vsync: a window on a virtual display, some drivers) is not drawn as fast as the machine can.

namespace engine {

struct FramePace {
    int displayRate = 0;       // frames a second of the display; 0 when it does not say
    int targetFrameRate = -1;  // the game's choice; -1 for none
    bool minimized = false;
    bool still = false;  // nothing that shows has changed and no input has come for a while
};

// Shortest length of a frame, in seconds.
double MinimumFrameSeconds(const FramePace& pace);

}  // namespace engine
