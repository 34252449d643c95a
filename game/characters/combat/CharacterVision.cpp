/*
 * Tracks the level items inside a trigger collider, arms a character with a random item shortly
 * after start, and adds fixed rotations to the hands of a fighting character. The three components
 * share no state. For the first, the trigger callbacks edit one list and then fire the matching
 * event, while reading the list prunes it and Enable empties it, both without events. The arming
 * runs as a delayed routine, and the hand rotation is reapplied in every LateUpdate that passes
 * its checks.
 */
#include "game/characters/combat/CharacterVision.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/Utils.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterRagDoll.h"
#include "game/characters/face/CharacterFace.h"
#include "game/level/items/LevelItemEquip.h"

void CharacterVision::Describe(engine::Fields<CharacterVision>& f) {
    f.Add("_collider", &CharacterVision::_collider).Add("_interactions", &CharacterVision::_interactions);
    f.Action("Enable", &CharacterVision::Enable);
}

void CharacterVision::OnTriggerEnter(engine::Collider& other) {
    // Only the collider's own object: an item's parts do not count as the item.
    LevelItem* item = other.GetObject().GetComponent<LevelItem>();
    if (!item) return;
    // A repeated enter for a listed item neither adds a second entry nor fires the event again.
    for (const auto& i : _interactions)
        if (i.Get() == item) return;
    // Added before the event, so a listener that reads Interactions already finds the item.
    _interactions.emplace_back(*item);
    OnInteractEvent(*item);
}

void CharacterVision::OnTriggerExit(engine::Collider& other) {
    LevelItem* item = other.GetObject().GetComponent<LevelItem>();
    if (!item) return;
    auto it = std::find_if(_interactions.begin(), _interactions.end(), [&](const auto& i) { return i.Get() == item; });
    // An exit for an item no longer listed, for example after Enable has cleared the list, fires
    // no leave event.
    if (it == _interactions.end()) return;
    _interactions.erase(it);
    OnInteractLeaveEvent(*item);
}

const std::vector<engine::Ref<LevelItem>>& CharacterVision::Interactions() {
    std::erase_if(_interactions, [](const auto& i) { return !i.Get() || i->GetObject().IsDestroying(); });
    return _interactions;
}

void CharacterVision::Enable(bool on) {
    // Emptied whether switching on or off, so no entry from before the switch survives it.
    _interactions.clear();
    if (engine::Collider* c = _collider.Get()) c->SetEnabled(on);
    if (auto* r = GetObject().GetComponent<engine::Rigidbody>()) r->SetKinematic(!on);
}

void CharacterInitializerAutoEquip::Describe(engine::Fields<CharacterInitializerAutoEquip>& f) {
    f.Add("_equips", &CharacterInitializerAutoEquip::_equips).Add("_q", &CharacterInitializerAutoEquip::_q);
    f.Action("It", &CharacterInitializerAutoEquip::It);
}

// The random part spreads the arming over 1 to 2 seconds after start.
void CharacterInitializerAutoEquip::Start() { StartRoutine(Later(1 + GetWorld().Random().Range(0.0f, 1.0f))); }

engine::Routine CharacterInitializerAutoEquip::Later(float seconds) {
    co_await engine::WaitSeconds(seconds);
    It();
}

void CharacterInitializerAutoEquip::It() {
    if (_equips.empty()) return;
    const std::string& path = Vexmor::Utils::RandomElement(_equips, GetWorld().Random());
    auto* character = GetObject().GetComponent<LevelItemCharacter>();
    if (!character) return;  // nobody to hold it
    // Without a master the item is created with no parent.
    Vexmor::LevelMaster* master = character->Master();
    engine::Object* o = GetWorld().Instantiate(path, engine::Vec3(0), engine::Quat(1, 0, 0, 0),
                                               master ? master->LevelField() : nullptr);
    if (!o) return;
    // On null, _q keeps whatever it held before and the new object is not activated here.
    if (LevelItemEquip* held = character->EquipOrDiscard(*o)) {
        _q = engine::Ref<LevelItemEquip>(held);
        o->SetActive(true);
    }
}

void CharacterInCombatHandsExtraRotation::Describe(engine::Fields<CharacterInCombatHandsExtraRotation>& f) {
    f.Add("_character", &CharacterInCombatHandsExtraRotation::_character)
        .Add("_hands", &CharacterInCombatHandsExtraRotation::_hands)
        .Add("_handsExtraRotation", &CharacterInCombatHandsExtraRotation::_handsExtraRotation);
}

void CharacterInCombatHandsExtraRotation::LateUpdate() {
    LevelItemCharacter* c = _character.Get();
    if (!c || c->IsDead || !c->Equip.Get()) return;
    if (CharacterRagDoll* r = c->RagDoll(); r && r->CurrentState() == CharacterRagDoll::State::RagDoll) return;
    CharacterCombat* combat = c->Combat();
    if (!combat || !combat->IsCombat()) return;
    // The shorter list sets the limit. The rotation is added to the hand's current angles, so it
    // relies on the animation rewriting them each frame: otherwise a bend of 10 degrees would be
    // 20 one frame later.
    for (size_t i = 0; i < _hands.size() && i < _handsExtraRotation.size(); ++i)
        if (engine::Object* hand = _hands[i].Get())
            hand->SetLocalEulerAngles(hand->LocalEulerAngles() + _handsExtraRotation[i]);
}
