/*
 * Keeps the registered cars with their slots and drives how the player takes parts off, carries
 * them and fits them. StartUp waits for the player's hands, registers the cars that queued
 * meanwhile and starts two loops that run each frame: one renews the highlights, the other turns
 * what the camera ray hits into one offered action. A click on the button then carries out the
 * action that the last pass stored. Both loops and the click share the carried part, the part on
 * the ground, the current slot and the tool flag. While the player sits in a car, the highlight
 * loop is stopped and the action pass returns at once.
 */
#include "game/vehicles/parts/ReconstructionController.h"

#include "engine/core/Log.h"
#include "engine/render/scene/RenderContent.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/interaction/CameraRayCast.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/vehicles/LevelInputCarController.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/parts/CarReconstructionView.h"
#include "game/vehicles/parts/CavityForDetail.h"
#include "game/vehicles/parts/DetailAction.h"
#include "game/vehicles/parts/LevelItemReconstructionCar.h"
#include "game/vehicles/parts/SeparateDetail.h"

namespace Reconstruction {

namespace {
constexpr engine::Color Red{1, 0, 0, 1};
constexpr float MessageSeconds = 1;
constexpr const char* TakeSound = "SND_Player_1PMode";
constexpr const char* DetachSound = "Pendrix_part_detach_LQ_v1";
constexpr const char* AttachSound = "Pendrix_part_attach_LQ_v1";
constexpr const char* ThrowSound = "Pendrix_item_throw";

// Looks only at the object that holds the collider, not at its parents. A collider that is gone
// gives null, like one without the component.
template <class T>
T* On(const engine::RaycastHit& hit) {
    engine::Collider* c = hit.collider.Get();
    return c ? c->GetObject().GetComponent<T>() : nullptr;
}

// The preview asset of an id: "View" goes before its first "_".
std::string VariantAssetName(const std::string& id) {
    // "Seat_Front_2" becomes "SeatView_Front_2": only the first "_" counts. An id without one is
    // used unchanged.
    const size_t cut = id.find('_');
    return cut == std::string::npos ? id : id.substr(0, cut) + "View" + id.substr(cut);
}
}  // namespace

const char* ActionName(ActionType type) {
    switch (type) {
        case ActionType::Take:
            return "Take";
        case ActionType::Detach:
            return "Detach";
        case ActionType::Attach:
            return "Attach";
        case ActionType::Throw:
            return "Throw";
        case ActionType::None:
            break;
    }
    // Reached for None and for a value outside the enum.
    return "None";
}

void ReconstructionController::DetailConfig::Describe(engine::Fields<DetailConfig>& f) {
    f.Add("DetailID", &DetailConfig::DetailID).Add("Config", &DetailConfig::Config);
}

void ReconstructionController::Describe(engine::Fields<ReconstructionController>& f) {
    f.Add("_playerController", &ReconstructionController::_playerController)
        .Add("_cameraRayCast", &ReconstructionController::_cameraRayCast)
        .Add("_transparentMaterial", &ReconstructionController::_transparentMaterial)
        .Add("_semiTransparentMaterial", &ReconstructionController::_semiTransparentMaterial)
        .Add("_window", &ReconstructionController::_window);
}

// Names every major slot that stands empty in one message, such as "Missing: Seat, Wheel". Minor
// slots and slots that are gone don't count, so a car without major slots passes. Without a window
// the answer is the same, just with no text.
bool ReconstructionController::CanInjectDriverReconstructionChecker::Check() {
    std::string missing;
    for (const auto& s : CavityForDetails) {
        const CavityForDetail* slot = s.Get();
        if (!slot || !slot->Major() || slot->Element()) continue;
        missing += (missing.empty() ? "" : ", ") + slot->Name();
    }
    if (missing.empty()) return true;
    if (CarReconstructionView* view = Window.Get()) view->ShowText("Missing: " + missing, MessageSeconds, Red);
    return false;
}

CarReconstructionView* ReconstructionController::View() const { return _window.Get(); }

SeparateDetail* ReconstructionController::DetailInHand() const { return _detailInHand.Get(); }

void ReconstructionController::OnStart() {
    Vexmor::LevelController::OnStart();
    _audioController =
        engine::Ref<Vexmor::AudioController>(Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld()));
    StartRoutine(StartUp());
}

void ReconstructionController::OnOnDestroy() {
    Vexmor::LevelController::OnOnDestroy();
    // Cars() hands out its own list, so UnsubscribeCar can erase entries during the loop. The
    // clear below drops the entries whose car is already gone, which Cars() leaves out.
    for (LevelItemReconstructionCar* car : Cars()) UnsubscribeCar(car);
    _cavityForDetails.clear();
}

// The steps depend on their order: the hand first, then the flag that lets cars register, then the
// cars, and last the loops that work on them.
engine::Routine ReconstructionController::StartUp() {
    while (!_playerController) co_await engine::WaitFrame();
    FPC::ItemManager* hand = nullptr;
    // Finding the hand is not enough: the loops and the Attach action read the carried object
    // through TransferringInventoryItem, so the wait goes on until that exists too.
    while (!(hand = HandOf(GetWorld(), _playerController.Get())) || !hand->TransferringInventoryItem)
        co_await engine::WaitFrame();
    _itemManager = engine::Ref<FPC::ItemManager>(hand);
    hand->OnItemSelected.Add(*this, &ReconstructionController::OnItemSelected);
    // The event tells only of later choices, so the item already in hand is passed in once by
    // hand.
    OnItemSelected(hand->CurrentLevelItem());
    // Set before the queue is worked off, or SubscribeCar would put each car straight back into
    // it.
    _init = true;
    std::vector<engine::Ref<LevelItemReconstructionCar>> waiting;
    // Swapping empties the member first, so the loop walks a list of its own that no call to
    // SubscribeCar or UnsubscribeCar can change.
    waiting.swap(_carsWaitList);
    for (const auto& car : waiting)
        if (car) SubscribeCar(car.Get());
    if (CarReconstructionView* view = _window.Get()) {
        view->OnActionButtonClicked.Add(*this, &ReconstructionController::ActionClicked);
        view->OnExtractImplementButtonClicked.Add(*this, &ReconstructionController::ExtractImplementClicked);
    }
    for (LevelItemReconstructionCar* car : Cars())
        if (auto* checker = dynamic_cast<CanInjectDriverReconstructionChecker*>(car->InjectDriverChecker.get()))
            checker->Window = _window;
    // A null car passes DriverLeft's guard, so the same code that handles an exit starts the
    // highlight loop and switches the slot colliders on.
    DriverLeft(nullptr);
    StartRoutine(ActionLoop());
}

// Builds a new list of the cars still alive, so callers may add or remove entries while they walk
// it.
std::vector<LevelItemReconstructionCar*> ReconstructionController::Cars() const {
    std::vector<LevelItemReconstructionCar*> cars;
    for (const CarEntry& e : _cavityForDetails)
        if (LevelItemReconstructionCar* car = e.car.Get()) cars.push_back(car);
    return cars;
}

// Null means that the car is not registered, while an empty list means a registered car without
// slots; Refit waits on that difference. The pointer leads into the controller's own list, so
// don't keep it once a car is registered or removed.
const std::vector<engine::Ref<CavityForDetail>>* ReconstructionController::CavitiesOf(
    const LevelItemReconstructionCar* car) const {
    for (const CarEntry& e : _cavityForDetails)
        if (car && e.car.Get() == car) return &e.slots;
    return nullptr;
}

// Null when there is no render system or the path is empty, so callers have to pass on a null
// material.
std::shared_ptr<engine::Material> ReconstructionController::MaterialAt(const std::string& path) const {
    auto* render = GetWorld().GetSystem<engine::RenderSystem>();
    return render && !path.empty() ? render->Content(GetWorld()).SharedMaterial(path) : nullptr;
}

// A car that is registered or queued already is left alone, so a second call changes nothing.
// Before StartUp has set _init the car is only queued, and nothing on it is touched until StartUp
// calls this again.
void ReconstructionController::SubscribeCar(LevelItemReconstructionCar* car) {
    if (!car || CavitiesOf(car)) return;
    if (!_init) {
        for (const auto& w : _carsWaitList)
            if (w.Get() == car) return;
        _carsWaitList.emplace_back(*car);
        return;
    }
    CarEntry entry;
    entry.car = engine::Ref<LevelItemReconstructionCar>(car);
    std::vector<CavityForDetail*> slots;
    // Also the slots of a model switched off out of view.
    car->GetObject().GetComponentsInChildren(slots, true);
    for (CavityForDetail* slot : slots) entry.slots.emplace_back(*slot);
    const auto transparent = MaterialAt(_transparentMaterial);
    const auto semi = MaterialAt(_semiTransparentMaterial);
    for (CavityForDetail* slot : slots) slot->Init(this, car, transparent, semi);
    if (auto* physics = car->GetComponent<Dravik::PlayerCarController>()) physics->QuickStop = true;
    auto checker = std::make_shared<CanInjectDriverReconstructionChecker>();
    // Taken before the entry is moved into the list below; after the move its slots would be gone.
    checker->CavityForDetails = entry.slots;
    checker->Window = _window;
    car->InjectDriverChecker = checker;
    // The callbacks hold a ref instead of the bare pointer, so a call that comes after the car is
    // destroyed finds null and does nothing.
    engine::Ref<LevelItemReconstructionCar> ref(*car);
    entry.satHandler = car->OnDriverSat.AddCallback(*this, [this, ref] {
        if (LevelItemReconstructionCar* c = ref.Get()) DriverSat(c);
    });
    entry.leftHandler = car->OnDriverLeft.AddCallback(*this, [this, ref] {
        if (LevelItemReconstructionCar* c = ref.Get()) DriverLeft(c);
    });
    // Hooked up after Init, so a change raised during Init would not reach OnElementChanged.
    for (CavityForDetail* slot : slots) slot->OnElementChanged.Add(*this, &ReconstructionController::OnElementChanged);
    _cavityForDetails.push_back(std::move(entry));
    // Comes last because listeners such as FindSeat ask CavitiesOf for this car, which finds it
    // only once the entry is in the list.
    OnCarSubscribed.Invoke(car);
}

// Undoes SubscribeCar and also covers a car that is still queued or not known at all, for which
// the loop finds nothing.
void ReconstructionController::UnsubscribeCar(LevelItemReconstructionCar* car) {
    if (!car) return;
    for (size_t i = 0; i < _cavityForDetails.size(); ++i) {
        CarEntry& e = _cavityForDetails[i];
        if (e.car.Get() != car) continue;
        // The handler ids live in the entry, so the callbacks have to come off before it is
        // erased.
        car->OnDriverSat.RemoveCallback(e.satHandler);
        car->OnDriverLeft.RemoveCallback(e.leftHandler);
        for (const auto& s : e.slots)
            if (CavityForDetail* slot = s.Get())
                slot->OnElementChanged.Remove(*this, &ReconstructionController::OnElementChanged);
        // From here on e no longer names this entry and the indexes have shifted, hence the break
        // right after. One pass is enough, as SubscribeCar admits a car only once.
        _cavityForDetails.erase(_cavityForDetails.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    // Also clears out queued cars that were destroyed while waiting.
    std::erase_if(_carsWaitList, [car](const auto& w) { return !w || w.Get() == car; });
    if (_playerCar.Get() == car) _playerCar = {};
}

// Misses are cached as well, as an empty path, so an id without a preview is looked up and logged
// just once. Callers have to take the empty path as "no preview".
std::string ReconstructionController::LoadDetailVariantPrefabById(const std::string& detailId) {
    for (const auto& [id, path] : _detailVariantPrefabCached)
        if (id == detailId) return path;
    std::string path = DetailVariantsFolder + VariantAssetName(detailId);
    if (!GetWorld().Resources().Exists(path)) {
        engine::Log::Warning("no preview of the car part '{}' at {}", detailId, path);
        path.clear();
    }
    _detailVariantPrefabCached.emplace_back(detailId, path);
    return path;
}

// A null car means all cars, here and in the two highlight methods below.
void ReconstructionController::HideAllHighlight(LevelItemReconstructionCar* car) {
    for (const CarEntry& e : _cavityForDetails) {
        if (car && e.car.Get() != car) continue;
        for (const auto& s : e.slots)
            if (CavityForDetail* slot = s.Get()) slot->HideAllHighlight();
    }
}

// Lights only slots of the carried part's type: an empty one turns green and gets the part's id, a
// filled one turns white. With a wheel in hand and three of four wheels fitted, three slots turn
// white and one green.
void ReconstructionController::HighlightAvailableCavities(LevelItemReconstructionCar* car, DetailType type,
                                                          const std::string& detailId) {
    for (const CarEntry& e : _cavityForDetails) {
        if (car && e.car.Get() != car) continue;
        for (const auto& s : e.slots) {
            CavityForDetail* slot = s.Get();
            if (!slot || slot->Type() != type) continue;
            if (slot->Element())
                slot->ShowWhiteHighlight();
            else
                slot->ShowGreenHighlight(detailId);
        }
    }
}

// Green marks the slot that the button would act on, as chosen by ActionPass; the other filled
// slots are white. Empty slots are left as they are, since there is nothing to take off.
void ReconstructionController::HighlightFilledCavities(LevelItemReconstructionCar* car) {
    for (const CarEntry& e : _cavityForDetails) {
        if (car && e.car.Get() != car) continue;
        for (const auto& s : e.slots) {
            CavityForDetail* slot = s.Get();
            if (!slot || !slot->Element()) continue;
            if (slot == _currentCavity.Get())
                slot->ShowGreenHighlight({});
            else
                slot->ShowWhiteHighlight();
        }
    }
}

// Asks the hand directly instead of reading _hasReconstructionTool, which
// SetActiveReconstructionTool can set without any change of item. A tool counts if it is the
// hand's own or is of the tool class.
bool ReconstructionController::HandHoldsTool() const {
    const FPC::ItemManager* hand = _itemManager.Get();
    LevelItemEquip* item = hand ? hand->CurrentLevelItem() : nullptr;
    return item && (item == hand->ReconstructionTool() || dynamic_cast<LevelItemReconstructionTool*>(item));
}

// Both the tool flag and the carried part are set anew from the item, so null, or an item that is
// neither, clears both.
void ReconstructionController::OnItemSelected(LevelItemEquip* item) {
    const FPC::ItemManager* hand = _itemManager.Get();
    const bool tool =
        item && ((hand && item == hand->ReconstructionTool()) || dynamic_cast<LevelItemReconstructionTool*>(item));
    auto* part = dynamic_cast<SeparateDetail*>(item);
    _hasReconstructionTool = tool;
    // The old highlights go first, or slots lit for the previous item would stay lit beside those
    // of the new one.
    HideAllHighlight(nullptr);
    // Any other item forgets the carried part too: it sits in its slot, and offering it would fit it twice.
    _detailInHand = engine::Ref<SeparateDetail>(part);
    if (part) HighlightAvailableCavities(nullptr, part->Type(), part->ID());
}

// Acts when an engine goes in; taking it out returns early and leaves the last tuning in place.
// The first config with the engine's id decides, and the search ends there even if its record
// can't be loaded.
void ReconstructionController::OnElementChanged(LevelItemReconstructionCar* car, CavityForDetail* slot) {
    if (!car || !slot || slot->Type() != DetailType::Engine || !slot->Element()) return;
    const std::string& id = slot->Element()->ID();
    for (const DetailConfig& entry : car->DetailConfigs) {
        if (entry.DetailID != id) continue;
        if (auto config = GetWorld().Resources().LoadRecord<CarConfig>(entry.Config))
            if (CarConfigInjector* injector = car->ConfigInjector()) injector->Inject(*config);
        return;
    }
}

// Either sign is enough: the car names the player as its driver, or the level's active driving
// input holds this very car.
bool ReconstructionController::PlayerEntered(LevelItemReconstructionCar& car) const {
    if (car.DriverIsPlayer()) return true;
    Vexmor::LevelMaster* master = Master();
    auto* driving = master ? master->GetController<LevelInputCarController>() : nullptr;
    return driving && driving->IsActivate && driving->Car() == &car;
}

void ReconstructionController::DriverSat(LevelItemReconstructionCar* car) {
    // Only the player's entry: an AI driver taking its seat must leave the player's tool alone.
    if (!car || !PlayerEntered(*car)) return;
    _playerCar = engine::Ref<LevelItemReconstructionCar>(car);
    // Stopped before the highlights go out, because the loop would light them again on its next
    // frame if the tool is in hand.
    StopRoutine(_carDetectionCoroutine);
    // Goes through the slots of every car, not only the one entered.
    for (const CarEntry& e : _cavityForDetails)
        for (const auto& s : e.slots)
            if (CavityForDetail* slot = s.Get()) {
                slot->HideAllHighlight();
                slot->SetActiveCollider(false);
            }
    _playerInCar = true;
    // ActionPass returns early from now on and won't hide the buttons itself, so it is done here.
    if (CarReconstructionView* view = _window.Get()) {
        view->SetShowActionButton(false);
        view->SetShowExtractImplementButton(false, ActionType::None);
    }
}

// A real car counts only if it is the one the player sat in, so an AI driver getting out changes
// nothing. Null skips that test and is how StartUp begins.
void ReconstructionController::DriverLeft(LevelItemReconstructionCar* car) {
    if (car && (!_playerInCar || car != _playerCar.Get())) return;
    _playerCar = {};
    // Stops the old loop first, so that a second call can't leave two of them running.
    StopRoutine(_carDetectionCoroutine);
    _carDetectionCoroutine = StartRoutine(CarDetection());
    StartRoutine(EnableCollidersNextFrame());
    _playerInCar = false;
}

// Turns the colliders of every car's slots back on a frame after the exit, undoing what DriverSat
// did.
engine::Routine ReconstructionController::EnableCollidersNextFrame() {
    co_await engine::WaitFrame();
    for (const CarEntry& e : _cavityForDetails)
        for (const auto& s : e.slots)
            if (CavityForDetail* slot = s.Get()) slot->SetActiveCollider(true);
}

engine::Routine ReconstructionController::CarDetection() {
    for (;;) {
        for (LevelItemReconstructionCar* car : Cars()) {
            // No distance is measured: one registered car that still exists is enough.
            _carNear = true;
            const FPC::ItemManager* hand = _itemManager.Get();
            const FPC::TransferringObjects* carry = hand ? hand->TransferringInventoryItem.Get() : nullptr;
            // With the tool, the filled slots are lit anew each frame, so green follows the aim.
            // With neither tool nor part the car goes dark. While something is carried nothing is
            // touched, which keeps the highlights that OnItemSelected set.
            if (_hasReconstructionTool)
                HighlightFilledCavities(car);
            else if (!carry || !carry->Object())
                HideAllHighlight(car);
        }
        co_await engine::WaitFrame();
    }
}

engine::Routine ReconstructionController::ActionLoop() {
    for (;;) {
        ActionPass();
        co_await engine::WaitFrame();
    }
}

// Works out the offer anew each frame, so an action lasts only as long as the aim. Carrying a part
// offers Attach or Throw; empty hands offer Take; the tool offers Detach.
void ReconstructionController::ActionPass() {
    if (_playerInCar) return;
    CarReconstructionView* view = _window.Get();
    const FPC::CameraRayCast* ray = _cameraRayCast.Get();
    // The last slot the ray loops stopped at or passed, fitting or not; it decides on the
    // inventory button at the end.
    CavityForDetail* lastSlot = nullptr;
    if (ray) {
        // A ray switched off with first-person play aims at nothing.
        static const std::vector<engine::RaycastHit> none;
        const std::vector<engine::RaycastHit>& hits = ray->IsActiveAndEnabled() ? ray->Hits : none;
        if (_carNear) {
            _detailAction = {};
            bool offered = false;
            // Ends at the first hit that has both an action and a filled slot. A hit without an
            // action resets _detailAction to null, so a button from an earlier hit does not
            // linger.
            for (const engine::RaycastHit& hit : hits) {
                auto* action = On<DetailAction>(hit);
                _detailAction = engine::Ref<DetailAction>(action);
                auto* slot = On<CavityForDetail>(hit);
                if (action && slot) lastSlot = slot;
                if (action && slot && slot->Element()) {
                    offered = true;
                    break;
                }
            }
            if (offered && view) view->SetShowActionButton(true);
            if (!_detailAction && view) view->SetShowActionButton(false);
        }
        SeparateDetail* carried = _detailInHand.Get();
        // Resets the ghost of last frame's slot while _currentCavity still names it. After the
        // reset below the slot would be lost, and its ghost would keep the changed look once the
        // aim moves away. If the aim stays, the loop sets it again.
        if (carried)
            if (CavityForDetail* slot = _currentCavity.Get()) slot->EnableSemiTransparent(carried->ID(), false);
        _actionType = ActionType::None;
        _currentCavity = {};
        if (carried) {
            if (_carNear)
                for (const engine::RaycastHit& hit : hits) {
                    auto* slot = On<CavityForDetail>(hit);
                    if (!slot) continue;
                    lastSlot = slot;
                    // A slot that has no place for this id doesn't block the ray: the search goes
                    // on to the slots behind it.
                    if (!slot->HasDetailByID(carried->ID())) continue;
                    _currentCavity = engine::Ref<CavityForDetail>(*slot);
                    slot->EnableSemiTransparent(carried->ID(), true);
                    _actionType = ActionType::Attach;
                    break;
                }
            // A carried part thus has an action at all times: whatever can't be attached can be
            // thrown.
            if (_actionType == ActionType::None) _actionType = ActionType::Throw;
            if (view) view->SetShowExtractImplementButton(true, _actionType);
        } else {
            SeparateDetail* offered = nullptr;
            // Ground parts are offered only without the tool and Detach only with it, so the two
            // never compete for _actionType.
            if (!_hasReconstructionTool)
                for (const engine::RaycastHit& hit : hits)
                    if ((offered = On<SeparateDetail>(hit))) break;
            // Only a part that is no longer aimed at loses its outline here; the same part stays
            // lit without a flicker.
            if (SeparateDetail* old = _detailOnGround.Get(); old && old != offered) old->EnableOutline(false);
            if (offered) {
                _detailOnGround = engine::Ref<SeparateDetail>(*offered);
                offered->EnableOutline(true);
                _actionType = ActionType::Take;
                if (view) view->SetShowExtractImplementButton(true, _actionType);
            } else if (SeparateDetail* old = _detailOnGround.Get()) {
                old->EnableOutline(false);
            }
            if (_hasReconstructionTool)
                for (const engine::RaycastHit& hit : hits) {
                    auto* slot = On<CavityForDetail>(hit);
                    if (!slot) continue;
                    lastSlot = slot;
                    // Empty slots are passed over, so a filled slot further along the ray can
                    // still be taken apart.
                    if (!slot->Element()) continue;
                    _currentCavity = engine::Ref<CavityForDetail>(*slot);
                    _actionType = ActionType::Detach;
                    if (view) view->SetShowExtractImplementButton(true, _actionType);
                    break;
                }
        }
    }
    if (view) {
        // The inventory button belongs to a slot of type Bahazh and opens for that slot's car; any
        // other slot, or none, hides it.
        const bool boot = lastSlot && lastSlot->Type() == DetailType::Bahazh;
        view->SetShowInventoryButton(boot, boot ? lastSlot->Car() : nullptr);
        if (_actionType == ActionType::None) view->SetShowExtractImplementButton(false, ActionType::None);
    }
}

void ReconstructionController::PlaySound(const char* id) {
    if (Vexmor::AudioController* audio = _audioController.Get()) audio->PlayOneShot(id, 1);
}

void ReconstructionController::ExtractImplementClicked() {
    LevelItemPlayer* player = _playerController.Get();
    FPC::ItemManager* hand = _itemManager.Get();
    // Copied first, so the event at the end reports the action that was chosen even if a call
    // below changes _actionType.
    const ActionType done = _actionType;
    switch (done) {
        case ActionType::Take:
            if (SeparateDetail* part = _detailOnGround.Get()) {
                // A part from the ground was taken without the tool, so nothing has to be switched
                // back after it is fitted or thrown.
                _needSwitchToReconstructionTool = false;
                part->TakeDetail(player);
                part->EnableOutline(false);
                _detailInHand = engine::Ref<SeparateDetail>(*part);
                PlaySound(TakeSound);
            }
            break;
        case ActionType::Detach:
            if (CavityForDetail* slot = _currentCavity.Get()) {
                // Asked before the part comes into the hand, so that the later Attach or Throw
                // knows whether to bring the tool back.
                _needSwitchToReconstructionTool = HandHoldsTool();
                // Read while the slot still holds the part; ExtractDetail takes it out.
                _detailInHand = engine::Ref<SeparateDetail>(slot->Element());
                slot->ExtractDetail(player);
                PlaySound(DetachSound);
            }
            break;
        case ActionType::Attach:
            if (CavityForDetail* slot = _currentCavity.Get()) {
                // A filled slot is refused and the part stays in hand. The break leaves only the
                // switch, so OnActionDone still reports Attach.
                if (slot->Element()) {
                    if (CarReconstructionView* view = _window.Get())
                        view->ShowText("First, disassemble the part with a key", MessageSeconds, Red);
                    break;
                }
                const FPC::TransferringObjects* carry = hand ? hand->TransferringInventoryItem.Get() : nullptr;
                auto* part = carry ? dynamic_cast<SeparateDetail*>(carry->Object()) : nullptr;
                // Done here because _detailInHand is cleared below, and ActionPass resets a ghost
                // only while a part is carried.
                if (part) slot->EnableSemiTransparent(part->ID(), false);
                slot->ImplementDetail(part);
                _detailInHand = {};
                PlaySound(AttachSound);
                // True only when the part came off a car with the tool in hand. Cleared after use,
                // so the tool is brought back once per detached part.
                if (_needSwitchToReconstructionTool && hand) {
                    hand->SwitchToReconstructionTool();
                    _needSwitchToReconstructionTool = false;
                }
            }
            break;
        case ActionType::Throw:
            if (SeparateDetail* part = _detailInHand.Get()) part->ThrowDetail(player);
            _detailInHand = {};
            if (_needSwitchToReconstructionTool && hand) {
                hand->SwitchToReconstructionTool();
                _needSwitchToReconstructionTool = false;
            }
            PlaySound(ThrowSound);
            break;
        case ActionType::None:
            break;
    }
    // Raised for every click, also when the action was None or its slot or part was gone.
    OnActionDone.Invoke(done);
}

void ReconstructionController::ActionClicked() {
    if (DetailAction* action = _detailAction.Get()) action->Activate();
}

// Switching on only sets the flag, and the highlight loop lights the slots on its next frame.
// Switching off also drops the carried part and clears outline and highlights. A call that changes
// nothing returns at once, so it can't make the player drop a part.
void ReconstructionController::SetActiveReconstructionTool(bool active) {
    if (active == _hasReconstructionTool) return;
    _hasReconstructionTool = active;
    if (active) return;
    if (SeparateDetail* offered = _detailOnGround.Get()) offered->EnableOutline(false);
    if (SeparateDetail* part = _detailInHand.Get()) part->ThrowDetail(_playerController.Get());
    _detailInHand = {};
    HideAllHighlight(nullptr);
}

}  // namespace Reconstruction
