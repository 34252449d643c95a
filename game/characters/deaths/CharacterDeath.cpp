/*
 * The base class listens to its character's events, marks hits as critical by how much health went
 * within a short window, and sends the player's damage numbers to the interface with that mark.
 * The dead event ends in ShowDeath(false), where the two kinds here either drop the body as a
 * ragdoll or destroy its limbs. IsShowed is the shared record that a death has been dealt with.
 */
#include "game/characters/deaths/CharacterDeath.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterRagDoll.h"
#include "game/characters/damage/CharacterHealthSystem.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/characters/effects/CharacterEffects.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/tools/LevelUiController.h"

void CharacterDeath::Describe(engine::Fields<CharacterDeath>& f) {
    f.Add("_character", &CharacterDeath::_character)
        .Add("_criticalHitCoolDown", &CharacterDeath::_criticalHitCoolDown)
        .Add("_criticalChangePercentHp", &CharacterDeath::_criticalChangePercentHp)
        .Add("IsShowed", &CharacterDeath::IsShowed);
}

LevelItemCharacter* CharacterDeath::Character() const { return _character.Get(); }

void CharacterDeath::Start() {
    LevelItemCharacter* c = _character.Get();
    if (!c) return;
    c->OnDeadEvent.Add(*this, &CharacterDeath::OnDeadEvent);
    c->OnHitEvent.Add(*this, &CharacterDeath::OnHitEvent);
    c->OnDestroyPart.Add(*this, &CharacterDeath::OnDestroyPart);
    c->OnTryDestroyPart.Add(*this, &CharacterDeath::OnTryDestroyPart);
    c->OnPartTakeDamageEvent.Add(*this, &CharacterDeath::OnPartTakeDamageEvent);
    if (CharacterHealthSystem* h = c->HealthSystem()) h->OnHitInfoEvent.Add(*this, &CharacterDeath::OnHitInfoEvent);
    _healthPercentWas = 1;
    FindUi();
}

void CharacterDeath::FindUi() {
    LevelItemCharacter* c = _character.Get();
    if (Vexmor::LevelMaster* m = c ? c->Master() : nullptr)
        _ui = engine::Ref<LevelUiController>(m->GetController<LevelUiController>());
}

// Losses add up over a window opened by its first hit and not prolonged by later ones. With the
// defaults of 1 s and 0.1, falling from 1 to 0.94 is not critical, but a further fall to 0.88 half
// a second later makes 0.12 and is.
void CharacterDeath::OnHitEvent(HitInformation& /*hit*/) {
    LevelItemCharacter* c = _character.Get();
    if (!c) return;
    double now = GetWorld().Time().Time();
    float p = c->TotalHealthPercent();
    float loss = _healthPercentWas - p;
    // Despite its name this holds the time at which the window ends.
    if (_lastTimeHit < now) {
        _percentDestroyed = loss;
        _lastTimeHit = now + _criticalHitCoolDown;
    } else {
        loss += _percentDestroyed;
        _percentDestroyed = loss;
    }
    _isCritical = loss > _criticalChangePercentHp;
    _healthPercentWas = p;
}

void CharacterDeath::OnHitInfoEvent(HitInformation& hit, int damage) {
    // The cast also yields null for a hit without an owner, so such hits show no number.
    if (!dynamic_cast<LevelItemPlayer*>(hit.Owner.Get())) return;
    // A character that started before the level's interface finds it at its first number.
    if (!_ui.Get()) FindUi();
    if (LevelUiController* ui = _ui.Get()) ui->FireBattleText(hit.Place, std::to_string(damage), _isCritical, 0);
}

void CharacterDeathUsual::Describe(engine::Fields<CharacterDeathUsual>& f) {
    f.Add("_burstEffect", &CharacterDeathUsual::_burstEffect);
}

void CharacterDeathUsual::ShowDeath(bool showed) {
    // A call with showed true sets the mark alone, and the dead event that may follow then stops
    // here.
    if (IsShowed) return;
    IsShowed = true;
    if (showed) return;
    LevelItemCharacter* c = Character();
    if (!c) return;
    LevelCharacterPart* body = c->Body.Get();
    // A body not yet shown as Heavy, with its body part whole and a ragdoll at hand, falls with
    // its limbs on; any other bursts.
    if (c->CurrentVisualState() != LevelItemCharacter::VisualState::Heavy && !c->IsHeavyVisualFull() && body &&
        !body->IsDestroyed() && c->RagDoll()) {
        c->ShowVisualState(LevelItemCharacter::VisualState::Heavy, c->IsSeen, true);
        c->RagDoll()->ForceDrop();
        return;
    }
    if (CharacterEffects* effects = c->Effects(); effects && !_burstEffect.empty())
        if (LevelEffect* burst = effects->GetEffect(_burstEffect, 2, false))
            burst->GetObject().SetPositionAndRotation(c->CenterPosition(), engine::Quat(1, 0, 0, 0));
    auto& limbs = c->Limbs();
    // The size is read again on each pass, so the index stays in bounds even if destroying a part
    // shortens the list.
    for (size_t i = 0; i < limbs.size(); ++i)
        if (LevelCharacterPart* p = limbs[i].Get()) p->DestroyPart();
}

void CharacterDeathSkromnik::ShowDeath(bool showed) {
    IsShowed = true;
    if (showed) return;
    LevelItemCharacter* c = Character();
    if (!c) return;
    c->ShowVisualState(LevelItemCharacter::VisualState::Heavy, c->IsSeen, true);
    if (CharacterRagDoll* r = c->RagDoll()) r->ForceDrop();
}
