#pragma once
// Small helpers the Edit-mode tools share: a one-shot UI sound and showing an optional scene object.

#include "engine/core/Handle.h"
#include "engine/scene/Object.h"
#include "framework/managers/GameManager.h"

namespace Data {
class LevelItem;
}

namespace tools {

// A controller of the game's manager; none without a manager (tests, tools).
template <class T>
T* Controller() {
    auto* m = Vexmor::GameManager::Instance();
    return m ? m->GetController<T>() : nullptr;
}

// Plays a sound of the game's audio controller at full volume; nothing without one (tests, tools).
void PlaySound(const char* id);

// The player's ticket balance covers the record's cost (or it costs nothing).
bool TicketsCover(const Data::LevelItem& item);

inline void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (auto* x = o.Get()) x->SetActive(on);
}

}  // namespace tools
