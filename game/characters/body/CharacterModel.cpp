/*
 * Keeps an animated skeleton and a physics skeleton in step, pairing their bones by index. After
 * each frame the poses are copied one way or the other: the animated bones drive the physics
 * limbs, except while the body lies as a ragdoll, when the limbs drive the bones. The ragdoll's
 * events mark the turning points, and one extra copy is made as a get-up begins. The detail states
 * are switched apart from this, logic and visuals separately, so that logic can run for a
 * character nobody sees.
 */
#include "game/characters/body/CharacterModel.h"

#include "engine/scene/Object.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/level/performance/LevelPerformanceController.h"

void CharacterStateContainer::Describe(engine::Fields<CharacterStateContainer>& f) {
    f.Add("Visual", &CharacterStateContainer::Visual)
        .Add("Logic", &CharacterStateContainer::Logic)
        .Add("_extraVisual", &CharacterStateContainer::_extraVisual);
}

void CharacterStateContainer::ShowLogic(bool on) {
    if (engine::Object* o = Logic.Get()) o->SetActive(on);
}

void CharacterStateContainer::ShowVisual(bool on) {
    if (engine::Object* o = Visual.Get()) o->SetActive(on);
    for (auto& e : _extraVisual)
        if (engine::Object* o = e.Get()) o->SetActive(on);
}

void CharacterModel::Describe(engine::Fields<CharacterModel>& f) {
    using M = CharacterModel;
    f.Add("_character", &M::_character)
        .Add("_ragDoll", &M::_ragDoll)
        .Add("_shadow", &M::_shadow)
        .Add("_equip", &M::_equip)
        .Add("_heavy", &M::_heavy)
        .Add("_constant", &M::_constant)
        .Add("_light", &M::_light)
        .Add("_visual", &M::_visual)
        .Add("_fallowList", &M::_fallowList)
        .Add("_fallowListTarget", &M::_fallowListTarget)
        .Add("_bodyList", &M::_bodyList)
        .Add("_bodyListTarget", &M::_bodyListTarget);
}

void CharacterModel::Awake() {
    if (LevelItemCharacter* c = _character.Get()) c->SetEquipPoint(_equip.Get());
}

// Records only when _bodyList is empty. With an animated skeleton the list stays empty, and
// RestoreRestPose then does nothing.
void CharacterModel::RecordRestPose() {
    _restPose.clear();
    LevelItemCharacter* c = _character.Get();
    if (!c || !_bodyList.empty()) return;
    for (auto& l : c->Limbs())
        if (LevelCharacterPart* p = l.Get())
            _restPose.push_back({engine::Ref<engine::Object>(p->GetObject()), p->GetObject().LocalPosition(),
                                 p->GetObject().LocalRotation()});
}

void CharacterModel::RestoreRestPose() {
    for (auto& r : _restPose)
        if (engine::Object* o = r.limb.Get()) o->SetLocalPositionAndRotation(r.position, r.rotation);
}

void CharacterModel::Start() {
    RecordRestPose();
    if (CharacterRagDoll* r = _ragDoll.Get()) {
        r->OnStartGettingsUpEvent.Add(*this, &CharacterModel::OnStartGettingUp);
        r->OnChangeStateEvent.Add(*this, &CharacterModel::OnRagDollState);
    }
    // Pairs run up to the shorter list, and entries beyond it are ignored, as in the copy loops
    // below.
    for (size_t i = 0; i < _bodyListTarget.size() && i < _bodyList.size(); ++i) {
        engine::Object* target = _bodyListTarget[i].Get();
        if (!target) continue;
        if (auto* part = target->GetComponent<LevelCharacterPart>()) part->SetVisualTarget(_bodyList[i].Get());
    }
}

void CharacterModel::LateUpdate() {
    CharacterRagDoll* r = _ragDoll.Get();
    // The state stays RagDoll until the get-up clip has ended, so IsAnimationGettingUp is what
    // lets the animation lead while the clip plays.
    bool animatedLeads = !r || r->CurrentState() != CharacterRagDoll::State::RagDoll || r->IsAnimationGettingUp;
    size_t n = std::min(_bodyList.size(), _bodyListTarget.size());
    for (size_t i = 0; i < n; ++i) {
        engine::Object* target = _bodyListTarget[i].Get();
        engine::Object* bone = _bodyList[i].Get();
        if (!target || !bone) continue;
        // These are world poses: a bone listed before its own parent would be moved again when the
        // parent's turn comes.
        if (animatedLeads)
            target->SetPositionAndRotation(bone->Position(), bone->Rotation());
        else
            bone->SetPositionAndRotation(target->Position(), target->Rotation());
    }
    size_t m = std::min(_fallowList.size(), _fallowListTarget.size());
    for (size_t i = 0; i < m; ++i) {
        engine::Object* source = _fallowList[i].Get();
        engine::Object* target = _fallowListTarget[i].Get();
        if (!source || !target) continue;
        if (!source->ActiveInHierarchy()) target->SetActive(false);
        target->SetPositionAndRotation(source->Position(), source->Rotation());
        target->SetLocalScale(source->LocalScale());
    }
}

// Runs as a get-up begins, when the root has just been moved and the animation is about to lead.
// The animated bones take over the limbs' poses here, so the next LateUpdate does not pull the
// limbs to where the bones were before. Only one half has work: a recorded rest pose exists only
// when _bodyList is empty, and then the loop runs zero times.
void CharacterModel::SnapAnimatedToPhysics() {
    RestoreRestPose();
    size_t n = std::min(_bodyList.size(), _bodyListTarget.size());
    for (size_t i = 0; i < n; ++i) {
        engine::Object* target = _bodyListTarget[i].Get();
        engine::Object* bone = _bodyList[i].Get();
        if (target && bone) bone->SetPositionAndRotation(target->Position(), target->Rotation());
    }
}

void CharacterModel::OnRagDollState(CharacterRagDoll::State state) {
    if (state == CharacterRagDoll::State::Animated) RestoreRestPose();
    // The shadow is off only while lying as a ragdoll; a Static body keeps it.
    if (LevelShadow* s = _shadow.Get()) s->SetEnable(state != CharacterRagDoll::State::RagDoll);
}

// Logic follows the state alone, visuals need the state and isSeen. Light with isSeen false, for
// example, runs the light logic, draws neither light nor heavy, and still runs the constant logic.
// A state that is neither Light nor Heavy leaves both of those containers off.
void CharacterModel::ShowVisualState(CharacterVisualState state, bool isSeen) {
    if (CharacterStateContainer* c = _constant.Get()) {
        c->ShowLogic(true);
        c->ShowVisual(isSeen);
    }
    if (CharacterStateContainer* l = _light.Get()) {
        l->ShowLogic(state == CharacterVisualState::Light);
        l->ShowVisual(state == CharacterVisualState::Light && isSeen);
    }
    if (CharacterStateContainer* h = _heavy.Get()) {
        h->ShowLogic(state == CharacterVisualState::Heavy);
        h->ShowVisual(state == CharacterVisualState::Heavy && isSeen);
    }
    SetSeen(isSeen);
}

// Touches only the _visual list; the containers keep what the last ShowVisualState gave them.
void CharacterModel::SetSeen(bool isSeen) {
    for (auto& v : _visual)
        if (engine::Object* o = v.Get()) o->SetActive(isSeen);
}
