/*
 * Manages one slot's fitted part and the preview objects that draw it. Fitting or taking out a
 * part changes the element, switches the matching preview's model on or off, and then notifies
 * listeners. Previews are instantiated on demand by id and live only while they show a model, an
 * outline or the semi-transparent look; the operations that touch them end with a sweep that
 * destroys the idle ones. Init has to come before previews are needed, since it supplies the
 * controller that finds their templates and the materials they use.
 */
#include "game/vehicles/parts/CavityForDetail.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/managers/GameManager.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/saving/MapObjectsSaver.h"
#include "game/level/saving/UniqueID.h"
#include "game/vehicles/parts/DetailAction.h"
#include "game/vehicles/parts/DetailVariant.h"
#include "game/vehicles/parts/LevelItemReconstructionCar.h"
#include "game/vehicles/parts/ReconstructionController.h"
#include "game/vehicles/parts/SeparateDetail.h"

namespace Reconstruction {

void CavityForDetail::Describe(engine::Fields<CavityForDetail>& f) {
    f.Add("_name", &CavityForDetail::_name)
        .Add("_type", &CavityForDetail::_type)
        .Add("_major", &CavityForDetail::_major)
        .Add("_detailVariantIDs", &CavityForDetail::_detailVariantIDs)
        .Add("_objectIfCavityEmpty", &CavityForDetail::_objectIfCavityEmpty);
}

LevelItemReconstructionCar* CavityForDetail::Car() const { return _car.Get(); }
DetailVariant* CavityForDetail::CurrentVariant() const { return _detailVariant.Get(); }
SeparateDetail* CavityForDetail::Element() const { return _element.Get(); }
DetailAction* CavityForDetail::Action() const { return _detailAction.Get(); }

void CavityForDetail::Awake() {
    _meshCollider = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
    _detailAction = engine::Ref<DetailAction>(GetComponent<DetailAction>());
}

void CavityForDetail::Start() {
    HideAllHighlight();
    TryClearDetailVariants();
}

void CavityForDetail::Init(ReconstructionController* controller, LevelItemReconstructionCar* car,
                           std::shared_ptr<engine::Material> transparent,
                           std::shared_ptr<engine::Material> semiTransparent) {
    _reconstructionController = engine::Ref<ReconstructionController>(controller);
    _car = engine::Ref<LevelItemReconstructionCar>(car);
    _transparentMaterial = std::move(transparent);
    _semiTransparentMaterial = std::move(semiTransparent);
    // Without a controller the scene's part is not fitted, and TryLoadDetailVariant cannot make
    // new previews either.
    if (controller) controller->StartRoutine(StartUp(engine::Ref<CavityForDetail>(this)));
}

// Static and holding a Ref of its own, because the slot may be destroyed during the frame it
// waits; the Ref is checked afterwards and nothing is fitted if the slot is gone.
engine::Routine CavityForDetail::StartUp(engine::Ref<CavityForDetail> self) {
    co_await engine::WaitFrame();
    if (CavityForDetail* slot = self.Get()) slot->FitScenePart();
}

void CavityForDetail::FitScenePart() {
    auto* part = GetObject().GetComponentInChildren<SeparateDetail>(true);
    if (!part) return;
    // Only a car that the save holds a record of gets its parts back from it; any other keeps its scene parts.
    auto* saver = Vexmor::GameManager::FindController<MapObjectsSaver>(GetWorld());
    auto* unique = _car ? _car->GetComponent<UniqueID>() : nullptr;
    // The part moves from under the slot to the level's field and is not fitted, so the slot is
    // still empty after this step. With no master or no field it keeps its parent.
    if (saver && unique && saver->HasRecordOf(unique->ID())) {
        auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
        if (engine::Object* field = master ? master->Field() : nullptr) part->GetObject().SetParent(field);
        return;
    }
    ImplementDetail(part);
}

void CavityForDetail::ShowEmptyObject() {
    if (engine::Object* empty = _objectIfCavityEmpty.Get()) empty->SetActive(!_element);
}

// Records the part first, so listeners and ShowEmptyObject already see a filled slot. The closing
// sweep spares the part's own preview because its model is on.
void CavityForDetail::ImplementDetail(SeparateDetail* element) {
    if (!element) return;
    _element = engine::Ref<SeparateDetail>(element);
    element->ImplementDetail();
    SetShowModel(element->ID(), true);
    OnElementChanged.Invoke(_car.Get(), this);
    ShowEmptyObject();
    HideAllHighlight();
    TryClearDetailVariants();
}

// Clears _element before anything else, so TakeDetail and the listeners of OnElementChanged find
// the slot empty; the local pointer still serves for the part's id. A hinged piece snaps back to
// its starting rotation.
void CavityForDetail::ExtractDetail(LevelItemPlayer* player) {
    SeparateDetail* part = _element.Get();
    if (!part) return;
    _element = {};
    part->TakeDetail(player);
    SetShowModel(part->ID(), false);
    if (DetailAction* action = _detailAction.Get()) action->ResetRotationToStart();
    OnElementChanged.Invoke(_car.Get(), this);
    ShowEmptyObject();
    TryClearDetailVariants();
}

void CavityForDetail::DeleteDetail() {
    SeparateDetail* part = _element.Get();
    if (!part) return;
    _element = {};
    SetShowModel(part->ID(), false);
    if (DetailAction* action = _detailAction.Get()) action->ResetRotationToStart();
    ShowEmptyObject();
    TryClearDetailVariants();
}

// Reuses a live preview with this id, otherwise instantiates its template under the slot. A new
// preview shows nothing yet, so the next TryClearDetailVariants destroys it: a caller has to
// switch something on first, or stop using the pointer once a sweep has run.
DetailVariant* CavityForDetail::TryLoadDetailVariant(const std::string& id) {
    for (const auto& v : _detailVariants)
        if (DetailVariant* variant = v.Get(); variant && variant->ID == id) return variant;
    ReconstructionController* controller = _reconstructionController.Get();
    const std::string path = controller ? controller->LoadDetailVariantPrefabById(id) : std::string();
    if (path.empty()) return nullptr;
    engine::Object* made = GetWorld().Instantiate(path, &GetObject());
    auto* variant = made ? made->GetComponent<DetailVariant>() : nullptr;
    if (!variant) {
        // An object without a DetailVariant cannot serve as a preview, so it is destroyed and does
        // not linger under the slot.
        if (made) GetWorld().Destroy(*made);
        return nullptr;
    }
    _detailVariants.emplace_back(*variant);
    made->SetActive(true);
    // Init has to precede SetShowModel, which acts on the renderer reference that Init stores.
    variant->Init(_transparentMaterial, _semiTransparentMaterial);
    variant->SetShowModel(false);
    return variant;
}

void CavityForDetail::TryClearDetailVariants() {
    // Runs from the end so that erasing never shifts an entry still to be visited: with three
    // previews, erasing index 1 moves only index 2, which has been checked already. Entries whose
    // object is already gone are dropped too.
    for (size_t i = _detailVariants.size(); i-- > 0;) {
        DetailVariant* v = _detailVariants[i].Get();
        if (v && (v->IsModelActive || v->IsOutlineActive || v->IsSemiTransparentActive)) continue;
        if (v) GetWorld().Destroy(v->GetObject());
        if (_detailVariant.Get() == v) _detailVariant = {};
        _detailVariants.erase(_detailVariants.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CavityForDetail::HideAllHighlight() {
    for (const auto& v : _detailVariants)
        if (DetailVariant* variant = v.Get()) variant->HideHighlight();
    TryClearDetailVariants();
}

// True makes the preview with detailId the current one and turns the other models off. False turns
// every model off, whichever id is passed, and leaves no current variant. For example, with A
// fitted, a call for B with true loads B, hides A and makes B current; the sweep then destroys A
// unless it is still outlined or semi-transparent.
void CavityForDetail::SetShowModel(const std::string& detailId, bool value) {
    TryLoadDetailVariant(detailId);
    for (const auto& v : _detailVariants) {
        DetailVariant* variant = v.Get();
        if (!variant) continue;
        if (value && variant->ID == detailId) {
            _detailVariant = v;
            variant->SetShowModel(true);
            continue;
        }
        if (variant == _detailVariant.Get()) _detailVariant = {};
        variant->SetShowModel(false);
    }
    TryClearDetailVariants();
}

void CavityForDetail::ShowGreenHighlight(const std::string& detailId) {
    if (!detailId.empty()) TryLoadDetailVariant(detailId);
    DetailVariant* fitted = _detailVariant.Get();
    for (const auto& v : _detailVariants) {
        DetailVariant* variant = v.Get();
        if (!variant) continue;
        // A fitted part wins over the requested id: with A fitted and B asked for, A lights up,
        // and B goes in the sweep below unless it is semi-transparent.
        const bool lit = fitted ? variant == fitted : variant->ID == detailId;
        if (lit)
            variant->ShowGreenHighlight();
        else
            variant->HideHighlight();
    }
    TryClearDetailVariants();
}

void CavityForDetail::ShowWhiteHighlight() {
    DetailVariant* fitted = _detailVariant.Get();
    for (const auto& v : _detailVariants) {
        DetailVariant* variant = v.Get();
        if (!variant) continue;
        // In an empty slot fitted is null and matches no live preview, so every highlight goes
        // out.
        if (variant == fitted)
            variant->ShowWhiteHighlight();
        else
            variant->HideHighlight();
    }
    TryClearDetailVariants();
}

// Enabling sets the flag that carries the preview through the sweep; disabling one that shows
// nothing else lets the sweep destroy it.
void CavityForDetail::EnableSemiTransparent(const std::string& id, bool enable) {
    if (DetailVariant* variant = TryLoadDetailVariant(id)) variant->EnableSemiTransparent(enable);
    TryClearDetailVariants();
}

bool CavityForDetail::HasDetailByID(const std::string& id) const {
    for (const std::string& own : _detailVariantIDs)
        if (own == id) return true;
    return false;
}

void CavityForDetail::SetActiveCollider(bool active) {
    if (engine::Collider* c = _meshCollider.Get()) c->SetEnabled(active);
    TryClearDetailVariants();
}

}  // namespace Reconstruction
