/*
 * Both calls share one queue per world, created on first use. Forced numbers are returned
 * unchecked, while the random range excludes its upper bound, so 100 is never drawn.
 */
#include "game/ai/AiDraw.h"

#include "engine/core/Random.h"
#include "engine/scene/World.h"

int AiDraw::Draw(engine::World& world) {
    auto& self = world.GetOrAddSystem<AiDraw>();
    if (!self._forced.empty()) {
        const int draw = self._forced.front();
        self._forced.pop_front();
        return draw;
    }
    return world.Random().Range(0, 100);
}

void AiDraw::Force(engine::World& world, std::initializer_list<int> draws) {
    auto& self = world.GetOrAddSystem<AiDraw>();
    self._forced.insert(self._forced.end(), draws.begin(), draws.end());
}
