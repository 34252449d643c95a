// The character's damage road, death, cutting and detail states.
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/managers/GameManager.h"
#include "game/characters/CharacterBudgets.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterModel.h"
#include "game/characters/damage/CharacterHealthSystem.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/characters/face/CharacterFace.h"
#include "game/level/LevelMessages.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/performance/LevelPerformanceController.h"
#include "game/level/performance/OnScreenCheck.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/AnalyticsCollector.h"

namespace {
constexpr float RemoveAfterDeathSeconds = 10;
// A character that leaves view at second 20 keeps its main graphic until second 25, and coming
// back at 23 cancels the hide.
constexpr float DeferredHideSeconds = 5;
constexpr float BackToLightSeconds = 3;

// Only these hit types make OnTakeDamage publish LevelCharacterTakeDamageEvent; other types still
// hurt and can kill, but without that message.
bool CountsForHitMarker(HitInformation::HitType t) {
    using T = HitInformation::HitType;
    return t == T::Gun || t == T::KnifeStrike || t == T::HandStrike;
}
}  // namespace

void LevelItemCharacter::ForceDropAction() {
    // Forced, so neither the heavy budget nor an earlier death blocks the switch that precedes the
    // ragdoll's drop.
    ShowVisualState(VisualState::Heavy, true, true);
    if (CharacterRagDoll* r = RagDoll()) r->ForceDrop();
}

// ---------------------------------------------------------------- damage road

void LevelItemCharacter::Damage(HitInformation& hit) {
    if (CharacterHealthSystem* h = HealthSystem()) h->TakeDamage(hit);
}

void LevelItemCharacter::TakeBlast(const Blast& blast, HitInformation& hit) {
    if (LevelCharacterPart* body = Body.Get()) body->TakeBlast(blast, hit);
}

// Destroyed limbs and those in the middle of being cut are skipped, so the result is null once
// nothing usable is left. With distances 0.4, 0.2 and 0.2 the third limb is returned.
LevelCharacterPart* LevelItemCharacter::NearestLimb(engine::Vec3 place) const {
    LevelCharacterPart* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& l : _limbs) {
        LevelCharacterPart* p = l.Get();
        if (!p || p->IsDestroyed() || p->IsDestroying()) continue;
        float d = glm::distance(p->CenterPosition(), place);
        if (d <= bestDistance) {  // the later of equals wins
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

void LevelItemCharacter::TakeDamageFromReciever(HitInformation& hit) {
    LevelCharacterPart* limb = NearestLimb(hit.Place);
    if (!limb) return;
    // Outside Heavy, a hit nearest to a hand or leg lands on Body; only the head is still hit
    // separately. In Heavy the nearest limb takes it.
    if (_currentVisualState != VisualState::Heavy && limb != Head.Get()) limb = Body.Get();
    if (limb) limb->TakeDamage(hit);
}

engine::Object* LevelItemCharacter::GetClosesPartOnBody(engine::Vec3 place) {
    LevelCharacterPart* limb = NearestLimb(place);
    return limb ? limb->VisualTarget() : nullptr;
}

// Hands the same hit object to the limbs in turn, so whatever one limb changes in it is seen by
// the next.
void LevelItemCharacter::TakeDamage(HitInformation& hit) {
    for (size_t i = 0; i < _limbs.size();) {
        engine::Ref<LevelCharacterPart> served = _limbs[i];
        if (LevelCharacterPart* p = served.Get()) p->TakeDamage(hit);
        // A limb may be erased from the list while it is served. With A, B, C and B removed at
        // index 1, C slides into index 1, so the index must stay put or C would be missed.
        if (i < _limbs.size() && _limbs[i] == served) ++i;
    }
}

void LevelItemCharacter::TakeDamagePercent(float fraction, HitInformation::HitType type) {
    for (size_t i = 0; i < _limbs.size();) {
        engine::Ref<LevelCharacterPart> served = _limbs[i];
        if (LevelCharacterPart* p = served.Get()) p->TakeDamagePercent(fraction, type);
        if (i < _limbs.size() && _limbs[i] == served) ++i;
    }
}

void LevelItemCharacter::OnTakeDamage(HitInformation& info) {
    if (IsDead) return;
    // Copied before any handler runs, since Death later reads the owner from here to name the
    // killer.
    _lastHit = std::make_shared<HitInformation>(info);
    OnHitEvent(info);
    ShowVisualState(VisualState::Heavy, IsSeen, false);
    CharacterHealthSystem* h = HealthSystem();
    // Decided before Death runs, so the message below already tells listeners whether this hit
    // kills.
    bool killing = h && h->Health <= 0;
    if (CountsForHitMarker(info.Type))
        if (Vexmor::LevelMaster* m = Master())
            m->EventManager().Publish(LevelCharacterTakeDamageEvent(m, this, info.Owner, killing));
    if (killing) Death();
}

void LevelItemCharacter::ReportFirstKill() {
    if (auto* collector = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()))
        collector->ReportFtue(
            ProfileControllerWrapper::KeyOf(ProfileControllerWrapper::Key::AnalyticsFtueFirstNpcKillingEventSent),
            "FirstNpcKilling", "ItemId", DataId());
}

// Runs once per character: the flag is raised first, so a nested call from a handler or from
// CutPart returns at once.
void LevelItemCharacter::Death() {
    if (IsDead) return;
    IsDead = true;
    DropEquip();
    if (CharacterFace* face = Face()) face->SetFace(CharacterFace::FaceType::Dead);
    ReportFirstKill();
    // SubscribeEvent refuses new handlers once IsDead is set, so the bus stays empty from here on.
    _eventManager->UnsubscribeAndClearAllEvents();
    if (Vexmor::LevelMaster* m = Master()) {
        LevelCharacterDeadEvent dead(m);
        dead.Owner = this;
        // Null when the character dies without a recorded hit, for example through Explode.
        dead.From = _lastHit ? _lastHit->Owner : nullptr;
        // A throwing handler must not stop the rest of the death, or the body would never be
        // scheduled for removal.
        try {
            m->EventManager().Publish(dead);
        } catch (const std::exception& e) {
            engine::Log::Debug("a dead-character handler failed: {}", e.what());
        }
    }
    OnDeadEvent();
    LookAt(nullptr);
    GetWorld().Destroy(GetObject(), RemoveAfterDeathSeconds);
    Deselect();
}

void LevelItemCharacter::CutPart(BoneType bone) {
    if (!_settings.PartsCanBeCute || !IsReady) return;
    // From now on ShowVisualState keeps a Heavy character Heavy unless the call is forced.
    _partCuted = true;
    LevelCharacterPart* limb = nullptr;
    for (const auto& l : _limbs)
        if (LevelCharacterPart* p = l.Get(); p && p->Bone == bone && !p->IsDestroyed()) {
            limb = p;
            break;
        }
    if (!limb || limb->IsDestroying()) return;
    engine::Ref<LevelCharacterPart> keep(limb);
    // Marks the limb before handlers run, so a nested cut of the same bone returns early and
    // NearestLimb passes over it.
    limb->SetDestroying(true);
    OnTryDestroyPart(*limb);
    // A handler may have destroyed the limb, or made it immortal, which the next check undoes.
    if (!keep.Get() || limb->IsDestroyed()) return;
    if (limb->IsImmortal()) {
        limb->SetDestroying(false);
        return;
    }
    if (CharacterSounds* s = Sounds()) s->PlayLowHealth();
    if (bone == BoneType::RightLowerArm) DropEquip();
    if (IsChestBone(bone)) {
        // Losing the chest takes the remaining limbs with it, silently, before the chest's own
        // event fires.
        for (size_t i = 0; i < _limbs.size(); ++i) {
            LevelCharacterPart* p = _limbs[i].Get();
            if (!p || p->IsDestroyed()) continue;
            CutPartSilent(p->Bone);
            // At index 0 the unsigned value wraps around and the loop's increment brings it back
            // to 0.
            --i;  // the list lost the entry just served
        }
    }
    if (IsLegBone(bone)) IsNoLegs = true;
    limb->DestroyPart();
    OnDestroyPart(*limb);
    // Erased before the recursion, so a connected part that links back here no longer finds this
    // limb and the chain ends.
    std::erase(_limbs, keep);
    std::vector<engine::Ref<LevelCharacterPart>> connected = limb->ConnectedParts();
    for (auto& c : connected)
        if (LevelCharacterPart* p = c.Get(); p && !p->IsDestroyed()) CutPart(p->Bone);
    // One lost leg is enough to kill, as are the chest and the head. Connected parts are cut
    // first.
    if (IsNoLegs || IsChestBone(bone) || IsHeadBone(bone)) Death();
}

// Removes the first limb with that bone without events, sounds, connected parts or Death; CutPart
// uses it for the chest.
void LevelItemCharacter::CutPartSilent(BoneType bone) {
    for (size_t i = 0; i < _limbs.size(); ++i) {
        LevelCharacterPart* p = _limbs[i].Get();
        if (!p || p->Bone != bone) continue;
        _limbs.erase(_limbs.begin() + static_cast<std::ptrdiff_t>(i));
        p->DestroyPart();
        return;
    }
}

void LevelItemCharacter::Explode() {
    engine::Log::Debug("Explode");
    StartRoutine(ExplodeRoutine());
}

engine::Routine LevelItemCharacter::ExplodeRoutine() {
    co_await engine::WaitFrame();
    co_await engine::WaitStep();
    Death();
    // The bones are copied because CutPart shrinks the limb list. Bones already gone through a
    // connected cut are simply not found.
    std::vector<BoneType> bones;
    for (const auto& l : _limbs)
        if (LevelCharacterPart* p = l.Get()) bones.push_back(p->Bone);
    for (BoneType b : bones) CutPart(b);
}

// ---------------------------------------------------------------- detail states

void LevelItemCharacter::ShowVisualState(VisualState sa, bool seen, bool force) {
    if (IsHided || (IsDead && !force && seen) || !GetObject().ActiveInHierarchy()) return;
    // A request for Light cancels the pending return even if the rules below keep the character
    // Heavy.
    if (sa == VisualState::Light) {
        StopRoutine(_backToLight);
        _backToLight = {};
        _holdsBackToLight = false;
    }
    if (!force) {
        // A cut or ragdolling character cannot leave Heavy, and a full budget keeps a newcomer in
        // its current state. Forced calls skip both rules.
        if (_currentVisualState == VisualState::Heavy && sa != VisualState::Heavy && (_partCuted || IsRagDoll()))
            sa = VisualState::Heavy;
        if (sa == VisualState::Heavy && _currentVisualState != VisualState::Heavy && IsHeavyVisualFull())
            sa = _currentVisualState;
    }
    if (sa == _currentVisualState && !force && seen == IsSeen) return;
    if (_currentVisualState == VisualState::None) _currentVisualState = VisualState::Light;
    if (sa == VisualState::None) sa = VisualState::Light;
    // The world-wide count rises only on entering Heavy and falls only if this character was
    // counted, so repeated Heavy calls do not count twice.
    if (sa == VisualState::Heavy && _currentVisualState != VisualState::Heavy) {
        ++CharacterBudgets::Of(GetWorld()).heavyVisuals;
        _heavyCounted = true;
    }
    if (_currentVisualState == VisualState::Heavy && sa != VisualState::Heavy && _heavyCounted) {
        --CharacterBudgets::Of(GetWorld()).heavyVisuals;
        _heavyCounted = false;
    }
    _currentVisualState = sa;
    SetIsSeen(seen);
    if (seen) {
        StopRoutine(_deferredHide);
        _deferredHide = {};
        ShowGraphic(IsSeen);
    } else if (!force) {
        // Each unforced change while unseen restarts the wait; a forced hide starts none.
        StopRoutine(_deferredHide);
        _deferredHide = StartRoutine(DeferredHide());
    }
    ShowHeldItem();
    if (CharacterModel* m = Model()) m->ShowVisualState(sa, IsSeen);
    bool light = sa == VisualState::Light, heavy = sa == VisualState::Heavy;
    if (CharacterStateContainer* c = _visualStateLight.Get()) {
        c->ShowVisual(seen && light);
        c->ShowLogic(light);
    }
    if (CharacterStateContainer* c = _visualStateHeavy.Get()) {
        c->ShowVisual(seen && heavy);
        c->ShowLogic(heavy);
    }
    if (CharacterStateContainer* c = _visualStateConstant.Get()) {
        c->ShowVisual(seen);
        c->ShowLogic(true);
    }
}

engine::Routine LevelItemCharacter::DeferredHide() {
    co_await engine::WaitSeconds(DeferredHideSeconds);
    // Visibility is read after the wait, not when the routine was started.
    if (CharacterModel* m = Model()) m->SetSeen(IsSeen);
    ShowGraphic(IsSeen);
    ShowHeldItem();
    for (auto* c : {_visualStateLight.Get(), _visualStateHeavy.Get(), _visualStateConstant.Get()})
        if (c) c->ShowVisual(IsSeen);
}

void LevelItemCharacter::Aimed(bool a) {
    if (IsDead) return;
    if (a) {
        if (_currentVisualState != VisualState::Heavy) ShowVisualState(VisualState::Heavy, true, true);
        StopRoutine(_backToLight);
        _backToLight = {};
        _holdsBackToLight = false;
        return;
    }
    // Repeated releases do not restart the countdown: aim lost at 0 and again at 2 seconds still
    // returns at 3.
    if (!_holdsBackToLight) {
        _holdsBackToLight = true;
        _backToLight = StartRoutine(BackToLight());
    }
}

engine::Routine LevelItemCharacter::BackToLight() {
    co_await engine::WaitSeconds(BackToLightSeconds);
    if (_currentVisualState == VisualState::Heavy) {
        // Cleared first because ShowVisualState stops the routine in _backToLight for Light, which
        // would be this one while it is still running.
        _holdsBackToLight = false;
        _backToLight = {};
        ShowVisualState(VisualState::Light, IsSeen, false);
    }
}

engine::Routine LevelItemCharacter::OnScreenCheck() {
    while (!IsDead) {
        const ScreenVerdict verdict = JudgeOnScreen(*this);
        // Passes the current state back in, so only visibility can change here. Keep leaves
        // everything as it is until the next check.
        if (verdict != ScreenVerdict::Keep) ShowVisualState(_currentVisualState, verdict == ScreenVerdict::Show, false);
        co_await engine::WaitSeconds(OnScreenPeriod);
    }
}
