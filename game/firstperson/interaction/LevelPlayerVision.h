#pragma once
// Tells a character's AI when the player looks at it: twice a second a long ray from the player camera takes the
// first level entity it meets, and a character, or a body part with its own health, hears that it is seen.

#include "engine/scene/Component.h"
#include "framework/common/Layers.h"

class LevelEntity;
class LevelItemPlayer;

namespace FPC {

class LevelPlayerVision : public engine::Component {
public:
    static constexpr float CheckSeconds = 0.5f;
    static constexpr float Reach = 500;
    // The layer of objects that rays pass through.
    static constexpr int IgnoreRaycastLayer = Vexmor::Layers::GetEnum(Vexmor::Layers::LayersEnum::IgnoreRaycast);
    static void Describe(engine::Fields<LevelPlayerVision>& f);

    void Init(LevelItemPlayer* g);
    // What the player looked at in the last check, or null.
    LevelEntity* Target() const { return _target.Get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Watch();
    void RaycastFront();

    engine::Ref<LevelItemPlayer> _owner;
    engine::Ref<LevelEntity> _target;
    engine::RoutineHandle _watch;
};

}  // namespace FPC
