/*
 * Gives each shown or heard feature a fixed number of places per world, sized by the owning
 * class's Slots, so a character must hold a place before it counts.
 */
#include "game/characters/CharacterBudgets.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "game/characters/effects/CharacterLiquid.h"
#include "game/characters/effects/CharacterSounds.h"
#include "game/characters/face/CharacterEye.h"
#include "game/characters/face/CharacterFace.h"

void ShowSlots::Take(const engine::Component& c) {
    if (Holds(c)) return;
    // A place whose holder no longer resolves is reused too. With none free nothing is stored, and
    // the caller finds that out only through Holds.
    auto free =
        std::find_if(_holders.begin(), _holders.end(), [](engine::Handle h) { return !engine::Tracked::Resolve(h); });
    if (free != _holders.end()) *free = c.GetHandle();
}

void ShowSlots::Release(const engine::Component& c) {
    std::replace(_holders.begin(), _holders.end(), c.GetHandle(), engine::Handle{});
}

bool ShowSlots::Holds(const engine::Component& c) const {
    return std::find(_holders.begin(), _holders.end(), c.GetHandle()) != _holders.end();
}

CharacterBudgets& CharacterBudgets::Of(engine::World& world) { return world.GetOrAddSystem<CharacterBudgets>(); }

CharacterBudgets::CharacterBudgets()
    : faces(CharacterFace::Slots),
      eyes(CharacterEye::Slots),
      liquids(CharacterLiquid::Slots),
      voices(CharacterSounds::Slots) {}
