#pragma once
// One slot of a rebuildable car: which part ids it takes, the part fitted in it, what shows while it is empty, and
// the previews of parts that could go there. The object's name names the slot in saves.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/vehicles/parts/DetailType.h"

namespace engine {
class Collider;
class Material;
}  // namespace engine
class LevelItemPlayer;
class LevelItemReconstructionCar;

namespace Reconstruction {

class DetailAction;
class DetailVariant;
class ReconstructionController;
class SeparateDetail;

class CavityForDetail : public engine::Component {
public:
    static void Describe(engine::Fields<CavityForDetail>& f);

    // After a part is fitted or taken out by the player; not after DeleteDetail.
    engine::Event<LevelItemReconstructionCar*, CavityForDetail*> OnElementChanged;

    // Stores the owners and, a frame later, fits the part that the scene placed under the slot.
    void Init(ReconstructionController* controller, LevelItemReconstructionCar* car,
              std::shared_ptr<engine::Material> transparent, std::shared_ptr<engine::Material> semiTransparent);
    void ImplementDetail(SeparateDetail* element);
    void ExtractDetail(LevelItemPlayer* player);
    // Forgets the part without touching it, before a saved state is fitted again.
    void DeleteDetail();

    void SetShowModel(const std::string& detailId, bool value);
    // Empty detailId: only what the slot already shows.
    void ShowGreenHighlight(const std::string& detailId);
    void ShowWhiteHighlight();
    void HideAllHighlight();
    void EnableSemiTransparent(const std::string& id, bool enable);
    // The slot's preview of that id, made on demand; none when no preview template carries the id.
    DetailVariant* TryLoadDetailVariant(const std::string& id);
    // Destroys the previews that show nothing.
    void TryClearDetailVariants();
    bool HasDetailByID(const std::string& id) const;
    void SetActiveCollider(bool active);

    LevelItemReconstructionCar* Car() const;
    DetailType Type() const { return _type; }
    void SetType(DetailType type) { _type = type; }
    const std::vector<std::string>& DetailVariantIDs() const { return _detailVariantIDs; }
    void SetDetailVariantIDs(std::vector<std::string> ids) { _detailVariantIDs = std::move(ids); }
    const std::string& Name() const { return _name; }
    bool Major() const { return _major; }
    DetailVariant* CurrentVariant() const;
    SeparateDetail* Element() const;
    DetailAction* Action() const;
    const std::vector<engine::Ref<DetailVariant>>& Variants() const { return _detailVariants; }

    void Awake() override;
    void Start() override;

private:
    // Run by the controller, which stays awake while the car's model is switched off out of view.
    static engine::Routine StartUp(engine::Ref<CavityForDetail> self);
    void FitScenePart();
    void ShowEmptyObject();

    engine::Ref<DetailVariant> _detailVariant;
    engine::Ref<SeparateDetail> _element;
    std::string _name;
    DetailType _type = DetailType::None;
    bool _major = false;
    std::vector<std::string> _detailVariantIDs;
    engine::Ref<engine::Object> _objectIfCavityEmpty;
    engine::Ref<engine::Collider> _meshCollider;
    engine::Ref<DetailAction> _detailAction;
    engine::Ref<LevelItemReconstructionCar> _car;
    engine::Ref<ReconstructionController> _reconstructionController;
    std::vector<engine::Ref<DetailVariant>> _detailVariants;
    std::shared_ptr<engine::Material> _transparentMaterial, _semiTransparentMaterial;
};

}  // namespace Reconstruction
