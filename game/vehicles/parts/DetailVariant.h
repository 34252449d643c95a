#pragma once
// The preview of one part id in a slot: the real-looking model, shown while the part is fitted, and a see-through
// ghost copy with an outline, shown while a carried part could go there.

#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Material;
class MeshRenderer;
class Outline;
}  // namespace engine

namespace Reconstruction {

class DetailVariant : public engine::Component {
public:
    static void Describe(engine::Fields<DetailVariant>& f);

    // The part id that this preview shows.
    std::string ID;
    bool IsModelActive = false;
    bool IsOutlineActive = false;
    bool IsSemiTransparentActive = false;

    // Builds the ghost copy beside the real model.
    void Init(std::shared_ptr<engine::Material> transparent, std::shared_ptr<engine::Material> semiTransparent);
    void SetShowModel(bool value);
    void ShowGreenHighlight();
    void ShowWhiteHighlight();
    void HideHighlight();
    // Swaps the ghost between the see-through and the half see-through material; nothing when already so.
    void EnableSemiTransparent(bool enable);

    engine::MeshRenderer* Ghost() const;
    engine::Outline* GhostOutline() const;

private:
    void ShowGhost(bool on);

    engine::Ref<engine::MeshRenderer> _originalMeshRenderer;
    engine::Ref<engine::MeshRenderer> _outlineMeshRenderer;
    // The ghost's own material before it turned see-through.
    std::shared_ptr<engine::Material> _originalMaterial;
    engine::Ref<engine::Outline> _outline;
    std::shared_ptr<engine::Material> _transparentMaterial, _semiTransparentMaterial;
};

}  // namespace Reconstruction
