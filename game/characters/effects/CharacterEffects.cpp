/*
 * Lends visual effects to a character and takes them back. GetEffect finds a template by id, gets
 * an instance from the level pool or makes one, and lets LevelEffect::Init reset it and start its
 * clock. The loan ends in BackToPool, reached from the timer, from the end of a decal's fade or
 * from the user. The _return and _fade handles belong to a single loan, so Init stops both before
 * the next one.
 */
#include "game/characters/effects/CharacterEffects.h"

#include "engine/core/Log.h"
#include "engine/render/scene/Decal.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/managers/GameManager.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/deaths/CharacterDeath.h"
#include "game/level/pools/LevelPoolController.h"

void CharacterEffects::EffectContainer::Describe(engine::Fields<EffectContainer>& f) {
    f.Add("Id", &EffectContainer::Id).Add("Prefab", &EffectContainer::Prefab);
}

void CharacterEffects::Describe(engine::Fields<CharacterEffects>& f) {
    f.Add("_death", &CharacterEffects::_death)
        .Add("_character", &CharacterEffects::_character)
        .Add("_effectsOriginal", &CharacterEffects::_effectsOriginal);
}

void CharacterEffects::Start() {
    // The handler here is empty and virtual, so the subscription lets a subclass react to lost
    // parts by overriding it.
    if (LevelItemCharacter* c = _character.Get()) c->OnDestroyPart.Add(*this, &CharacterEffects::OnDestroyPart);
}

Vexmor::LevelMaster* CharacterEffects::Master() const {
    LevelItemCharacter* c = _character.Get();
    return c ? c->Master() : nullptr;
}

// The caller gets an active, restarted effect but has to place it, as no position is set here.
LevelEffect* CharacterEffects::GetEffect(const std::string& id, float time, bool force) {
    LevelItemCharacter* c = _character.Get();
    // With force set, even a missing character does not stop the loan.
    if (!force && (!c || !c->IsSeen)) return nullptr;
    const EffectContainer* found = nullptr;
    for (const EffectContainer& e : _effectsOriginal)
        if (e.Id == id) {
            // The first match wins, so a later container with the same id is not reached.
            found = &e;
            break;
        }
    if (!found) {
        engine::Log::Error("Effect not exist {}", id);
        return nullptr;
    }
    engine::Object* o = nullptr;
    Vexmor::LevelMaster* master = Master();
    // Without a pool the effect is created fresh, under the level field if there is a master.
    if (auto* pool = master ? master->GetController<LevelPoolController>() : nullptr)
        o = pool->FromPoolPrefab(found->Prefab, 0);
    else if ((o = GetWorld().Instantiate(found->Prefab, master ? master->LevelField() : nullptr)))
        o->SetName(LevelPoolController::TemplateName(found->Prefab));
    if (!o) return nullptr;
    o->SetActive(true);
    LevelEffect* effect = o->GetComponent<LevelEffect>();
    if (!effect) effect = &o->AddComponent<LevelEffect>();
    // Init resets the scale to the one Awake recorded, so Awake has to run before this call.
    effect->Init(this, time);
    return effect;
}

// Looks for the pool afresh on return, and destroys the object if there is none.
void CharacterEffects::ReturnEffect(LevelEffect& effect) {
    engine::Object& o = effect.GetObject();
    Vexmor::LevelMaster* master = Master();
    if (auto* pool = master ? master->GetController<LevelPoolController>() : nullptr)
        pool->ToPool(o);
    else
        GetWorld().Destroy(o);
}

void LevelEffect::Describe(engine::Fields<LevelEffect>& f) {
    f.Add("_characterEffects", &LevelEffect::_characterEffects);
}

void CharacterEffects::FadeDecal(LevelEffect& decal, float n, engine::Color color, float scale, float delay) {
    // Multiplies the recorded scale, not the current one: a template at 2 with a character at 1.5
    // gives 3 on each loan, with no build-up.
    decal.GetObject().SetLocalScale(decal._originalScale * scale);
    if (auto* p = decal.GetObject().GetComponentInChildren<engine::DecalProjector>()) {
        p->SetSize(engine::Vec3(n));
        p->SetColor(color);
    }
    // A second call replaces the running fade, so two fades do not fight over the colour.
    decal.StopRoutine(decal._fade);
    decal._fade = decal.StartRoutine(decal.Fade(delay));
}

void LevelEffect::Awake() { _originalScale = GetObject().LocalScale(); }

// The alpha is read after the delay and falls in a straight line: starting at 0.8, it is 0.6 a
// quarter of a second in. With no projector the wait still runs and the effect still goes back.
engine::Routine LevelEffect::Fade(float delay) {
    co_await engine::WaitSeconds(delay);
    auto* p = GetObject().GetComponentInChildren<engine::DecalProjector>();
    engine::Color c = p ? p->GetColor() : engine::Color{0, 0, 0, 0};
    const float alpha = c.a;
    for (float t = 0; t < 1; t += GetWorld().Time().DeltaTime()) {
        if (p) {
            c.a = alpha * (1 - t);
            p->SetColor(c);
        }
        co_await engine::WaitFrame();
    }
    _fade = {};
    BackToPool();
}

void LevelEffect::Init(CharacterEffects* owner, float time) {
    _characterEffects = engine::Ref<CharacterEffects>(owner);
    GetObject().SetLocalScale(_originalScale);
    // A fade left from an earlier loan would go on dimming the effect and send it back in the
    // middle of the new one.
    StopRoutine(_fade);
    _fade = {};
    // A pooled effect plays again from its start each time it is lent.
    std::vector<engine::ParticleSystem*> systems;
    GetObject().GetComponentsInChildren(systems, false);
    for (engine::ParticleSystem* p : systems) {
        p->Stop(false);
        p->Clear(false);
        p->Play(false);
    }
    StopRoutine(_return);
    _return = {};
    // -1 is held exactly by a float, so this direct comparison is reliable.
    if (time != -1) _return = StartRoutine(ReturnLater(time));
}

engine::Routine LevelEffect::ReturnLater(float time) {
    co_await engine::WaitSeconds(time);
    // Cleared first, since BackToPool stops whatever _return holds, and here that would be the
    // routine now running.
    _return = {};
    BackToPool();
}

// Stops the timer first, so an early return by the user is not followed by a second one. It then
// tries the lender, the level's pool and finally plain destruction.
void LevelEffect::BackToPool() {
    StopRoutine(_return);
    _return = {};
    if (CharacterEffects* owner = _characterEffects.Get()) {
        owner->ReturnEffect(*this);
        return;
    }
    // The lender is gone (its character was removed): the effect goes back by itself.
    if (Vexmor::GameManager* m = Vexmor::GameManager::Of(GetWorld()))
        if (auto* master = m->GetFirstLevelMasterAs<Vexmor::LevelMaster>())
            if (auto* pool = master->GetController<LevelPoolController>()) {
                pool->ToPool(GetObject());
                return;
            }
    GetWorld().Destroy(GetObject());
}
