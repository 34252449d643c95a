/*
 * Implements the shared behaviour of placeable objects, from physics switches and selection to
 * sounds, destruction and saving. Waking finds the body and applies the tag rules; starting
 * records the body's constraints and, for items that don't come from the UI, creates the companion
 * that tracks player interest. Destruction can begin here or with the engine, and two flags bring
 * both routes to a single OnDestroyEvent. Saving writes identity and transform into a record, and
 * loading puts them back and has the companion follow the new position.
 */
#include "game/level/items/LevelItem.h"

#include <algorithm>
#include <exception>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/Outline.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/common/Layers.h"
#include "framework/common/Names.h"
#include "game/characters/damage/Blast.h"
#include "game/level/activation/LevelPlayerInterestItem.h"
#include "game/level/saving/UniqueID.h"
#include "game/managers/GameControllers.h"

namespace {
constexpr float PushScale = 0.02f;
constexpr float ImpactSoundPause = 1.5f;
constexpr float ThrowTorque = 15.0f;
constexpr float ThrowVelocityScale = 100.0f;
constexpr int IgnoredLengthLayer = Vexmor::Layers::GetEnum(Vexmor::Layers::LayersEnum::NotPicked);
constexpr float LengthRay = 100.0f;
constexpr uint8_t FreezeAll = engine::FreezePosition | engine::FreezeRotation;

// The match is exact and case-sensitive. Null means the tag names no known surface, which lets
// PlayImpactSound try a second tag.
const char* ImpactSound(const std::string& tag) {
    using S = Vexmor::SoundNames;
    if (tag == "DirtSurface") return S::Impact_dirt;
    if (tag == "WoodSurface") return S::Impact_wood;
    if (tag == "MetalSurface") return S::Impact_metal;
    if (tag == "ConcreteSurface") return S::Impact_concrete;
    return nullptr;
}
}  // namespace

// Returns null when the manager or the database controller is missing, so callers have to check.
const GameData* CurrentGameData(engine::World& world) {
    Vexmor::GameManager* manager = Vexmor::GameManager::Of(world);
    auto* data = manager ? manager->GetController<DataBaseControllerWrapper>() : nullptr;
    return data ? data->GetGameData() : nullptr;
}

void LevelItem::Describe(engine::Fields<LevelItem>& f) {
    f.Add("IgnoreInteresZone", &LevelItem::IgnoreInteresZone)
        .Add("_outline", &LevelItem::_outline)
        .Add("_data", &LevelItem::_data)
        .Add("Rigid", &LevelItem::Rigid)
        .Add("IsDisableGravity", &LevelItem::IsDisableGravity)
        .Add("Locked", &LevelItem::Locked)
        .Add("_canAutoAttach", &LevelItem::_canAutoAttach)
        .Add("_useCustomAudio", &LevelItem::_useCustomAudio)
        .Add("_forbiddenActions", &LevelItem::_forbiddenActions)
        .Add("_specialFlags", &LevelItem::_specialFlags)
        .Add("_spawnedFromUi", &LevelItem::_spawnedFromUi)
        .Action("Flip", &LevelItem::Flip)
        .Action("DestroyItem", &LevelItem::DestroyItem)
        .Action("DisableCollision", &LevelItem::DisableCollision)
        .Action("Push", &LevelItem::Push);
}

// Looked up afresh on each call, not cached; an empty id returns null without touching the
// catalogue.
const Data::LevelItem* LevelItem::Data() const {
    const GameData* data = _data.empty() ? nullptr : CurrentGameData(GetWorld());
    return data ? data->GetItemById(_data) : nullptr;
}

engine::Outline* LevelItem::Outline() const { return _outline.Get(); }

LevelPlayerInterestItem* LevelItem::Interest() const { return _interest.Get(); }

void LevelItem::AddAttachedItem(LevelItem* item) {
    // Duplicates are not filtered: an item added twice is listed twice and needs two removals.
    _attachedItems.emplace_back(item);
    OnAttachedItemsChanged();
}

void LevelItem::RemoveAttachedItem(LevelItem* item) {
    for (size_t i = 0; i < _attachedItems.size(); ++i)
        if (_attachedItems[i].Get() == item) {
            _attachedItems.erase(_attachedItems.begin() + static_cast<std::ptrdiff_t>(i));
            // The return right after the event ends the loop, so a handler may change the list
            // without upsetting the index. Removing an item that isn't listed raises nothing.
            OnAttachedItemsChanged();
            return;
        }
}

void LevelItem::OnAwake() {
    // A body already assigned is kept; the object's own component is only the fallback.
    if (!Rigid) Rigid = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    EnableOutLine(false);
    _playCollisionSoundTime = GetWorld().Time().Time();
    _playCollisionSoundTag = GetObject().Tag();
    SetFlags();
}

void LevelItem::OnStart() {
    LevelEntity::OnStart();
    // Freeze(false) restores this value, so constraints given to the body later are lost after a
    // freeze and release.
    _constraint = Rigid ? Rigid->Constraints() : 0;
    // With _spawnedFromUi set, the interest companion is not made here but only when something
    // else calls Spawned. The flag therefore has to be set before the item starts.
    if (!_spawnedFromUi) Spawned();
}

void LevelItem::SetFlags() {
    // Sets the body directly, because SetKinematic refuses items tagged Static. That refusal keeps
    // later calls from making them dynamic.
    if (HasFlag(ItemTags::Static) && Rigid) Rigid->SetKinematic(true);
}

void LevelItem::SetKinematic(bool kinematic) {
    if (HasFlag(ItemTags::Static) || !Rigid) return;
    Rigid->SetKinematic(kinematic);
}

bool LevelItem::HasFlag(ItemTags tag) const {
    return std::find(_specialFlags.begin(), _specialFlags.end(), tag) != _specialFlags.end();
}

bool LevelItem::CanApplyAction(ActionType action) const {
    // The list holds what is forbidden, so an empty one permits every action.
    return std::find(_forbiddenActions.begin(), _forbiddenActions.end(), action) == _forbiddenActions.end();
}

void LevelItem::DisableGravity(bool disable) {
    // Remembered as well as applied, because Press switches gravity on the body itself and needs
    // to know what to return to.
    IsDisableGravity = disable;
    if (Rigid) Rigid->SetUseGravity(!disable);
}

void LevelItem::DisableCollision() {
    // Toggles the body between kinematic and dynamic; the colliders stay as they are. Going
    // through SetKinematic leaves Static items untouched.
    if (Rigid) SetKinematic(!Rigid->IsKinematic());
}

void LevelItem::SetCollidersEnable(bool enable) {
    std::vector<engine::Collider*> colliders;
    GetObject().GetComponentsInChildren(colliders);
    for (engine::Collider* c : colliders) c->SetEnabled(enable);
}

void LevelItem::Flip() {
    float yaw = GetObject().LocalEulerAngles().y;
    // Only a yaw of exactly 0 turns to 180; any other yaw, 90 for instance, goes back to 0. Pitch
    // and roll are cleared either way.
    GetObject().SetLocalEulerAngles(yaw == 0.0f ? engine::Vec3(0, 180, 0) : engine::Vec3(0));
}

void LevelItem::Freeze(bool frozen) {
    if (!Rigid) return;
    Rigid->SetConstraints(frozen ? FreezeAll : _constraint);
}

void LevelItem::Lock() {
    // Uses the same constraint mask as Freeze(true), so a later Freeze(false) also undoes a lock.
    if (Rigid) Rigid->SetConstraints(FreezeAll);
}

void LevelItem::Push(engine::Vec3 direction) {
    if (!Rigid) return;
    // An impulse is divided by the mass, so multiplying by it makes the speed change the same for
    // light and heavy items: a direction of length 100 adds 2 units per second.
    Rigid->AddForce(Rigid->Mass() * direction * PushScale, engine::ForceMode::Impulse);
}

void LevelItem::TakeBlast(const Blast& blast, HitInformation& /*hit*/) {
    Push(blast.Away(GetObject().Position()) * blast.Force);
}

void LevelItem::Throw(engine::Vec3 forward, float force, engine::Vec3 additionalVelocity) {
    if (!Rigid) return;
    // Earlier motion is cleared so that the throw depends only on its arguments, not on how the
    // item was moving before.
    Rigid->SetVelocity(engine::Vec3(0));
    Rigid->SetAngularVelocity(engine::Vec3(0));
    Rigid->AddForce(forward * force + additionalVelocity * ThrowVelocityScale);
    float sign = GetWorld().Random().Range(0, 2) == 0 ? -1.0f : 1.0f;
    Rigid->AddTorque(engine::Vec3(0, 0, ThrowTorque * sign));
}

void LevelItem::Press(bool pressed) {
    _isPressed = pressed;
    if (Rigid) {
        Rigid->SetUseGravity(!pressed);
        // Release has just turned gravity back on; this turns it off again for items whose gravity
        // is disabled.
        if (!pressed && IsDisableGravity) Rigid->SetUseGravity(false);
    }
    // Runs on press and on release, even without a body, after the pressed state has been updated.
    OnPressed();
}

// Measures the item's extent along the axis by casting a ray at it from each side. For an item 2
// wide centred on the origin and a distance of 5, the rays start at -5 and 5, hit at -1 and 1, and
// give 2. The distance must place both starting points outside the item.
float LevelItem::GetRealtimeLength(engine::Vec3 axis, float distance) {
    auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
    if (!physics) return 0;
    // Clears a single bit, so colliders on the NotPicked layer don't take part.
    uint32_t mask = engine::AllLayers & ~(1u << IgnoredLengthLayer);
    LevelEntity* self = ReferenceObject();
    auto firstOnSelf = [&](engine::Vec3 from, engine::Vec3 dir) {
        for (const engine::RaycastHit& hit : physics->RaycastAll(from, dir, LengthRay, mask)) {
            auto* item = hit.collider ? hit.collider->GetObject().GetComponentInParent<LevelItem>() : nullptr;
            // The rays also meet other objects. Comparing reference objects accepts hits on any
            // collider whose item shares this one's, including those on child objects.
            if (item && item->ReferenceObject() == self) return hit.point;
        }
        return engine::Vec3(0);
    };
    engine::Vec3 p = GetObject().Position();
    engine::Vec3 entry = firstOnSelf(p - axis * distance, axis);
    engine::Vec3 exit = firstOnSelf(p + axis * distance, -axis);
    return glm::distance(entry, exit);
}

std::vector<engine::Object*> LevelItem::GetChildren() {
    // The tree is walked once, so children added afterwards don't appear in later calls.
    if (!_childrenCached) {
        _childrenCached = true;
        std::vector<engine::Object*> stack{&GetObject()};
        while (!stack.empty()) {
            engine::Object* o = stack.back();
            stack.pop_back();
            _children.emplace_back(o);
            // Pushed last to first so that they are popped in order: a root with children A and B,
            // where A has a child A1, gives root, A, A1, B.
            for (int i = o->ChildCount() - 1; i >= 0; --i) stack.push_back(&o->Child(i));
        }
    }
    std::vector<engine::Object*> out;
    for (auto& c : _children)
        if (engine::Object* o = c.Get()) out.push_back(o);
    return out;
}

void LevelItem::Deselect() {
    if (_isDestroyed) return;
    EnableOutLine(false);
    // Only the outlines of directly attached items are switched off. Calling their Deselect
    // instead would lead an auto-attached item back up to this carrier.
    for (auto& a : _attachedItems)
        if (LevelItem* item = a.Get()) item->EnableOutLine(false);
}

void LevelItem::EnableOutLine(bool enable) {
    if (engine::Outline* o = _outline.Get()) o->SetEnabled(enable);
}

void LevelItem::SetOutline(engine::Outline* outline) { _outline = engine::Ref<engine::Outline>(outline); }

void LevelItem::Spawned() {
    CreatePlayerInterest();
    OnSpawned();
}

void LevelItem::CreatePlayerInterest() {
    // Items placed with the map sleep until the player comes near; catalogue items start awake.
    _interest = engine::Ref<LevelPlayerInterestItem>(LevelPlayerInterestItem::Create(GetObject(), !_spawnedFromUi));
}

void LevelItem::DestroyItem() {
    if (_isDestroyed) return;
    // Set before anything else, because destroying the object leads to OnOnDestroy, which calls
    // this method again; that second call must return at once or OnDestroyEvent would be raised
    // twice.
    _isDestroyed = true;
    if (!_innerDestroy) GetWorld().Destroy(GetObject());
    try {
        OnDestroyEvent();
    } catch (const std::exception&) {  // a handler's failure must not stop the item's end
    }
}

void LevelItem::OnOnDestroy() {
    LevelEntity::OnOnDestroy();
    // The engine is already removing the object here, so DestroyItem must not ask for it again. If
    // the removal didn't start in DestroyItem, the call below still raises OnDestroyEvent.
    _innerDestroy = true;
    DestroyItem();
    // Raised on both routes, after OnDestroyEvent.
    OnDestroyMonoEvent();
}

bool LevelItem::OnCanRestore() {
    const Data::LevelItem* data = Data();
    return data && data->Restorable();
}

std::shared_ptr<SavedData> LevelItem::OnSave() {
    if (!CanRestore()) return nullptr;
    auto* unique = GetComponent<UniqueID>();
    // An existing id is kept, so repeated saves of the same item carry the same UniqueId; a new
    // one is generated only when the component is missing or its id is empty.
    if (!unique) {
        unique = &GetObject().AddComponent<UniqueID>();
        unique->GenerateID();
    } else if (unique->ID().empty()) {
        unique->GenerateID();
    }
    auto record = std::make_shared<SavedObjectData>();
    record->UniqueId = unique->ID();
    // Dereferenced unchecked, relying on CanRestore above: OnCanRestore is true only with a
    // catalogue record. An override that returns true without one would break this line.
    record->PrefabId = Data()->Id();
    record->SpawnedFromUi = _spawnedFromUi;
    engine::Vec3 p = GetObject().Position();
    engine::Quat r = GetObject().Rotation();
    engine::Vec3 s = GetObject().LocalScale();
    record->PositionX = p.x;
    record->PositionY = p.y;
    record->PositionZ = p.z;
    record->RotationX = r.x;
    record->RotationY = r.y;
    record->RotationZ = r.z;
    record->RotationW = r.w;
    record->ScaleX = s.x;
    record->ScaleY = s.y;
    record->ScaleZ = s.z;
    return record;
}

void LevelItem::OnLoad(const std::shared_ptr<SavedData>& record) {
    // A null record or one of another type gives null here, and the item stays unchanged.
    auto* data = dynamic_cast<SavedObjectData*>(record.get());
    if (!data) return;
    GetObject().SetName(data->PrefabId);
    auto* unique = GetComponent<UniqueID>();
    if (!unique) unique = &GetObject().AddComponent<UniqueID>();
    unique->SetID(data->UniqueId);
    // OnStart and CreatePlayerInterest both read this flag, so the loaded value affects only calls
    // that come after it.
    _spawnedFromUi = data->SpawnedFromUi;
    GetObject().SetPositionAndRotation(
        engine::Vec3(data->PositionX, data->PositionY, data->PositionZ),
        engine::Quat(data->RotationW, data->RotationX, data->RotationY, data->RotationZ));
    GetObject().SetLocalScale(engine::Vec3(data->ScaleX, data->ScaleY, data->ScaleZ));
    // The companion must wake the item where it now stands, not where the map placed it.
    if (LevelPlayerInterestItem* interest = _interest.Get()) interest->Follow();
}

void LevelItem::OnCollisionEnter(const engine::Collision& collision) {
    std::string otherTag = collision.gameObject ? collision.gameObject->Tag() : std::string();
    if (GetWorld().Time().Time() - _playCollisionSoundTime < ImpactSoundPause && otherTag == _playCollisionSoundTag)
        return;
    PlayImpactSound(otherTag);
}

void LevelItem::PlayImpactSound(const std::string& otherTag) {
    // Audio is set up on the first impact rather than at start. If the subscriber has no source
    // yet, _audioInit stays false and the next impact tries again.
    if (!_audioInit && !_useCustomAudio) {
        auto* subscriber = GetComponent<Vexmor::AudioControllerSubscriber>();
        if (!subscriber) subscriber = &GetObject().AddComponent<Vexmor::AudioControllerSubscriber>();
        _audioControllerSubscriber = engine::Ref<Vexmor::AudioControllerSubscriber>(subscriber);
        if (engine::AudioSource* source = subscriber->Source()) {
            source->SetLoop(false);
            source->SetPlayOnAwake(false);
            _audioInit = true;
        }
    }
    // Items with _useCustomAudio skip the setup above, so they leave here without a sound.
    if (!_audioInit) return;
    _playCollisionSoundTime = GetWorld().Time().Time();
    const char* id = ImpactSound(otherTag);
    // A wooden item landing on an untagged floor still sounds like wood; if neither tag is a known
    // surface, nothing plays.
    if (!id) id = ImpactSound(GetObject().Tag());
    if (!id) return;
    if (auto* subscriber = _audioControllerSubscriber.Get()) {
        subscriber->Init(id, -1);
        if (engine::AudioSource* source = subscriber->Source()) source->Play();
    }
}

// Derived items react by overriding OnTrigger, whose base version does nothing.
void LevelItem::OnTriggerEnter(engine::Collider& other) { OnTrigger(other); }
