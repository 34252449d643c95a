/*
 * Joins a character's separate parts, among them movement, ragdoll, health, sounds, face and held
 * item, behind one level item. OnAwake gathers the parts, and OnStart readies a character that is
 * not pressed; a pressed one waits for Press(false), which runs the same Init. Parts are held as
 * references that are resolved at each use, so a missing one skips its share of the work. The
 * ragdoll's state decides whether the root body or the limbs take a force, and the dead, hidden
 * and vehicle marks decide what GetAttackEntity hands out.
 */
#include "game/characters/LevelItemCharacter.h"

#include <algorithm>
#include <limits>

#include "engine/animation/LookAtConstraint.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/managers/GameManager.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/CharacterBudgets.h"
#include "game/characters/animation/AnimationLayer.h"
#include "game/characters/body/CharacterModel.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/characters/damage/CharacterHealthSystem.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/characters/face/CharacterFace.h"
#include "game/level/LevelMessages.h"
#include "game/level/master/LevelMasterWrapper.h"

namespace {
// One bit per layer: 1 << 7 is 0x80, 1 << 11 is 0x800 and 1 << 15 is 0x8000, which add up to
// 0x8880.
constexpr uint32_t GroundContactMask = 0x8880;  // layers 7, 11 and 15
constexpr float StrongPush = 5;
constexpr int StrongPushDropChance = 24;  // a draw of 0..99 at most this drops
constexpr float PushForceScale = 100;
// Comes on top of PushForceScale: a push of length 6 is a force of 600 for an animated body and
// 6000 for a ragdoll.
constexpr float RagDollForceScale = 10;
constexpr float OutOfCarImmortalSeconds = 0.5f;
constexpr float JumpImpulse = 15;
constexpr float JumpSeconds = 1;
constexpr float SeeWallDistance = 1;
}  // namespace

void LevelItemCharacter::Describe(engine::Fields<LevelItemCharacter>& f) {
    using C = LevelItemCharacter;
    // The text is the name the engine knows a field by, and it may differ from the member, as
    // CurrentVisualState does from _currentVisualState.
    f.Add("_characterCombat", &C::_characterCombat)
        .Add("_characterMovement", &C::_characterMovement)
        .Add("_visualStateLight", &C::_visualStateLight)
        .Add("_visualStateHeavy", &C::_visualStateHeavy)
        .Add("_visualStateConstant", &C::_visualStateConstant)
        .Add("_model", &C::_model)
        .Add("_face", &C::_face)
        .Add("_effects", &C::_effects)
        .Add("_animationController", &C::_animationController)
        .Add("_characterRagDoll", &C::_characterRagDoll)
        .Add("_characterAi", &C::_characterAi)
        .Add("_healthSystem", &C::_healthSystem)
        .Add("_lookObject", &C::_lookObject)
        .Add("_lookConstrains", &C::_lookConstrains)
        .Add("_limbs", &C::_limbs)
        .Add("_settings", &C::_settings)
        .Add("_team", &C::_team)
        .Add("IsLog", &C::IsLog)
        .Add("IsDead", &C::IsDead)
        .Add("IsReady", &C::IsReady)
        .Add("IsActivate", &C::IsActivate)
        .Add("CurrentVisualState", &C::_currentVisualState);
    // Actions are bound by name as well, and ForceDrop runs the method ForceDropAction.
    f.Action("Death", &C::Death);
    f.Action("Explode", &C::Explode);
    f.Action("ForceDrop", &C::ForceDropAction);
    f.Action("AimedOn", &C::AimedOn);
}

// ---------------------------------------------------------------- lifecycle

void LevelItemCharacter::OnAwake() {
    LevelItem::OnAwake();
    // The layer is looked up once and kept, since the animation calls that name no layer all go
    // through it.
    if (AnimationController* a = _animationController.Get())
        _defaultAnimation = engine::Ref<AnimationLayer>(a->GetByName("Default"));
    // A skeleton without a chest limb uses the spine. If both are missing Body stays empty, and
    // GetTargetTransform falls back to the root object.
    Body =
        engine::Ref<LevelCharacterPart>(GetLimb(BoneType::Chest) ? GetLimb(BoneType::Chest) : GetLimb(BoneType::Spine));
    Head = engine::Ref<LevelCharacterPart>(GetLimb(BoneType::Head));
    _eventManager = std::make_shared<Vexmor::EventManagerLocal<LevelCharacterEvent>>();
    CharacterSounds* sounds = GetObject().GetComponent<CharacterSounds>();
    // A template without sounds gets a plain component here, so OnStart has one to initialise.
    if (!sounds) sounds = &GetObject().AddComponent<CharacterSounds>();
    _characterSounds = engine::Ref<CharacterSounds>(sounds);
    if (CharacterHealthSystem* h = _healthSystem.Get())
        h->OnTakeDamageEvent.Add(*this, &LevelItemCharacter::OnTakeDamage);
}

void LevelItemCharacter::OnStart() {
    LevelItem::OnStart();
    if (CharacterSounds* s = _characterSounds.Get()) {
        Vexmor::GameManager* manager = Vexmor::GameManager::Of(GetWorld());
        s->Init(Master(), manager ? manager->GetController<Vexmor::AudioController>() : nullptr,
                GetObject().GetComponent<engine::AudioSource>(), this);
    }
    CharacterRagDoll* ragDoll = _characterRagDoll.Get();
    // A character that starts out pressed is held still and not yet initialised; Press(false) does
    // both steps later.
    if (!IsPressed()) {
        Init();
        if (ragDoll) ragDoll->SetState(CharacterRagDoll::State::Animated);
    } else if (ragDoll) {
        ragDoll->SetState(CharacterRagDoll::State::Static);
    }
    SetFace(CharacterFace::FaceType::Idle);
    // The handler is added after the first state was chosen above, so it is there for later
    // changes only.
    if (ragDoll) ragDoll->OnChangeStateEvent.Add(*this, &LevelItemCharacter::OnRagDollChangeState);
}

void LevelItemCharacter::SetFace(CharacterFace::FaceType type) {
    // The face of a dead character is final, so later requests are ignored.
    if (CharacterFace* face = _face.Get(); face && !IsDead) face->SetFace(type);
}

void LevelItemCharacter::OnEnable() {
    // Both delayed visual changes are cancelled and their handles cleared first, so that a
    // leftover from before the object was disabled cannot undo the state shown below.
    StopRoutine(_deferredHide);
    StopRoutine(_backToLight);
    _deferredHide = _backToLight = {};
    _holdsBackToLight = false;
    ShowVisualState(_currentVisualState == VisualState::None ? VisualState::Light : _currentVisualState, false, false);
    StartRoutine(OnScreenCheck());
}

bool LevelItemCharacter::IsHeavyVisualFull() const { return CharacterBudgets::Of(GetWorld()).heavyVisuals >= 0; }

void LevelItemCharacter::OnOnDestroy() {
    LevelItem::OnOnDestroy();
    // The flag records that this character is in the world's heavy count, so its share is given
    // back once and only if it was taken.
    if (_heavyCounted) {
        --CharacterBudgets::Of(GetWorld()).heavyVisuals;
        _heavyCounted = false;
    }
}

void LevelItemCharacter::Update() {
    if (IsDestroyed()) return;
    // The hand point can disappear while an item is held, and the item is then let go.
    if (Equip.Get() && !_equipPoint.Get()) DropEquip();
    if (LevelEntity* target = _lookEntity.Get()) {
        if (engine::Object* look = _lookObject.Get()) {
            engine::Vec3 from = look->Position();
            engine::Vec3 to = target->Position();
            // RotateSpeed works as a distance per second here: at 5 and a frame of 0.02 seconds
            // the look object moves 0.1 units.
            float step = GetWorld().Time().DeltaTime() * _settings.RotateSpeed;
            engine::Vec3 d = to - from;
            float len = glm::length(d);
            // Within one step it lands exactly on the target, which prevents overshooting and also
            // avoids dividing by a length near zero.
            look->SetPosition(len <= step || len < 1e-5f ? to : from + d / len * step);
        }
    } else if (!IsDead) {
        // Idle sounds are left to a living character with nothing to look at.
        if (CharacterSounds* s = _characterSounds.Get()) s->PlayIdle();
    }
}

void LevelItemCharacter::OnCollisionEnter(const engine::Collision& collision) {
    CharacterMovement* m = _characterMovement.Get();
    if (!m || !collision.collider) return;
    int layer = collision.collider->GetObject().Layer();
    // Each new contact overwrites the flag, so touching a collider on another layer clears it.
    m->SetGround(((1u << layer) & GroundContactMask) != 0);
}

void LevelItemCharacter::ApplyInitFactors() {
    // Once per character: a press re-initialises, and the factors must not compound.
    if (_initFactorsApplied) return;
    _initFactorsApplied = true;
    if (CharacterHealthSystem* h = _healthSystem.Get()) {
        h->Begin();
        h->SetMultiplier(
            _settings.Scale.GetMultiplier(CharacterScaleSettings::ScaleMultiplierType::HealthScaleMultiplier));
    }
    // Passing the present scale keeps the object's size but multiplies it into the settings: a
    // scale of 1.5 turns a Size of 1 into 1.5, and a second run would make it 2.25. The x scale is
    // taken for all three axes.
    SetSize(GetObject().LocalScale().x);
}

void LevelItemCharacter::Init() {
    // The count is raised before it is read, so the first name in a world gets 1.
    int number = ++CharacterBudgets::Of(GetWorld()).named;
    GetObject().SetName(GetObject().Name() + std::to_string(number));
    // Readiness and factors come before the event, so listeners meet a finished character.
    IsReady = true;
    ApplyInitFactors();
    OnInitializedEvent(*this);
}

// ---------------------------------------------------------------- queries

float LevelItemCharacter::TotalHealthPercent() const {
    CharacterHealthSystem* h = _healthSystem.Get();
    // Without a health system the answer is 0 and not full health.
    return h ? h->HealthPercent() : 0.0f;
}

// The timer holds an end in world time, written by SetImmortal and GetOutCar, so it runs out
// without any update.
bool LevelItemCharacter::IsImmortal() const { return GetWorld().Time().Time() < _immortalTimer; }

bool LevelItemCharacter::IsRagDoll() const {
    CharacterRagDoll* r = _characterRagDoll.Get();
    return r && r->CurrentState() == CharacterRagDoll::State::RagDoll;
}

// Points from the root to the look object at unit length. The zero vector means there is no
// direction, either because no look object exists or because it sits on the root.
engine::Vec3 LevelItemCharacter::CurrentLookingDirection() const {
    engine::Object* look = _lookObject.Get();
    if (!look) return engine::Vec3(0);
    engine::Vec3 d = look->Position() - GetObject().Position();
    float len = glm::length(d);
    return len < 1e-5f ? engine::Vec3(0) : d / len;
}

// This is the centre, unlike GetObject().Position(), the root position that
// CurrentLookingDirection measures from.
engine::Vec3 LevelItemCharacter::Position() const { return CenterPosition(); }

engine::Vec3 LevelItemCharacter::BottomPosition() const { return LevelEntity::BottomPosition(); }

void LevelItemCharacter::ShowGraphic(bool show) {
    // While the character is hidden, calls to show it are dropped too, so they cannot bring it
    // back.
    if (!IsHided) LevelEntity::ShowGraphic(show);
}

LevelCharacterPart* LevelItemCharacter::GetLimb(BoneType bone) const {
    // The first live limb with that bone wins. Limbs that are gone resolve to null and are passed
    // over.
    for (const auto& l : _limbs)
        if (LevelCharacterPart* p = l.Get(); p && p->Bone == bone) return p;
    return nullptr;
}

void LevelItemCharacter::HidePart(BoneType bone) {
    if (LevelCharacterPart* p = GetLimb(bone)) p->ShowGraphic(false);
}

void LevelItemCharacter::ConnectAllLimbsDamage(LevelCharacterPart* from) {
    for (const auto& l : _limbs) {
        LevelCharacterPart* p = l.Get();
        if (!p) continue;
        // The list is built anew for each limb because the call below moves it away.
        std::vector<engine::Ref<LevelCharacterPart>> others;
        for (const auto& o : _limbs)
            if (o.Get() != from) others.push_back(o);
        p->AddConnectedParts(std::move(others));
    }
}

void LevelItemCharacter::Log(const std::string& text) const {
    if (IsLog) engine::Log::Debug("Character - {} {}", GetObject().Name(), text);
}

// ---------------------------------------------------------------- equipment

engine::Object* LevelItemCharacter::GetEquipPart() const {
    // The right lower arm is what qualifies a character to hold things: without that limb TryEquip
    // refuses. The item itself is attached to _equipPoint.
    LevelCharacterPart* p = GetLimb(BoneType::RightLowerArm);
    return p ? &p->GetObject() : nullptr;
}

void LevelItemCharacter::ShowHeldItem() {
    if (LevelItemEquip* e = Equip.Get()) e->ShowGraphic(IsSeen);
}

LevelItemEquip* LevelItemCharacter::TryEquip(LevelItemEquip* equip, bool needInstantiate) {
    if (!equip || !_settings.CanEquip || !GetEquipPart()) return nullptr;
    // The old item goes before the new one is made, so a failed copy below leaves the hand empty.
    DropEquip();
    // The spawner hands over its placement, which it discards: the hand takes a copy of its own.
    if (needInstantiate) {
        auto* master = GetMaster<LevelMasterWrapper>();
        equip = equip->MakeCopy(master ? master->Field() : nullptr);
        if (!equip) return nullptr;
    }
    equip->Equip(this, false);
    if (engine::Object* point = _equipPoint.Get()) {
        equip->GetObject().SetParent(point, false);
        equip->GetObject().SetLocalPositionAndRotation(engine::Vec3(0), engine::Quat(1, 0, 0, 0));
        // The held scale of 2 is undone in DropEquip, which sets it back to 1.
        equip->GetObject().SetLocalScale(engine::Vec3(2));
    }
    equip->Deselect();
    // The reference is set before the event, so listeners can read it. A listener may also drop
    // the item again, hence the fresh look at Equip in the lines after it.
    Equip = engine::Ref<LevelItemEquip>(equip);
    OnEquipEvent(equip);
    if (Equip.Get()) ShowHeldItem();
    CharacterCombat* combat = _characterCombat.Get();
    SetLookConstrainsEnable(Equip.Get() && combat && combat->IsCombat());
    return equip;
}

// Takes over the made object: a refused one, or one without a LevelItemEquip, is destroyed, so
// callers must not use it after a null answer.
LevelItemEquip* LevelItemCharacter::EquipOrDiscard(engine::Object& made) {
    LevelItemEquip* held = TryEquip(made.GetComponent<LevelItemEquip>(), false);
    if (!held) GetWorld().Destroy(made);
    return held;
}

void LevelItemCharacter::DropEquip() {
    LevelItemEquip* e = Equip.Get();
    if (!e) return;
    e->UnEquip(true);
    e->GetObject().SetLocalScale(engine::Vec3(1));
    // The place is read while the item still hangs on the hand, then set again after the change of
    // parent, 2 units higher.
    engine::Vec3 at = e->GetObject().Position() + engine::Vec3(0, 2, 0);
    auto* master = GetMaster<LevelMasterWrapper>();
    e->GetObject().SetParent(master ? master->Field() : nullptr);
    e->GetObject().SetPosition(at);
    if (engine::Rigidbody* r = e->Rigid.Get()) r->AddForce(engine::Vec3(0, 2, 0), engine::ForceMode::Impulse);
    OnEquipEvent(nullptr);
    Equip = {};
}

// ---------------------------------------------------------------- statuses

void LevelItemCharacter::AddStatus(Status s) {
    // Each status is held once, so adding it twice still needs only one removal.
    if (!HasStatus(s)) Statuses.push_back(s);
}

void LevelItemCharacter::RemoveStatus(Status s) { std::erase(Statuses, s); }

bool LevelItemCharacter::HasStatus(Status s) const {
    return std::find(Statuses.begin(), Statuses.end(), s) != Statuses.end();
}

// ---------------------------------------------------------------- activation, press, hide, cars

void LevelItemCharacter::Activate(bool a) {
    if (AnimationController* anim = _animationController.Get()) anim->Enable(a);
    IsActivate = a;
    CharacterCombat* combat = _characterCombat.Get();
    if (a) {
        // The look constraint works only with an item in hand during combat; TryEquip and LookAt
        // apply the same condition.
        SetLookConstrainsEnable(Equip.Get() && combat && combat->IsCombat());
    } else {
        // An inactive character always falls back to the light body.
        ShowVisualState(VisualState::Light, false, false);
        SetLookConstrainsEnable(false);
    }
    ShowHeldItem();
    // Only activation writes the time, so it still tells the last start after the character was
    // switched off.
    if (a) ActivatedTime = static_cast<float>(GetWorld().Time().Time());
    OnActivateEvent(*this, a);
}

void LevelItemCharacter::Press(bool b) {
    // The base press keeps the pressed flag; the character's own handling follows.
    LevelItem::Press(b);
    CharacterRagDoll* ragDoll = _characterRagDoll.Get();
    engine::Rigidbody* own = Rigid.Get();
    if (b) {
        if (own) {
            own->SetKinematic(true);
            own->SetConstraints(0);
        }
        // This must be saved before Activate(false) clears IsActivate, or the release would never
        // switch the character back on.
        _wasActivate = IsActivate;
        Activate(false);
        auto* master = GetMaster<LevelMasterWrapper>();
        if (!ragDoll) return;
        // In play a ready character hangs limp and may not get up until released. In other modes,
        // or before Init, it is frozen in its pose.
        if (IsReady && master && master->GameMode == GameModeE::Play) {
            ragDoll->SetState(CharacterRagDoll::State::RagDoll);
            ragDoll->StopGetUp();
            ragDoll->SetCanGetUp(false);
        } else {
            ragDoll->SetState(CharacterRagDoll::State::Static);
        }
        return;
    }
    // A character that was inactive before the press stays inactive after it.
    if (_wasActivate) Activate(true);
    Init();
    if (ragDoll) {
        ragDoll->SetCanGetUp(true);
        ragDoll->SetState(CharacterRagDoll::State::Animated);
    }
    if (own) {
        // This also frees the body of a character without a ragdoll, for which no state change
        // would do it.
        own->SetKinematic(false);
        own->SetConstraints(0x3F);
    }
}

void LevelItemCharacter::Hide(bool b) {
    IsHided = b;
    if (b)
        if (CharacterMovement* m = _characterMovement.Get()) m->Stop();
    try {
        // An exception from the collider is caught and logged, so the children below are still
        // switched.
        if (auto* own = GetObject().GetComponent<engine::Collider>()) own->SetEnabled(!b);
    } catch (const std::exception& e) {
        Log(std::string("collider: ") + e.what());
    }
    engine::Object& me = GetObject();
    for (int i = 0; i < me.ChildCount(); ++i) {
        engine::Object& child = me.Child(i);
        // A direct child with the AI stays active, so the AI keeps running while the character is
        // hidden.
        if (!child.GetComponent<CharacterAi>()) child.SetActive(!b);
    }
}

void LevelItemCharacter::GetInCar(LevelEntity* car) {
    if (AnimationController* a = _animationController.Get()) a->Enable(false);
    Hide(true);
    // From here on GetAttackEntity answers with the car instead of the hidden character.
    Vehicle = engine::Ref<LevelEntity>(car);
}

void LevelItemCharacter::GetOutCar(engine::Vec3 position) {
    Vehicle = {};
    // Leaving at time 10 protects the character until 10.5.
    _immortalTimer = GetWorld().Time().Time() + OutOfCarImmortalSeconds;
    // The move happens while the character is still hidden, before its collider and children come
    // back.
    if (CharacterMovement* m = _characterMovement.Get()) m->Teleport(position);
    Hide(false);
    if (AnimationController* a = _animationController.Get()) a->Enable(true);
}

// ---------------------------------------------------------------- look target

void LevelItemCharacter::LookAt(LevelEntity* entity) {
    // The aggro sound marks the step from no target to one; changing from one target to another is
    // silent. A target that was destroyed counts as none.
    if (!_lookEntity.Get() && entity)
        if (CharacterSounds* s = _characterSounds.Get()) s->PlayAggro();
    _lookEntity = engine::Ref<LevelEntity>(entity);
    if (!entity) {
        SetLookConstrainsEnable(false);
        if (_settings.RotateFace)
            if (CharacterFace* face = _face.Get()) face->SetExtraRotation(0);
        return;
    }
    // The target is remembered, but the constraint stays off while the limbs are limp.
    if (IsRagDoll()) return;
    CharacterCombat* combat = _characterCombat.Get();
    SetLookConstrainsEnable(Equip.Get() && combat && combat->IsCombat());
}

void LevelItemCharacter::SetLookConstrainsEnable(bool on) {
    if (engine::LookAtConstraint* c = _lookConstrains.Get()) c->SetEnabled(on);
}

void LevelItemCharacter::SetLookConstrainsOffset(engine::Vec3 offset) {
    if (engine::LookAtConstraint* c = _lookConstrains.Get()) c->SetRotationOffset(offset);
}

bool LevelItemCharacter::CheckIfLookAtThis(engine::Vec3 place) const {
    CharacterMovement* m = _characterMovement.Get();
    if (!m) return false;
    engine::Vec3 me = GetObject().Position();
    // Height is left out, so a place above or below counts by its ground direction.
    engine::Vec3 d(place.x - me.x, 0, place.z - me.z);
    float len = glm::length(d);
    if (len < 1e-5f) return false;
    // With a unit LookingDirection, 0.5 is the cosine of 60 degrees, so places less than 60
    // degrees to either side count as looked at.
    return glm::dot(m->LookingDirection, d / len) > 0.5f;
}

bool LevelItemCharacter::CheckIfSeeWall() const { return CheckIfSeeWall(SeeWallDistance); }

bool LevelItemCharacter::CheckIfSeeWall(float distance) const {
    engine::Rigidbody* r = Rigid.Get();
    if (!r) return false;
    engine::Object& o = r->GetObject();
    auto hits = engine::PhysicsSystem::Of(GetWorld())
                    .RaycastAll(o.Position() + engine::Vec3(0, 0.2f, 0), o.Forward(), distance);
    // All hits are examined, so a wall behind something on another layer still counts.
    for (const auto& h : hits) {
        int layer = h.collider ? h.collider->GetObject().Layer() : -1;
        if (layer == 15 || layer == 7) return true;
    }
    return false;
}

// ---------------------------------------------------------------- motion

void LevelItemCharacter::Jump() {
    if (IsCanJump()) StartRoutine(JumpRoutine());
}

bool LevelItemCharacter::IsCanJump() const {
    CharacterMovement* m = _characterMovement.Get();
    return m && m->IsGrounded && !_isJumping;
}

engine::Routine LevelItemCharacter::JumpRoutine() {
    _isJumping = true;
    if (engine::Rigidbody* r = Rigid.Get()) r->AddForce(engine::Vec3(0, JumpImpulse, 0), engine::ForceMode::Impulse);
    // The jump is a matter of time and not of landing: with frames of 0.25 seconds the loop waits
    // four times. Another jump needs this to end and the ground flag to be set.
    for (float left = JumpSeconds; left > 0;) {
        co_await engine::WaitFrame();
        left -= GetWorld().Time().DeltaTime();
    }
    _isJumping = false;
}

void LevelItemCharacter::PlayDropSound() {
    if (IsRagDoll()) return;
    if (CharacterSounds* s = _characterSounds.Get()) s->PlayImpact();
}

void LevelItemCharacter::AddForce(engine::Vec3 force) { AddForce(force, nullptr); }

void LevelItemCharacter::AddForce(engine::Vec3 force, engine::Rigidbody* body) {
    if (glm::dot(force, force) < 1e-10f) return;
    CharacterRagDoll* r = _characterRagDoll.Get();
    // The ragdoll's state picks the receiver, so a character without one takes no force, nor does
    // one that is getting up.
    if (!r || r->IsGettingUp()) return;
    switch (r->CurrentState()) {
        case CharacterRagDoll::State::Animated:
            if (engine::Rigidbody* own = Rigid.Get()) own->AddForce(force);
            break;
        case CharacterRagDoll::State::RagDoll:
            // A given body takes the push itself; otherwise the ragdoll decides how to spread it.
            if (body)
                r->Push(body, force * RagDollForceScale);
            else
                r->Push(force * RagDollForceScale);
            break;
        case CharacterRagDoll::State::Static:
            break;
    }
}

void LevelItemCharacter::Push(engine::Vec3 dir) {
    // The order of the tests matters to the world's random sequence: a number is drawn only for a
    // droppable character and a strong push, but it is drawn even when the character is not seen.
    if (_settings.CanDrop && glm::length(dir) > StrongPush &&
        GetWorld().Random().Range(0, 100) <= StrongPushDropChance && IsSeen) {
        ShowVisualState(VisualState::Heavy, true, true);
        if (CharacterRagDoll* r = _characterRagDoll.Get()) r->ForceDrop();
    }
    // This runs after a possible drop, so AddForce goes by the state the drop left behind.
    AddForce(dir * PushForceScale);
}

void LevelItemCharacter::SetSize(float a) {
    GetObject().SetLocalScale(engine::Vec3(a));
    _settings.Size *= a;
    OnChangeScale();
}

void LevelItemCharacter::SetImmortal(float time) {
    // A time of -1 means practically for ever. Otherwise 3 at time 10 protects until 13, and 0
    // ends the protection at once.
    _immortalTimer = time == -1 ? static_cast<double>(std::numeric_limits<float>::max())
                                : GetWorld().Time().Time() + static_cast<double>(time);
}

// ---------------------------------------------------------------- animation pass-throughs

void LevelItemCharacter::PlayAnimation(const std::string& key, bool /*force*/, std::function<void(bool)> onEnd) {
    PlayAnimation(_defaultAnimation.Get(), key, std::move(onEnd));
}

void LevelItemCharacter::PlayAnimation(AnimationLayer* layer, const std::string& key, std::function<void(bool)> onEnd) {
    // A character without that layer skips the play; a waiting caller hears that it was cut off.
    if (!layer) {
        if (onEnd) onEnd(false);
        return;
    }
    layer->Play(key, std::move(onEnd));
}

void LevelItemCharacter::ForceAnimation(const std::string& key) { PlayAnimation(key, true, nullptr); }

bool LevelItemCharacter::IsAnimationMoving() const {
    AnimationLayer* l = _defaultAnimation.Get();
    return l && l->IsAnimationCategory(1);
}

bool LevelItemCharacter::IsAnimationEmotion() const {
    AnimationLayer* l = _defaultAnimation.Get();
    return l && l->IsAnimationCategory(3);
}

bool LevelItemCharacter::IsAnimationIdle() const {
    AnimationLayer* l = _defaultAnimation.Get();
    // A character without a default layer counts as idle, while the other animation questions
    // answer no.
    return !l || l->IsIdle();
}

bool LevelItemCharacter::IsAnimationState(int state) const {
    AnimationLayer* l = _defaultAnimation.Get();
    return l && l->State() == state;
}

void LevelItemCharacter::SetAnimationState(int state) {
    if (AnimationLayer* l = _defaultAnimation.Get()) l->SetState(state);
}

// ---------------------------------------------------------------- ragdoll state

void LevelItemCharacter::OnRagDollChangeState(CharacterRagDoll::State state) {
    auto* own = GetObject().GetComponent<engine::Collider>();
    engine::Rigidbody* body = Rigid.Get();
    bool ragDoll = state == CharacterRagDoll::State::RagDoll;
    // The constraint is only switched off here; leaving the ragdoll state does not restore it, and
    // the next LookAt, TryEquip or Activate decides.
    if (ragDoll) SetLookConstrainsEnable(false);
    // While the limbs simulate, the root's collider is off and its body kinematic, so the two do
    // not work against each other. Other states reverse both.
    if (own) own->SetEnabled(!ragDoll);
    if (body) body->SetKinematic(ragDoll);
}

// ---------------------------------------------------------------- damageable answers

LevelEntity* LevelItemCharacter::GetAttackEntity() {
    if (IsDead || !GetObject().ActiveInHierarchy()) return nullptr;
    // The vehicle is asked for before the hidden mark, because GetInCar also hides the character
    // and a passenger would otherwise yield no target at all.
    if (LevelEntity* car = Vehicle.Get()) return car;
    if (IsHided) return nullptr;
    return this;
}

engine::Object* LevelItemCharacter::GetTargetTransform(engine::Vec3 /*pl*/) {
    if (IsDestroyed()) return nullptr;
    // The torso limb is preferred over the root. The pointer stays owned by the scene and is null
    // once the character is destroyed.
    if (LevelCharacterPart* b = Body.Get()) return &b->GetObject();
    return &GetObject();
}
