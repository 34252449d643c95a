/*
 * Keeps a character's hit points and lowers them as hits arrive. OnCreate installs the limbs and,
 * in the parts kind, builds the records that OnBegin later sums, so it has to run first. A hit on
 * a part takes the same clamped amount from its record and from the pool. The damage event fires
 * after the subtraction, so listeners read the new health.
 */
#include "game/characters/damage/CharacterHealthSystem.h"

#include <algorithm>
#include <cmath>

#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPart.h"

void CharacterHealthSystem::Describe(engine::Fields<CharacterHealthSystem>& f) {
    f.Add("_character", &CharacterHealthSystem::_character)
        .Add("Health", &CharacterHealthSystem::Health)
        .Add("HealthMax", &CharacterHealthSystem::HealthMax);
}

LevelItemCharacter* CharacterHealthSystem::Character() const { return _character.Get(); }

void CharacterHealthSystem::SetCharacter(LevelItemCharacter* c) { _character = engine::Ref<LevelItemCharacter>(c); }

void CharacterHealthSystem::Awake() { OnCreate(); }
void CharacterHealthSystem::Begin() {
    // A second fill would undo damage or a multiplier already applied.
    if (_begun) return;
    _begun = true;
    OnBegin();
}

void CharacterHealthSystem::OnCreate() {
    LevelItemCharacter* c = _character.Get();
    if (!c) return;
    auto& limbs = c->Limbs();
    for (size_t i = 0; i < limbs.size(); ++i)
        if (LevelCharacterPart* p = limbs[i].Get()) p->Install();
}

void CharacterHealthSystem::OnBegin() {
    if (LevelItemCharacter* c = _character.Get()) Health = HealthMax = c->Settings().Health;
}

void CharacterHealthSystem::TakeDamage(HitInformation& info) {
    // With 10 left, a hit of 30 leaves -20 and still fires the event; the next hit stops here and
    // fires nothing.
    if (Health <= 0) return;
    Health -= info.Damage;
    OnTakeDamageEvent(info);
}

// The cast drops the fraction: 55 scaled by 1.5 is 82.5 and becomes 82.
void CharacterHealthSystem::SetMultiplier(float m) { Health = static_cast<int>(static_cast<float>(Health) * m); }

void CharacterPartsHealthSystem::CharacterPartHealthInfo::SetHealth(int h) { Health = std::clamp(h, 0, HealthMax); }

void CharacterPartsHealthSystem::OnCreate() {
    _parts.clear();
    LevelItemCharacter* c = _character.Get();
    if (!c) return;
    auto& limbs = c->Limbs();
    int perPart = 0;
    // Guards the division. The share is rounded, so the pool can differ from the setting: 100
    // health over 16 limbs is 6.25 each, stored as 6, and OnBegin sums a pool of 96.
    if (!limbs.empty())
        perPart = static_cast<int>(
            std::nearbyint(static_cast<float>(c->Settings().Health) / static_cast<float>(limbs.size())));
    for (size_t i = 0; i < limbs.size(); ++i) {
        CharacterPartHealthInfo info;
        info.HealthMax = perPart;
        LevelCharacterPart* limb = limbs[i].Get();
        // A limb without health of its own leaves Part empty but keeps its record, so records line
        // up with limbs and its share still counts in the pool.
        info.Part = engine::Ref<LevelCharacterPartSelfHealth>(dynamic_cast<LevelCharacterPartSelfHealth*>(limb));
        _parts.push_back(info);
        if (limb) limb->Install();
    }
}

void CharacterPartsHealthSystem::OnBegin() {
    Health = HealthMax = 0;
    int sum = 0;
    for (auto& p : _parts) {
        Health += p.HealthMax;
        HealthMax += p.HealthMax;
        p.Health = std::max(0, p.HealthMax);
        sum += p.Health;
    }
    HealthMax = sum;
}

void CharacterPartsHealthSystem::TakeDamage(LevelCharacterPartSelfHealth& part, HitInformation& info) {
    CharacterPartHealthInfo* record = GetPart(&part);
    if (!record) return;
    // Overkill is cut off: a part with 6 left that is hit for 10 loses 6, and so does the pool.
    // The event below still carries the record with its uncut damage.
    int a = std::clamp(part.GetTotalDamage(info), 0, std::max(0, record->Health));
    Health = std::max(0, Health - a);
    record->SetHealth(record->Health - a);
    OnTakeDamageEvent(info);
}

CharacterPartsHealthSystem::CharacterPartHealthInfo* CharacterPartsHealthSystem::GetPart(
    const LevelCharacterPart* part) {
    // The null test matters because records with an empty Part would otherwise match a null
    // argument.
    for (auto& p : _parts)
        if (p.Part.Get() == part && part) return &p;
    return nullptr;
}

// Zero means either a spent part or one without a record.
int CharacterPartsHealthSystem::GetPartHealth(const LevelCharacterPart* part) {
    CharacterPartHealthInfo* r = GetPart(part);
    return r ? r->Health : 0;
}
