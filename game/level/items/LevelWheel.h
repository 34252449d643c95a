#pragma once
// The wheel: fixed to its carrier by a joint; while loose and selected it shows its axis marker.

#include "engine/physics/Joints.h"
#include "game/level/items/LevelAutoAttachItem.h"

namespace engine {
class MeshRenderer;
}  // namespace engine

class LevelWheel : public LevelAutoAttachItem {
public:
    static void Describe(engine::Fields<LevelWheel>& f);

    bool TryApplyAutoAttach(LevelItem* item) override;
    void Select() override;
    void Deselect() override;

protected:
    engine::Joint* AttachJoint() const override;

private:
    void ShowAxis(bool show);
    engine::Ref<engine::MeshRenderer> _axisGraphics;
    engine::Ref<engine::FixedJoint> _joint;
};
