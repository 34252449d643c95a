/*
 * Puts a level item on display in a pick-up area and hands it over for tickets or after a rewarded
 * ad. CharacterPickUpModule creates the area and passes it the item; Init freezes the item and
 * SetView places it with its ground mark and price. A player touching the detector gets a gun at
 * once, while a car is offered to his camera ray and waits for his use. Both ways lead through
 * TryGet, which hands over first and charges afterwards. A car leaves with its area destroyed; a
 * gun stays as the display piece and returns after a cooldown.
 */
#include "game/level/pickup/ItemPickUpArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "framework/common/Layers.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/items/LevelGun.h"
#include "game/level/activation/LevelPlayerInterestItem.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/meta/ads/AdsController.h"
#include "game/vehicles/LevelItemCar.h"

namespace {
constexpr float FloatHeight = 1.25f;
// The time for one way, so a full rise and fall takes twice this; one full turn takes it once.
constexpr float FloatPeriod = 5;
constexpr float FloatScale = 1.25f;
constexpr float FloatTilt = 75;
constexpr float MarkLift = 0.1f;
constexpr float InfoHeight = 1.8f;

}  // namespace

void CharacterPickUpModule::Describe(engine::Fields<CharacterPickUpModule>& f) {
    f.Add("UsePickUpArea", &CharacterPickUpModule::UsePickUpArea)
        .Add("_ticketCost", &CharacterPickUpModule::_ticketCost)
        .Add("_rentTime", &CharacterPickUpModule::_rentTime)
        .Add("_quantityMultiplier", &CharacterPickUpModule::_quantityMultiplier)
        .Add("_pickUpCooldown", &CharacterPickUpModule::_pickUpCooldown);
}

ItemPickUpArea* CharacterPickUpModule::Area() const { return _area.Get(); }

void CharacterPickUpModule::OnInitialize() {
    auto* item = dynamic_cast<LevelItem*>(Owner());
    // Items spawned from the UI, without data or with the area switched off get no area.
    if (!item || item->SpawnedFromUi() || !item->Data() || !UsePickUpArea) return;
    engine::Object* parent = item->Master() ? item->Master()->LevelField() : nullptr;
    // A master without a field root still gives the area a parent: the master's own object.
    if (!parent && item->Master()) parent = &item->Master()->GetObject();
    engine::Object* o = GetWorld().Instantiate(AreaTemplate, parent);
    auto* area = o ? o->GetComponent<ItemPickUpArea>() : nullptr;
    if (!area) return;
    _area = engine::Ref<ItemPickUpArea>(*area);
    Init();
}

void CharacterPickUpModule::Init() {
    auto* item = dynamic_cast<LevelItem*>(Owner());
    // Does nothing while there is no area, so it can be called for items that were refused one.
    if (ItemPickUpArea* area = _area.Get(); area && item) area->Init(*item, _ticketCost, _pickUpCooldown);
}

void ItemPickUpArea::Describe(engine::Fields<ItemPickUpArea>& f) {
    f.Add("_costText", &ItemPickUpArea::_costText)
        .Add("_infoView", &ItemPickUpArea::_infoView)
        .Add("_costView", &ItemPickUpArea::_costView)
        .Add("_areaPrefabs", &ItemPickUpArea::_areaPrefabs)
        .Add("_detectCollider", &ItemPickUpArea::_detectCollider);
}

void ItemPickUpArea::Init(LevelItem& item, int ticketCost, int cooldown) {
    _cooldown = cooldown;
    _startPos = item.GetObject().Position();
    GetObject().SetPositionAndRotation(_startPos, engine::Quat(1, 0, 0, 0));
    // The old item is let go before the new one is stored. This also keeps a second Init with the
    // same item from leaving it subscribed twice.
    if (LevelItem* old = _levelItem.Get())
        old->OnInterestChangeActivateEvent.Remove(*this, &ItemPickUpArea::OnItemInterest);
    _levelItem = engine::Ref<LevelItem>(item);
    item.OnInterestChangeActivateEvent.Add(*this, &ItemPickUpArea::OnItemInterest);
    // On display the item must not fall, be pushed or block anyone. HandOverCar reverses both
    // settings; the displayed gun keeps them.
    item.SetKinematic(true);
    item.SetCollidersEnable(false);
    _cost = ticketCost;
    if (auto* t = _costText.Get()) t->SetText(std::to_string(ticketCost));
    // A car's idle collider is switched off while it is on display, and its cost view and _status
    // are left untouched.
    if (auto* car = dynamic_cast<LevelItemCar*>(&item)) {
        if (engine::Collider* idle = car->IdleCollider()) idle->GetObject().SetActive(false);
    } else {
        if (auto* c = _costView.Get()) c->SetActive(_cost > 0);
        // Picks the ground mark by price: a free item uses entry 0, and costs from MaxStatus
        // upwards share the last one.
        _status = std::min(_cost, MaxStatus);
    }
    SetView();
}

void ItemPickUpArea::SetView() {
    LevelItem* item = _levelItem.Get();
    if (!item) return;
    // Update moves a gun up and down, so it is put back on its spot before anything is measured.
    item->GetObject().SetPosition(_startPos);
    GetObject().SetPositionAndRotation(_startPos, engine::Quat(1, 0, 0, 0));
    auto* car = dynamic_cast<LevelItemCar*>(item);
    const float carScale = car ? car->GetObject().LocalScale().x : 0;
    // A car at full scale or more gets just a larger detector and a raised price, then leaves
    // before the ground probe. _groundY is not needed for it, since Update does not float cars.
    if (car && carScale >= 1) {
        if (engine::Collider* d = _detectCollider.Get()) d->GetObject().SetLocalScale(engine::Vec3(3 * carScale));
        if (auto* info = _infoView.Get()) info->SetPosition(_startPos + engine::Vec3(0, 1.5f * carScale, 0));
        return;
    }
    engine::Vec3 ground = GetObject().Position();
    // The ray starts one unit above the spot, so a point slightly below the surface still finds
    // the ground. Without a hit the area's own height serves as ground.
    if (auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>())
        if (auto hit = physics->Raycast(ground + engine::Vec3(0, 1, 0), engine::Vec3(0, -1, 0), INFINITY,
                                        Vexmor::Layers::Bit(Vexmor::Layers::LayersEnum::Ground))) {
            ground = hit->point;
            // The mark is rebuilt just when the status has changed, so the SetView after a
            // cooldown keeps the existing one. The size test guards against a list with too few
            // entries.
            if (_status != _lastStatus && _status < static_cast<int>(_areaPrefabs.size())) {
                if (engine::Object* old = _area.Get()) GetWorld().Destroy(*old);
                engine::Object* mark = GetWorld().Instantiate(_areaPrefabs[static_cast<size_t>(_status)],
                                                              ground + engine::Vec3(0, MarkLift, 0),
                                                              engine::Quat(1, 0, 0, 0), &GetObject());
                if (mark) mark->SetLocalScale(engine::Vec3(0.5f, 1.5f, 0.5f));
                _area = engine::Ref<engine::Object>(mark);
                _lastStatus = _status;
            }
        }
    _groundY = ground.y;
    if (!car) {
        item->GetObject().SetLocalScale(engine::Vec3(FloatScale));
        // Restarts the bob, so the gun begins at its set-down spot instead of jumping to
        // mid-height.
        _floatStart = GetWorld().Time().Time();
    } else {
        if (engine::Object* mark = _area.Get()) mark->SetLocalScale(engine::Vec3(2.5f * carScale));
        if (engine::Collider* d = _detectCollider.Get()) d->GetObject().SetLocalScale(engine::Vec3(1.75f));
    }
    if (auto* info = _infoView.Get()) info->SetPosition(ground + engine::Vec3(0, InfoHeight, 0));
}

void ItemPickUpArea::Update() {
    // The gun bobs up and down and turns; the price faces the camera.
    LevelItem* item = _levelItem.Get();
    if (item && !_coolingDown && !dynamic_cast<LevelItemCar*>(item)) {
        auto t = static_cast<float>(GetWorld().Time().Time() - _floatStart);
        // Phase runs from 0 to 2 and is folded into 0 to 1 and back. At t = 7.5 it is 1.5, so h is
        // 0.5: the gun is halfway down and has turned 180 degrees into its second round.
        float phase = std::fmod(t, 2 * FloatPeriod) / FloatPeriod;
        float h = phase <= 1 ? phase : 2 - phase;
        // From the spot where the item was set down up to its height above the ground, and back.
        float top = _groundY + FloatHeight;
        item->GetObject().SetPosition(engine::Vec3(_startPos.x, _startPos.y + (top - _startPos.y) * h, _startPos.z));
        item->GetObject().SetLocalEulerAngles(engine::Vec3(FloatTilt, std::fmod(t / FloatPeriod, 1.0f) * 360, 0));
    }
    // The target is the camera's position mirrored through the label, so the label's forward axis
    // points away from the viewer.
    if (engine::Object* info = _infoView.Get())
        if (engine::Camera* camera = engine::Camera::Main(GetWorld()))
            info->LookAt(info->Position() * 2.0f - camera->GetObject().Position());
}

void ItemPickUpArea::OnStart() {
    LevelBehaviour::OnStart();
    LevelPlayerInterestItem::Create(GetObject(), true);
    if (LevelItem* item = _levelItem.Get()) GetObject().SetName(item->GetObject().Name() + "Tickeck");
}

// True for cars alone, which wait for the player to use them; everything else is taken on touch.
bool ItemPickUpArea::IsCanInteract() { return dynamic_cast<LevelItemCar*>(_levelItem.Get()) != nullptr; }

namespace {
// The player's own body, not the zones it carries.
LevelItemPlayer* PlayerOf(const engine::Collider& c) {
    // Trigger colliders are skipped, so a zone reaching ahead of the player cannot set off the
    // pick-up before his body arrives.
    return c.IsTrigger() ? nullptr : c.GetObject().GetComponentInParent<LevelItemPlayer>();
}
}  // namespace

void ItemPickUpArea::OnTriggerEnter(engine::Collider& other) {
    LevelItemPlayer* player = PlayerOf(other);
    if (!player) return;
    // The detector comes back on at the end of a cooldown and meets a player who never left: he is asked again
    // only once he has walked out and back in.
    if (_waitForLeave) return;
    // Pushed in while not his own master (arrested, dead), he is offered nothing: an offer then would open over a
    // player who cannot answer it. He is asked once he has walked out and back in.
    if (player->IsUnControlled) {
        _waitForLeave = true;
        return;
    }
    if (IsCanInteract()) {
        OfferToRay(player, true);
    } else {
        Interact(player);
    }
}

void ItemPickUpArea::OnTriggerExit(engine::Collider& other) {
    LevelItemPlayer* player = PlayerOf(other);
    if (!player) return;
    // An exit while the detector is off is only its going away, not the player's leaving.
    if (!_coolingDown) _waitForLeave = false;
    // Withdraws the car from the ray even during a cooldown; otherwise the player could still use
    // it from afar.
    if (IsCanInteract()) OfferToRay(player, false);
}

bool ItemPickUpArea::PlayerInDetector() const {
    engine::Collider* d = _detectCollider.Get();
    auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
    // A disabled detector counts as empty, so Cooldown must switch it on before asking.
    if (!d || !physics || !d->Enabled()) return false;
    const engine::Bounds b = d->GetBounds();
    const engine::Vec3 centre = (b.min + b.max) * 0.5f;
    const engine::Vec3 half = (b.max - b.min) * 0.5f;
    const std::vector<engine::Collider*> near =
        dynamic_cast<engine::SphereCollider*>(d)
            ? physics->OverlapSphere(centre, half.x, engine::AllLayers, engine::TriggerRule::Ignore)
            : physics->OverlapBox(centre, half, engine::Quat(1, 0, 0, 0), engine::AllLayers,
                                  engine::TriggerRule::Ignore);
    return std::any_of(near.begin(), near.end(), [](const engine::Collider* c) { return c && PlayerOf(*c); });
}

// The flag, the target and its object change together, so the ray is not left with a flag that
// points at nothing. A null player or one without a ray is ignored.
void ItemPickUpArea::OfferToRay(LevelItemPlayer* player, bool offer) {
    auto* ray = player ? player->GetObject().GetComponentInChildren<FPC::CameraRayCast>(true) : nullptr;
    if (!ray) return;
    ray->ExternalInteractableInjected = offer;
    ray->Interactable = offer ? FPC::Usable::Of(&GetObject()) : FPC::Usable{};
    ray->InteractableObjTransform = engine::Ref<engine::Object>(offer ? &GetObject() : nullptr);
}

void ItemPickUpArea::Interact(LevelItemPlayer* player) {
    engine::Log::Info("Interact A: {}", GetWorld().Time().Time());
    // Tickets are tried first; the ad comes up when TryGet refuses.
    if (TryGet(player)) return;
    LevelItem* item = _levelItem.Get();
    const Data::LevelItem* data = item ? item->Data() : nullptr;
    auto* ads = Vexmor::GameManager::FindController<AdsController>(GetWorld());
    if (!ads || !data) return;
    auto adData = AdsController::AdEventData::Rewarded("Map", item->DataId(), engine::EnumName(data->Category()),
                                                       GetWorld().ActiveScene().Name());
    engine::Log::Info("Interact B: {}", GetWorld().Time().Time());
    // The ad's result can arrive after the area or the player is gone, so the callback holds Refs
    // and checks the area before using it.
    engine::Ref<ItemPickUpArea> self(this);
    engine::Ref<LevelItemPlayer> who(player);
    ads->ShowReward(
        [self, who](bool earned) {
            ItemPickUpArea* area = self.Get();
            if (!earned || !area) return;
            // The reward is credited as tickets and then spent by the normal path. With a cost of
            // 3 and 1 ticket held, the balance goes to 4 and back to 1.
            if (auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(area->GetWorld()))
                profile->AddAdsCurrency(area->_cost);
            area->TryGet(who.Get());
        },
        adData);
}

bool ItemPickUpArea::TryGet(LevelItemPlayer* player) {
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    // A missing profile counts as no tickets, which still lets a free item through.
    int tickets = profile ? profile->GetAdsCurrency() : 0;
    if (_cost > 0 && tickets < _cost) return false;
    // Nothing is spent or counted unless the item was handed over: a full inventory refuses the gun.
    if (!HandOverCar(player) && !HandOverGun()) return false;
    if (_cost == 0)
        if (auto* analytics = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()))
            analytics->OnPickUpFreeGun();
    // Reached after a successful handover, and skipped for free items, which are counted in the
    // analytics instead.
    if (profile && _cost > 0) profile->RemoveAdsCurrency(_cost);
    return true;
}

bool ItemPickUpArea::HandOverCar(LevelItemPlayer* player) {
    auto* car = dynamic_cast<LevelItemCar*>(_levelItem.Get());
    if (!car) return false;
    // Undoes what Init switched off before the player enters, so the car has its physics and
    // colliders back when Interact runs.
    if (engine::Collider* idle = car->IdleCollider()) idle->GetObject().SetActive(true);
    car->SetKinematic(false);
    car->SetCollidersEnable(true);
    car->Interact(player);
    // The ray refers to this area's object, so the offer is withdrawn before the object is
    // destroyed.
    OfferToRay(player, false);
    GetWorld().Destroy(GetObject());
    return true;
}

bool ItemPickUpArea::HandOverGun() {
    auto* gun = dynamic_cast<FPC::LevelGun*>(_levelItem.Get());
    auto* inventory = Master() ? Master()->GetController<LevelInventoryController>() : nullptr;
    if (!gun || !inventory) return false;
    // Null means the inventory did not take the gun; TryGet then reports failure and no cooldown
    // starts.
    LevelItemEquip* copy = inventory->SetItemToEmptySlot(gun, true, false);
    if (!copy) return false;
    // The copy in the player's hands must not act as a pick-up itself, so its module is switched
    // off.
    if (auto* module = copy->GetModule<CharacterPickUpModule>()) module->SetPickUpArea(false);
    // Ends an earlier cooldown first, so that two routines do not show and hide the same objects
    // in turn.
    StopRoutine(_hideOnTime);
    _hideOnTime = StartRoutine(Cooldown(_cooldown));
    return true;
}

engine::Routine ItemPickUpArea::Cooldown(int seconds) {
    // Set before the detector goes off: OnTriggerExit uses the flag to tell that from a player
    // walking out.
    _coolingDown = true;
    // Reads the Refs on each call, so a part destroyed during the wait is skipped.
    auto show = [this](bool on) {
        if (engine::Object* a = _area.Get()) a->SetActive(on);
        if (engine::Object* i = _infoView.Get()) i->SetActive(on);
        if (LevelItem* item = _levelItem.Get()) item->GetObject().SetActive(on);
        if (engine::Collider* d = _detectCollider.Get()) d->SetEnabled(on);
    };
    show(false);
    co_await engine::WaitSeconds(static_cast<float>(seconds));
    show(true);
    _coolingDown = false;
    // Sets the gun back on its spot and restarts the bob after the time it spent hidden.
    SetView();
    // Comes after show(true), because the check needs an enabled detector. There is no wait in
    // between, so the flag is set before the routine ends; a player still standing inside has to
    // leave first.
    _waitForLeave = PlayerInDetector();
}

void ItemPickUpArea::OnItemInterest(bool active) {
    // A change of interest may switch the item's object on again in mid-cooldown; it is hidden
    // again until the routine shows it.
    if (active && _coolingDown)
        if (LevelItem* item = _levelItem.Get()) item->GetObject().SetActive(false);
}
