#include "game/level/activation/LevelPlayerInterestItem.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/level/items/LevelItem.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/performance/LevelPerformanceController.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"

namespace {
using Key = ProfileControllerWrapper::Key;
constexpr float BlockerShare = 0.9f;

LevelPlayerInterestItem* CompanionOf(engine::Collider& c) {
    return c.GetObject().GetComponentInParent<LevelPlayerInterestItem>();
}
}  // namespace

LevelPlayerInterestItem* LevelPlayerInterestItem::Create(engine::Object& object, bool autoOff) {
    // Under the field of the object's own level, so that it belongs to the same level.
    auto* levelMaster = object.Root().GetComponent<Vexmor::LevelMaster>();
    auto* wrapper = dynamic_cast<LevelMasterWrapper*>(levelMaster);
    engine::Object* parent = wrapper ? wrapper->Field() : levelMaster ? &levelMaster->GetObject() : nullptr;
    engine::Object& o = object.GetWorld().CreateObject(object.Name() + "Interest", parent);
    o.SetPosition(object.Position());
    auto& companion = o.AddComponent<LevelPlayerInterestItem>();
    companion.Init(object, autoOff);
    return &companion;
}

void LevelPlayerInterestItem::Init(engine::Object& object, bool autoOff) {
    _object = engine::Ref<engine::Object>(object);
    // An item that the zone leaves alone, such as one in the player's hands, keeps its state from the start too.
    const auto* ignoring = object.GetComponent<LevelItem>();
    if (!ignoring || !ignoring->IgnoreInteresZone) object.SetActive(!autoOff);
    IsActivate = !autoOff;
    // The layer first: a collider takes its object's layer when it is made.
    GetObject().SetLayer(CompanionLayer);
    auto& sphere = GetObject().AddComponent<engine::SphereCollider>();
    sphere.SetRadius(CompanionRadius);
    sphere.SetTrigger(true);
    if (auto* item = object.GetComponent<LevelItem>()) {
        _levelItem = engine::Ref<LevelItem>(*item);
        item->OnDestroyMonoEvent.Add(*this, &LevelPlayerInterestItem::OnItemDestroyed);
    }
}

void LevelPlayerInterestItem::OnItemDestroyed() { GetWorld().Destroy(GetObject()); }

void LevelPlayerInterestItem::OnOnDestroy() {
    if (LevelItem* item = _levelItem.Get())
        item->OnDestroyMonoEvent.Remove(*this, &LevelPlayerInterestItem::OnItemDestroyed);
}

void LevelPlayerInterestItem::Follow() {
    // Only when the item moved: placing the trigger anew costs the physics a refresh, and most items rest.
    engine::Object* o = _object.Get();
    if (o && o->Position() != GetObject().Position()) GetObject().SetPosition(o->Position());
}

void LevelPlayerInterestItem::Activate(bool b) {
    LevelMasterWrapper* master = GetMaster<LevelMasterWrapper>();
    if (b && (!master || master->GameMode == GameModeE::Edit)) return;
    engine::Object* o = _object.Get();
    if (!o || o->IsDestroying()) {
        GetWorld().Destroy(GetObject());
        return;
    }
    IsActivate = b;
    Follow();
    LevelItem* item = _levelItem.Get();
    if (item && item->IgnoreInteresZone) return;
    // A dead body is left as it lies; its companion has nothing more to do.
    auto* character = dynamic_cast<LevelItemCharacter*>(item);
    if (character && character->IsDead) {
        GetWorld().Destroy(GetObject());
        return;
    }
    auto* car = dynamic_cast<LevelItemCar*>(item);
    // An AI car drives on out of the player's sight; any other car is stopped before it is switched off.
    if (car && car->AiIsEnable) {
        OnActivate(b);
        if (item) item->OnInterestChangeActivateEvent(b);
        return;
    }
    if (car && !b)
        if (auto* physics = car->GetComponent<Dravik::PlayerCarController>()) physics->StopCarMovement();
    o->SetActive(b);
    OnActivate(b);
    // A character switched back on gets its animation layers back, which switching its object off had stopped.
    if (character) character->Activate(b);
    if (item) item->OnInterestChangeActivateEvent(b);
}

void LevelPlayerInterestItem::Update() {
    if (IsActivate) Follow();
}

void LevelPlayerInterestZone::Describe(engine::Fields<LevelPlayerInterestZone>& f) {
    f.Add("_extraVision", &LevelPlayerInterestZone::_extraVision).Add("_player", &LevelPlayerInterestZone::_player);
}

void LevelPlayerInterestZone::LateUpdate() { Follow(); }

void LevelPlayerInterestZone::Follow() {
    const LevelItemPlayer* player = _player.Get();
    if (!player) return;
    const LevelItem* vehicle = player->Vehicle.Get();
    const engine::Vec3 at = vehicle ? vehicle->GetObject().Position() : player->GetObject().Position();
    if (at != GetObject().Position()) GetObject().SetPosition(at);
}

void LevelPlayerInterestZone::Start() {
    GetObject().SetLayer(ZoneLayer);
    Follow();
    if (auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld())) {
        p->Subscribe(Key::ViewDistance, Vexmor::FileStorageString::Callback(this, &LevelPlayerInterestZone::Refresh));
        _subscribed = true;
    }
    if (LevelMasterWrapper* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld()))
        master->OnChangeModeEvent.Add(*this, &LevelPlayerInterestZone::OnChangeMode);
    Refresh();
}

void LevelPlayerInterestZone::OnDestroy() {
    if (auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld()); p && _subscribed)
        p->Unsubscribe(Key::ViewDistance, Vexmor::FileStorageString::Callback(this, &LevelPlayerInterestZone::Refresh));
}

void LevelPlayerInterestZone::Refresh() {
    // The performance settings may hear of the new step after this zone: take the range from the step itself.
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    auto* perf = master ? master->GetController<LevelPerformanceController>() : nullptr;
    if (perf) perf->SetSettings();
    if (auto* sphere = GetComponent<engine::SphereCollider>())
        sphere->SetRadius((perf ? perf->ActivateItemRange : 0) + _extraVision);
}

void LevelPlayerInterestZone::OnTriggerEnter(engine::Collider& other) {
    if (auto* c = CompanionOf(other)) c->Activate(true);
}

void LevelPlayerInterestZone::OnTriggerExit(engine::Collider& other) {
    // A zone switched off with the first-person player (entering Edit mode) has not moved away from anything: the
    // items it covered stay as they are.
    if (!GetObject().ActiveInHierarchy()) return;
    if (auto* c = CompanionOf(other)) c->Activate(false);
}

void LevelPlayerInterestZone::OnChangeMode(GameModeE mode) {
    // Off in Edit mode, like the first-person player: nothing is switched while the map is edited, and what was set
    // down inside meets the zone anew when Play begins.
    const bool play = mode == GameModeE::Play;
    if (_player.Get()) GetObject().SetActive(play);
    auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
    auto* sphere = GetComponent<engine::SphereCollider>();
    if (!play || !physics || !sphere) return;
    Follow();
    uint32_t mask = 1u << LevelPlayerInterestItem::CompanionLayer;
    for (engine::Collider* c : physics->OverlapSphere(GetObject().Position(), sphere->Radius(), mask))
        if (auto* companion = CompanionOf(*c); companion && !companion->IsActivate) companion->Activate(true);
}

void LevelPlayerVisionBlocker::Start() {
    if (auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld())) {
        p->Subscribe(Key::ViewDistance, Vexmor::FileStorageString::Callback(this, &LevelPlayerVisionBlocker::Refresh));
        _subscribed = true;
    }
    Refresh();
}

void LevelPlayerVisionBlocker::OnDestroy() {
    if (auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld()); p && _subscribed)
        p->Unsubscribe(Key::ViewDistance,
                       Vexmor::FileStorageString::Callback(this, &LevelPlayerVisionBlocker::Refresh));
}

void LevelPlayerVisionBlocker::Refresh() {
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    auto* perf = master ? master->GetController<LevelPerformanceController>() : nullptr;
    if (!perf) return;
    engine::Vec3 s = GetObject().LocalScale();
    GetObject().SetLocalScale(engine::Vec3(BlockerShare * perf->ViewDistance, s.y, BlockerShare * perf->ViewDistance));
}

void LevelPlayerVisionBlocker::LateUpdate() { GetObject().SetRotation(engine::Quat(1, 0, 0, 0)); }
