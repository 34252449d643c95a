#pragma once
// Names a path of waypoints: the objects below the one that carries it. A walking character keeps this component
// as the key of the path it follows; the level's path controller knows the waypoints.

#include "engine/scene/Component.h"

class WaypointPath : public engine::Component {
public:
    static void Describe(engine::Fields<WaypointPath>&) {}
};
