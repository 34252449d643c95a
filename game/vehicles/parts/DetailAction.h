#pragma once
// A hinged piece of a slot (bonnet, door, boot lid) that opens and closes at a steady speed while its part is
// fitted.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace Reconstruction {

class CavityForDetail;

class DetailAction : public engine::Component {
public:
    static void Describe(engine::Fields<DetailAction>& f);

    // Opens a closed piece or closes an open one; nothing while the slot shows no part.
    void Activate();
    // Closed at once; the open-or-closed state stays, so the next Activate may move nothing.
    void ResetRotationToStart();
    int State() const { return _state; }
    engine::Object* Axis() const { return _axis.Get(); }

    void Awake() override;

private:
    engine::Routine Rotate(engine::Quat target);

    engine::Vec3 _endRot{0};
    // Degrees a second.
    float _speed = 100;
    engine::Ref<engine::Object> _axis;
    engine::Ref<CavityForDetail> _cavityForDetail;
    engine::Quat _startQuaternion{1, 0, 0, 0};
    engine::Quat _finishQuaternion{1, 0, 0, 0};
    int _state = 0;
    engine::RoutineHandle _rotation;
};

}  // namespace Reconstruction
