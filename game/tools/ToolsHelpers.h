#pragma once
// Small helpers the Edit-mode tools share: a one-shot UI sound and showing an optional scene object.

#include "engine/core/Handle.h"
#include "engine/scene/Object.h"
#include "framework/managers/GameManager.h"

namespace Data {
class LevelItem;
}

namespace tools {

// The player's ticket balance covers the record's cost (or it costs nothing).
bool TicketsCover(engine::World& world, const Data::LevelItem& item);

inline void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (auto* x = o.Get()) x->SetActive(on);
}

}  // namespace tools
