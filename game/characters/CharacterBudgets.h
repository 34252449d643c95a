#pragma once
// What is shown or heard only for the first few characters of a world, and the counts kept over its characters.
// They live in the world and not in the level: each holder gives its place back in its own disable hook, which a
// scene's end runs, and characters also stand in worlds without a level master (the pictures, the tests).

#include <cstddef>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/System.h"

namespace engine {
class Component;
class World;
}  // namespace engine

// A fixed number of places, each held by one component. A place whose holder is gone counts as free.
class ShowSlots {
public:
    explicit ShowSlots(size_t count) : _holders(count) {}
    // Takes a free place, if there is one and it holds none yet.
    void Take(const engine::Component& c);
    void Release(const engine::Component& c);
    bool Holds(const engine::Component& c) const;

private:
    std::vector<engine::Handle> _holders;
};

class CharacterBudgets final : public engine::System {
public:
    // The world's budgets, made on first need.
    static CharacterBudgets& Of(engine::World& world);

    CharacterBudgets();

    ShowSlots faces, eyes, liquids, voices;
    // Characters shown in their physical (Heavy) state.
    int heavyVisuals = 0;
    // Characters made so far, which numbers their names.
    int named = 0;
};
