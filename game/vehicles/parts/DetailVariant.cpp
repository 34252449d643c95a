/*
 * Draws one part preview in two layers: its own mesh as the fitted model, and a ghost copy of that
 * mesh that carries the outline. Init builds the ghost and has to run once before the show
 * methods, which switch the renderers and set the matching flags. CavityForDetail reads those
 * flags to decide whether the preview may be destroyed.
 */
#include "game/vehicles/parts/DetailVariant.h"

#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/Outline.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace Reconstruction {

namespace {
constexpr engine::Color Green{0, 1, 0, 1};
constexpr engine::Color White{1, 1, 1, 1};
constexpr float GreenWidth = 10;
constexpr float WhiteWidth = 5;
}  // namespace

void DetailVariant::Describe(engine::Fields<DetailVariant>& f) { f.Add("ID", &DetailVariant::ID); }

engine::MeshRenderer* DetailVariant::Ghost() const { return _outlineMeshRenderer.Get(); }

engine::Outline* DetailVariant::GhostOutline() const { return _outline.Get(); }

void DetailVariant::Init(std::shared_ptr<engine::Material> transparent,
                         std::shared_ptr<engine::Material> semiTransparent) {
    _transparentMaterial = std::move(transparent);
    _semiTransparentMaterial = std::move(semiTransparent);
    engine::MeshRenderer* original = GetComponent<engine::MeshRenderer>();
    _originalMeshRenderer = engine::Ref<engine::MeshRenderer>(original);
    GetObject().SetActive(true);

    // A child with no offset and no rotation, so the copy lies over the original mesh. A second
    // Init would add a second ghost.
    engine::Object& ghost = GetWorld().CreateObject("AdditionalMesh", &GetObject());
    ghost.SetLocalPosition(engine::Vec3(0));
    ghost.SetLocalRotation(engine::Quat(1, 0, 0, 0));
    auto& filter = ghost.AddComponent<engine::MeshFilter>();
    if (auto* own = GetComponent<engine::MeshFilter>()) filter.SetModelPath(own->ModelPath());
    auto& renderer = ghost.AddComponent<engine::MeshRenderer>();
    renderer.SetCastShadows(false);
    _originalMaterial = original ? original->SharedMaterial() : nullptr;
    renderer.SetSharedMaterial(_transparentMaterial);
    _outlineMeshRenderer = engine::Ref<engine::MeshRenderer>(renderer);
    _outline = engine::Ref<engine::Outline>(ghost.AddComponent<engine::Outline>());
    // The ghost starts hidden; a highlight call switches it on.
    renderer.SetEnabled(false);
}

void DetailVariant::SetShowModel(bool value) {
    if (engine::MeshRenderer* r = _originalMeshRenderer.Get()) r->SetEnabled(value);
    // Set even when there is no renderer, so a fitted variant without a mesh still survives
    // TryClearDetailVariants.
    IsModelActive = value;
}

void DetailVariant::ShowGhost(bool on) {
    if (engine::MeshRenderer* r = _outlineMeshRenderer.Get()) r->SetEnabled(on);
}

void DetailVariant::ShowGreenHighlight() {
    ShowGhost(true);
    if (engine::Outline* o = _outline.Get()) {
        o->SetColor(Green);
        o->SetWidth(GreenWidth);
    }
    IsOutlineActive = true;
}

void DetailVariant::ShowWhiteHighlight() {
    ShowGhost(true);
    if (engine::Outline* o = _outline.Get()) {
        o->SetColor(White);
        o->SetWidth(WhiteWidth);
    }
    IsOutlineActive = true;
}

void DetailVariant::HideHighlight() {
    // The outline keeps its last colour and width; both highlight methods set them afresh.
    ShowGhost(false);
    IsOutlineActive = false;
}

void DetailVariant::EnableSemiTransparent(bool enable) {
    if (enable == IsSemiTransparentActive) return;
    if (engine::MeshRenderer* r = _outlineMeshRenderer.Get()) {
        const auto& from = enable ? _transparentMaterial : _semiTransparentMaterial;
        const auto& to = enable ? _semiTransparentMaterial : _transparentMaterial;
        // Swaps only while the ghost wears the expected material, so one set by other code stays.
        // The flag below changes either way, and whether the ghost is drawn is left to the
        // highlight methods.
        if (r->SharedMaterial() == from) r->SetSharedMaterial(to);
    }
    IsSemiTransparentActive = enable;
}

}  // namespace Reconstruction
