#pragma once
// The balloon: it rises at a steady speed, stays upright and lifts its carrier on a hinge; grabbing it frees it.

#include "engine/physics/Joints.h"
#include "game/level/items/LevelAutoAttachItem.h"

class LevelItemBaloon : public LevelAutoAttachItem {
public:
    static constexpr float UprightWeight = 0.9f;
    static void Describe(engine::Fields<LevelItemBaloon>& f);

    bool TryApplyAutoAttach(LevelItem* item) override;
    engine::HingeJoint* Joint() const { return _joint.Get(); }
    void FixedUpdate() override;

protected:
    void OnPressed() override;
    engine::Joint* AttachJoint() const override;

private:
    void SetColliderTrigger(bool trigger);
    float _force = 0;
    engine::Ref<engine::Object> _attachPoint;
    engine::Ref<engine::HingeJoint> _joint;
};
