#pragma once
// The reconstruction tool in the hand: the tool model plays its "apply" animation on a fire press, and its hand view
// is what the item manager shows while the tool is chosen. Taking and fitting car parts is the vehicles' work.

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/firstperson/items/ItemManager.h"

namespace engine {
class Animator;
}
namespace Reconstruction {
enum class ActionType : int32_t;
class ReconstructionController;
}  // namespace Reconstruction

namespace FPC {

class ReconstructionTool : public engine::Component {
public:
    static void Describe(engine::Fields<ReconstructionTool>& f);

    engine::Ref<engine::Animator> _animator;
    // An apply animation was asked for and plays on the next frame.
    bool needApplyTool = false;

    void TryApplyTool();
    void ApplyTool();
    void PlayFireSound() {}

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Ref<ItemManager> _itemManager;
    bool _isSlowMoActive = false;
};

// The tool's hand view; room for the hit and showcase animations the game does not play.
class ReconstructionToolInventoryItem : public FirstPersonInventoryItem {
public:
    void OnActionDoneHandler(Reconstruction::ActionType /*type*/) {}
    void PlayHitAnimation() {}
    void PlayShowcaseAnimation() {}

    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<Reconstruction::ReconstructionController> _reconstructionController;
};

}  // namespace FPC
