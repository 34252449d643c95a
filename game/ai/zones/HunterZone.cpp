/*
 * Keeps a list of hunters and switches them between waiting and hunting. Outside Play mode the
 * trigger events edit the list; in Play mode the list is left alone and a periodic count of the
 * other characters starts or ends the hunt. The started flag lets both calls be repeated at each
 * check without effect. Starting records where every hunter stands, and ending uses those places
 * to bring them back.
 */
#include "game/ai/zones/HunterZone.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/managers/GameManager.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/behaviours/CharacterAiBehaviourHunter.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/level/master/LevelMasterWrapper.h"

namespace {
constexpr float ImmortalForEver = -1;

CharacterAi* AiOf(LevelItemCharacter& character) { return dynamic_cast<CharacterAi*>(character.AiHost()); }
}  // namespace

void HunterZone::AddHunter(LevelItemCharacter& character) {
    // A second entry for the same character would survive RemoveHunter, which erases just one.
    if (IsHunter(character)) return;
    _hunters.push_back({engine::Ref<LevelItemCharacter>(character), std::nullopt});
    character.SetImmortal(ImmortalForEver);
    if (CharacterAi* ai = AiOf(character)) ai->SetBehaviour(CharacterAi::Hunter);
}

void HunterZone::RemoveHunter(LevelItemCharacter& character) {
    auto it = std::find_if(_hunters.begin(), _hunters.end(),
                           [&](const Hunter& h) { return h.Character.Get() == &character; });
    // A character that is no hunter here keeps its immortality setting and behaviour.
    if (it == _hunters.end()) return;
    _hunters.erase(it);
    character.SetImmortal(0);
    if (CharacterAi* ai = AiOf(character)) ai->SetBehaviour(CharacterAi::Passive);
}

bool HunterZone::IsHunter(const LevelItemCharacter& character) const {
    return std::any_of(_hunters.begin(), _hunters.end(),
                       [&](const Hunter& h) { return h.Character.Get() == &character; });
}

std::vector<LevelItemCharacter*> HunterZone::Hunters() const {
    std::vector<LevelItemCharacter*> out;
    for (const Hunter& h : _hunters)
        if (LevelItemCharacter* c = h.Character.Get()) out.push_back(c);
    return out;
}

CharacterAiBehaviourHunter* HunterZone::BehaviourOf(LevelItemCharacter& character) {
    CharacterAi* ai = AiOf(character);
    return ai ? dynamic_cast<CharacterAiBehaviourHunter*>(ai->Behaviour()) : nullptr;
}

// Places are recorded in a first pass, before any hunter is told to play and can walk off. A
// hunter whose object is gone gets none.
void HunterZone::StartHunt() {
    if (_huntStarted) return;
    _huntStarted = true;
    for (Hunter& h : _hunters) {
        LevelItemCharacter* c = h.Character.Get();
        h.Position = c ? std::optional(c->GetObject().Position()) : std::nullopt;
    }
    // Hunters not in their waiting state are left as they are.
    for (LevelItemCharacter* c : Hunters())
        if (CharacterAiBehaviourHunter* b = BehaviourOf(*c); b && b->Stay) b->Play();
}

void HunterZone::EndHunt() {
    if (!_huntStarted) return;
    _huntStarted = false;
    for (const Hunter& h : _hunters) {
        LevelItemCharacter* c = h.Character.Get();
        // Without a recorded place, as for a hunter added during the hunt, there is neither a
        // teleport nor a stop.
        if (!c || !h.Position) continue;
        c->Teleport(*h.Position);
        if (CharacterAiBehaviourHunter* b = BehaviourOf(*c)) b->Stop();
    }
}

bool HunterZone::IsPlayMode() const {
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    return master && master->GameMode == GameModeE::Play;
}

// Returns 0 without a level master, which the update treats like an empty level.
int HunterZone::CountPrey() const {
    Vexmor::LevelMaster* master = Master();
    if (!master) return 0;
    int count = 0;
    for (const engine::Ref<Vexmor::LevelBehaviour>& b : master->LevelBehaviourList())
        if (auto* c = dynamic_cast<LevelItemCharacter*>(b.Get()); c && !IsHunter(*c)) ++count;
    return count;
}

void HunterZone::Update() {
    if (!IsPlayMode()) return;
    const double now = GetWorld().Time().Time();
    // A check at game time 12 sets the timer to 17, and the next one runs on the first tick after
    // that. From the initial 0, the first check comes as soon as the clock runs.
    if (_timeCheck >= now) return;
    _timeCheck = now + CheckSeconds;
    const int prey = CountPrey();
    engine::Log::Info("hunter zone: {} others in the level", prey);
    if (prey > 0)
        StartHunt();
    else
        EndHunt();
}

// Null for a collider whose object carries no character part, so props in the volume are ignored.
LevelItemCharacter* HunterZone::CharacterOf(engine::Collider& collider) {
    auto* part = collider.GetObject().GetComponent<LevelCharacterPart>();
    return part ? part->Character() : nullptr;
}

void HunterZone::OnTriggerStay(engine::Collider& other) {
    // During play, prey that walks into the volume must not turn into a hunter.
    if (IsPlayMode()) return;
    if (LevelItemCharacter* c = CharacterOf(other); c && !IsHunter(*c)) AddHunter(*c);
}

void HunterZone::OnTriggerExit(engine::Collider& other) {
    // Roaming hunters leave the volume during play and have to stay on the list, or EndHunt could
    // not bring them back.
    if (IsPlayMode()) return;
    if (LevelItemCharacter* c = CharacterOf(other)) RemoveHunter(*c);
}
