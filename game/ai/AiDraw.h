#pragma once
// The AI's random decisions: a whole number from 0 to 99 drawn from the world's seeded source, so that a run is
// repeatable. A test queues the draws it wants; they come out first, in order.

#include <deque>
#include <initializer_list>

#include "engine/scene/System.h"

namespace engine {
class World;
}

class AiDraw : public engine::System {
public:
    // 0 to 99 inclusive.
    static int Draw(engine::World& world);
    // The next draws of this world, before any from the seeded source.
    static void Force(engine::World& world, std::initializer_list<int> draws);

private:
    std::deque<int> _forced;
};
