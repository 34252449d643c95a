#pragma once
// Runs car-part reconstruction for the level: registers the rebuildable cars and their slots, watches what the
// player holds and aims at, offers one action a frame on the HUD (take a loose part, detach a fitted one with the
// wrench, attach or throw the carried one), opens hinged pieces, keeps drivers out of cars that miss a major part,
// and applies an engine part's tuning when it is fitted.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Routine.h"
#include "framework/level/LevelMaster.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/parts/CarConfig.h"
#include "game/vehicles/parts/DetailType.h"

namespace engine {
class Material;
}
namespace Vexmor {
class AudioController;
}
namespace FPC {
class CameraRayCast;
class ItemManager;
}  // namespace FPC
class LevelItemEquip;
class LevelItemPlayer;
class LevelItemReconstructionCar;

namespace Reconstruction {

class CarReconstructionView;
class CavityForDetail;
class DetailAction;
class SeparateDetail;

// The member's name is the main button's label.
enum class ActionType : int32_t { None = 0, Take = 1, Detach = 2, Attach = 3, Throw = 4 };
const char* ActionName(ActionType type);

class ReconstructionController : public Vexmor::LevelController {
public:
    // An engine part's id and the tuning it gives.
    struct DetailConfig {
        static void Describe(engine::Fields<DetailConfig>& f);
        std::string DetailID;
        // The tuning asset's path.
        std::string Config;
    };

    // Refuses a driver while a major slot of the car is empty, and says which.
    class CanInjectDriverReconstructionChecker : public LevelItemCar::CanInjectDriverChecker {
    public:
        std::vector<engine::Ref<CavityForDetail>> CavityForDetails;
        engine::Ref<CarReconstructionView> Window;
        bool Check() override;
    };

    static void Describe(engine::Fields<ReconstructionController>& f);
    static constexpr const char* DetailVariantsFolder = "Game/Prefabs/Level/CarReconstruction/DetailVariants/";
    static constexpr const char* CarPartsFolder = "Game/Prefabs/Level/Items/CarParts/";

    engine::Event<ActionType> OnActionDone;
    engine::Event<LevelItemReconstructionCar*> OnCarSubscribed;

    void SubscribeCar(LevelItemReconstructionCar* car);
    void UnsubscribeCar(LevelItemReconstructionCar* car);
    // car none: every registered car.
    void HideAllHighlight(LevelItemReconstructionCar* car);
    void HighlightAvailableCavities(LevelItemReconstructionCar* car, DetailType type, const std::string& detailId);
    void HighlightFilledCavities(LevelItemReconstructionCar* car);
    void SetActiveReconstructionTool(bool active);
    // The preview template's path of a part id; empty, logged once, when there is none.
    std::string LoadDetailVariantPrefabById(const std::string& detailId);

    CarReconstructionView* View() const;
    // The car's slots in hierarchy order; null when the car is not registered.
    const std::vector<engine::Ref<CavityForDetail>>* CavitiesOf(const LevelItemReconstructionCar* car) const;
    ActionType CurrentAction() const { return _actionType; }
    SeparateDetail* DetailInHand() const;
    bool PlayerInCar() const { return _playerInCar; }
    bool IsInit() const { return _init; }

protected:
    void OnStart() override;
    void OnOnDestroy() override;

private:
    engine::Routine StartUp();
    engine::Routine CarDetection();
    engine::Routine ActionLoop();
    engine::Routine EnableCollidersNextFrame();
    void ActionPass();
    void OnItemSelected(LevelItemEquip* item);
    void OnElementChanged(LevelItemReconstructionCar* car, CavityForDetail* slot);
    void DriverSat(LevelItemReconstructionCar* car);
    void DriverLeft(LevelItemReconstructionCar* car);
    void ExtractImplementClicked();
    void ActionClicked();
    void PlaySound(const char* id);
    bool HandHoldsTool() const;
    // The player sits in the car, or its driving input is on with the car while the seat refused it.
    bool PlayerEntered(LevelItemReconstructionCar& car) const;
    std::vector<LevelItemReconstructionCar*> Cars() const;
    std::shared_ptr<engine::Material> MaterialAt(const std::string& path) const;

    struct CarEntry {
        engine::Ref<LevelItemReconstructionCar> car;
        std::vector<engine::Ref<CavityForDetail>> slots;
        int satHandler = 0, leftHandler = 0;
    };
    std::vector<CarEntry> _cavityForDetails;
    engine::Ref<LevelItemPlayer> _playerController;
    engine::Ref<FPC::CameraRayCast> _cameraRayCast;
    std::string _transparentMaterial, _semiTransparentMaterial;
    engine::Ref<CarReconstructionView> _window;
    engine::Ref<Vexmor::AudioController> _audioController;
    engine::Ref<SeparateDetail> _detailOnGround;
    engine::Ref<SeparateDetail> _detailInHand;
    engine::Ref<CavityForDetail> _currentCavity;
    engine::RoutineHandle _carDetectionCoroutine;
    engine::Ref<DetailAction> _detailAction;
    engine::Ref<FPC::ItemManager> _itemManager;
    ActionType _actionType = ActionType::None;
    std::vector<engine::Ref<LevelItemReconstructionCar>> _carsWaitList;
    // Preview templates by part id; an empty path marks an id without one.
    std::vector<std::pair<std::string, std::string>> _detailVariantPrefabCached;
    engine::Ref<LevelItemReconstructionCar> _playerCar;
    bool _playerInCar = false;
    bool _hasReconstructionTool = false;
    bool _carNear = false;
    bool _init = false;
    bool _needSwitchToReconstructionTool = false;
};

}  // namespace Reconstruction
