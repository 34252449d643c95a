/*
 * Ties one car to the level's reconstruction: it registers on start, finds its driver's seat once
 * registered, and turns the player away while no seat is fitted. Saving writes one entry per
 * filled slot, with the part's name, its unique id and the name of the slot's object. Loading runs
 * the other way in a routine that waits for the registration, pairs each entry with a slot and a
 * part, and fits the pairs a frame later. The slot lists belong to the controller, so seat search,
 * save and load all ask it for them and give up or wait when it has none.
 */
#include "game/vehicles/parts/LevelItemReconstructionCar.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/saving/UniqueID.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/parts/CarConfig.h"
#include "game/vehicles/parts/CarReconstructionView.h"
#include "game/vehicles/parts/CavityForDetail.h"
#include "game/vehicles/parts/SeparateDetail.h"

using Reconstruction::CavityForDetail;
using Reconstruction::DetailType;
using Reconstruction::SeparateDetail;

namespace {
constexpr float MaxEnterSpeedKmh = 10;
constexpr float SeatMessageSeconds = 0.5f;
constexpr engine::Color Red{1, 0, 0, 1};

// Adds the id component when the object has none and generates an id when it is empty, so a part
// gets its id the first time it is saved.
UniqueID& IdOf(engine::Object& o) {
    auto* unique = o.GetComponent<UniqueID>();
    if (!unique) {
        unique = &o.AddComponent<UniqueID>();
        unique->GenerateID();
    } else if (unique->ID().empty()) {
        unique->GenerateID();
    }
    return *unique;
}

// Refit joins the saved name to the parts' folder to find the template, so the mark of a spawned
// copy has to go. Each erase is followed by a new search: "Door(Clone)(Clone)" ends as "Door".
std::string WithoutClone(std::string name) {
    static const std::string clone = "(Clone)";
    for (size_t at; (at = name.find(clone)) != std::string::npos;) name.erase(at, clone.size());
    return name;
}

// A save names a part's template by its plain name: nothing that could lead out of the parts' folder.
bool IsPlainName(const std::string& name) {
    // An empty name fails as well, since the path would then be the bare folder. "Door_1" passes;
    // "a/Door" and "..Door" do not.
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}
}  // namespace

void LevelItemReconstructionCar::Describe(engine::Fields<LevelItemReconstructionCar>& f) {
    f.Add("DetailConfigs", &LevelItemReconstructionCar::DetailConfigs);
}

CavityForDetail* LevelItemReconstructionCar::DriverSeat() const { return _driverSeat.Get(); }

void LevelItemReconstructionCar::SetDriverSeat(CavityForDetail* seat) { _driverSeat = engine::Ref(seat); }

Reconstruction::CarConfigInjector* LevelItemReconstructionCar::ConfigInjector() const { return _configInjector.Get(); }

void LevelItemReconstructionCar::OnStart() {
    LevelItemCar::OnStart();
    // In place before the car registers, because the controller's OnElementChanged asks for it and
    // skips the tuning when it is null.
    _configInjector = engine::Ref(&GetObject().AddComponent<Reconstruction::CarConfigInjector>());
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    _reconstructionController =
        engine::Ref(master ? master->GetController<Reconstruction::ReconstructionController>() : nullptr);
    if (auto* controller = Controller()) {
        // Listening comes before registering: a controller that is ready raises the event inside
        // SubscribeCar, and FindSeat would miss it the other way round.
        controller->OnCarSubscribed.Add(*this, &LevelItemReconstructionCar::FindSeat);
        controller->SubscribeCar(this);
    }
}

void LevelItemReconstructionCar::OnOnDestroy() {
    LevelItemCar::OnOnDestroy();
    if (auto* controller = Controller()) {
        controller->OnCarSubscribed.Remove(*this, &LevelItemReconstructionCar::FindSeat);
        controller->UnsubscribeCar(this);
    }
}

// The event reports each registered car, so calls about another car return early. The first major
// front seat slot wins; without one the old seat stays.
void LevelItemReconstructionCar::FindSeat(LevelItemReconstructionCar* car) {
    const auto* controller = Controller();
    const auto* slots = controller && car == this ? controller->CavitiesOf(this) : nullptr;
    if (!slots) return;
    for (const auto& s : *slots)
        if (CavityForDetail* slot = s.Get(); slot && slot->Major() && slot->Type() == DetailType::SeatFront) {
            _driverSeat = engine::Ref(slot);
            return;
        }
}

bool LevelItemReconstructionCar::IsCanInteract() {
    const CavityForDetail* seat = _driverSeat.Get();
    if (!seat || !seat->Element()) {
        if (auto* controller = Controller())
            if (auto* view = controller->View()) view->ShowText("Missing: Seat", SeatMessageSeconds, Red);
        return false;
    }
    const CarExternalControl* control = ExternalControl();
    return GetOwner() != nullptr || !control || control->Speed() < MaxEnterSpeedKmh;
}

std::shared_ptr<SavedData> LevelItemReconstructionCar::OnSave() {
    if (!CanRestore()) return nullptr;
    const std::string carId = IdOf(GetObject()).ID();
    auto base = std::dynamic_pointer_cast<SavedObjectData>(LevelItemCar::OnSave());
    if (!base) return nullptr;
    auto record = std::make_shared<SavedReconstructionCarData>();
    // Copies just the base part of the record. The id is set afterwards, or this copy would
    // overwrite it.
    static_cast<SavedObjectData&>(*record) = *base;
    record->UniqueId = carId;
    const auto* controller = Controller();
    if (const auto* slots = controller ? controller->CavitiesOf(this) : nullptr)
        for (const auto& s : *slots) {
            const CavityForDetail* slot = s.Get();
            SeparateDetail* part = slot ? slot->Element() : nullptr;
            if (!part) continue;
            // Refit finds the slot again by its object's name and takes the first match, so slot
            // names have to differ within a car.
            record->FilledCavities.emplace_back(WithoutClone(part->GetObject().Name()), IdOf(part->GetObject()).ID(),
                                                slot->GetObject().Name());
        }
    return record;
}

void LevelItemReconstructionCar::OnLoad(const std::shared_ptr<SavedData>& record) {
    auto data = std::dynamic_pointer_cast<SavedReconstructionCarData>(record);
    if (!data) return;
    LevelItemCar::OnLoad(record);
    StartRoutine(Refit(std::move(data)));
}

// Works in two passes: the loop pairs slots with parts and empties the slots, then the parts go in
// after a frame. A bad entry is logged and skipped, and the rest of the car is still rebuilt.
engine::Routine LevelItemReconstructionCar::Refit(std::shared_ptr<SavedReconstructionCarData> record) {
    // A car still waiting for the controller refits once it is registered, rather than losing its assembly.
    while (Controller() && !Controller()->CavitiesOf(this)) co_await engine::WaitFrame();
    if (!Controller()) co_return;
    std::vector<UniqueID*> ids;
    GetWorld().FindAll(ids, true);
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    std::vector<std::pair<engine::Ref<CavityForDetail>, engine::Ref<SeparateDetail>>> fits;
    std::vector<std::string> named;
    const std::string& car = GetObject().Name();
    for (const SavedReconstructionCarData::FilledCavity& filled : record->FilledCavities) {
        const auto* slots = Controller()->CavitiesOf(this);
        if (!slots) co_return;
        CavityForDetail* slot = nullptr;
        for (const auto& s : *slots)
            if (s && s->GetObject().Name() == filled.CavityForDetailName) {
                slot = s.Get();
                break;
            }
        if (!slot) {
            engine::Log::Warning("{}: the save names the unknown slot '{}'", car, filled.CavityForDetailName);
            continue;
        }
        // The first entry for a slot wins. Checking before the part is looked up means that a
        // second entry spawns nothing.
        if (std::any_of(fits.begin(), fits.end(), [slot](const auto& fit) { return fit.first.Get() == slot; })) {
            engine::Log::Warning("{}: the save fills the slot '{}' twice", car, filled.CavityForDetailName);
            continue;
        }
        if (std::find(named.begin(), named.end(), filled.SeparateDetailUniqueID) != named.end()) {
            engine::Log::Warning("{}: the save fits the part '{}' twice", car, filled.SeparateDetailUniqueID);
            continue;
        }
        SeparateDetail* part = nullptr;
        // The ids were gathered once before the loop, so each is checked through its handle before
        // it is read; an object destroyed since is passed over.
        for (UniqueID* id : ids)
            if (engine::Tracked::Resolve(id->GetHandle()) && id->ID() == filled.SeparateDetailUniqueID) {
                part = id->GetComponent<SeparateDetail>();
                break;
            }
        if (!part) {
            if (!IsPlainName(filled.SeparateDetailName)) {
                engine::Log::Warning("{}: the save names the part '{}', which is no plain template name", car,
                                     filled.SeparateDetailName);
                continue;
            }
            const std::string path =
                Reconstruction::ReconstructionController::CarPartsFolder + filled.SeparateDetailName;
            if (!GetWorld().Resources().Exists(path)) {
                engine::Log::Warning("{}: the save names the unknown part '{}'", car, filled.SeparateDetailName);
                continue;
            }
            engine::Object* made = GetWorld().Instantiate(path, master ? master->LevelField() : nullptr);
            part = made ? made->GetComponent<SeparateDetail>() : nullptr;
            if (!part) {
                // The wrong object is already in the level by now, so it is removed again.
                if (made) GetWorld().Destroy(*made);
                engine::Log::Warning("{}: the template '{}' is no car part", car, filled.SeparateDetailName);
                continue;
            }
        }
        if (std::any_of(fits.begin(), fits.end(), [part](const auto& fit) { return fit.second.Get() == part; })) {
            engine::Log::Warning("{}: the save fits the part '{}' twice", car, filled.SeparateDetailUniqueID);
            continue;
        }
        slot->DeleteDetail();
        fits.emplace_back(engine::Ref(slot), engine::Ref(part));
        named.push_back(filled.SeparateDetailUniqueID);
    }
    co_await engine::WaitFrame();
    // The pairs hold refs, so a slot or part that went away during the wait is skipped.
    for (const auto& [slot, part] : fits)
        if (slot && part) slot->ImplementDetail(part.Get());
}
