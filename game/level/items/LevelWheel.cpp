/*
 * Joins the wheel rigidly to an item through a fixed joint, and shows the axis marker between
 * Select and Deselect if the wheel had no carrier when selected.
 */
#include "game/level/items/LevelWheel.h"

#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/scene/Object.h"

void LevelWheel::Describe(engine::Fields<LevelWheel>& f) { f.Add("_axisGraphics", &LevelWheel::_axisGraphics); }

engine::Joint* LevelWheel::AttachJoint() const { return _joint.Get(); }

void LevelWheel::ShowAxis(bool show) {
    if (auto* axis = _axisGraphics.Get()) axis->SetEnabled(show);
}

bool LevelWheel::TryApplyAutoAttach(LevelItem* item) {
    if (!LevelAutoAttachItem::TryApplyAutoAttach(item)) return false;
    // Made only once the base has accepted the item, so a refused one leaves no stray joint
    // behind.
    auto& joint = GetObject().AddComponent<engine::FixedJoint>();
    joint.SetConnectedBody(item->Rigid.Get());
    _joint = engine::Ref<engine::FixedJoint>(joint);
    return true;
}

void LevelWheel::Select() {
    LevelAutoAttachItem::Select();
    if (!Carrier()) ShowAxis(true);
}

void LevelWheel::Deselect() {
    LevelAutoAttachItem::Deselect();
    // Hidden whatever the carrier, since the wheel may have been attached while it was selected.
    ShowAxis(false);
}
