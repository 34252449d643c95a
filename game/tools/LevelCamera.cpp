/*
 * Keeps the edit view on two cameras: the logical one jumps to where the setters put it, and the
 * follower glides after it in Follow. The setters record each pose in `_lastPlace` and `_lastRot`,
 * and Update returns the logical camera to that pose when its position has changed by other means.
 * Mode changes carry the zoom over: entering Play saves it, any other mode places the camera at
 * the figure again with it.
 */
#include "game/tools/LevelCamera.h"

#include <algorithm>
#include <optional>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"

using engine::Quat;
using engine::Vec3;

void LevelCamera::Describe(engine::Fields<LevelCamera>& f) {
    f.Add("_cameraRepeater", &LevelCamera::_cameraRepeater)
        .Add("_camera", &LevelCamera::_camera)
        .Add("_moveCameraSpeed", &LevelCamera::_moveCameraSpeed)
        .Add("_rotateCameraSpeed", &LevelCamera::_rotateCameraSpeed);
}

void LevelCamera::OnAwake() {
    if (auto* cam = Camera()) {
        // Recorded before MoveToPlayer, which returns early without a figure; Update would
        // otherwise pull the camera to the zero pose.
        _lastPlace = cam->GetObject().Position();
        _lastRot = cam->GetObject().EulerAngles();
    }
    MoveToPlayer();
}

void LevelCamera::OnStart() {
    if (auto* master = GetMaster<LevelMasterWrapper>())
        master->OnChangeModeEvent.Add(*this, &LevelCamera::OnChangeModeEvent);
}

void LevelCamera::SetMainCameraPos(Vec3 newPlace) {
    if (auto* cam = Camera()) {
        cam->GetObject().SetPosition(newPlace);
        _lastPlace = cam->GetObject().Position();
    }
}

void LevelCamera::SetRotateMainCamera(Quat rotation) {
    if (auto* cam = Camera()) {
        cam->GetObject().SetRotation(rotation);
        _lastRot = cam->GetObject().EulerAngles();
    }
}

void LevelCamera::SetMainCameraTranslate(Vec3 delta) {
    if (auto* cam = Camera()) SetMainCameraPos(cam->GetObject().Position() + delta);
}

namespace {
// The edit figure and the point the edit camera looks at it from.
struct FigurePlace {
    Vec3 position, cameraPoint;
};
std::optional<FigurePlace> Figure(engine::World& world) {
    LevelPlayerModel* model = LevelPlayerModel::Current(world);
    if (!model) model = world.FindFirst<LevelPlayerModel>();
    if (!model) return std::nullopt;
    engine::Object* point = model->CameraPoint();
    Vec3 at = model->GetObject().Position();
    // A model without a camera point gives its own position twice, which leaves no view direction.
    return FigurePlace{at, point ? point->Position() : at};
}
}  // namespace

void LevelCamera::MoveToPlayer() {
    auto* cam = Camera();
    auto figure = Figure(GetWorld());
    if (!cam || !figure) return;
    engine::Object& o = cam->GetObject();
    o.SetPosition(figure->cameraPoint);
    o.LookAt(figure->position, engine::math::Up);
    SetRotateMainCamera(o.Rotation());
    Vec3 dir = figure->position - figure->cameraPoint;
    float len = glm::length(dir);
    // Coinciding points would divide by zero; a zero direction leaves the camera on the camera
    // point.
    dir = len > 0.00001f ? dir / len : Vec3{0};
    SetMainCameraPos(figure->cameraPoint + dir * _lastZoomDistance);
}

void LevelCamera::SaveZoom() {
    auto* cam = Camera();
    auto figure = Figure(GetWorld());
    if (!cam || !figure) return;
    // The zoom is the height lost since the camera point: a point at y 5 and a camera at y 3 give
    // 2, which MoveToPlayer then travels towards the figure.
    _lastZoomDistance = figure->cameraPoint.y - cam->GetObject().Position().y;
}

void LevelCamera::OnChangeModeEvent(GameModeE mode) {
    if (mode == GameModeE::Play)
        SaveZoom();
    else
        MoveToPlayer();
}

void LevelCamera::Update() {
    auto* cam = Camera();
    if (!cam) return;
    engine::Object& o = cam->GetObject();
    Vec3 d = o.Position() - _lastPlace;
    // A squared distance, so the tolerance is about 0.00001 units. Only position is tested, but
    // rotation is restored with it.
    if (glm::dot(d, d) < 9.9999994e-11f) return;
    o.SetPosition(_lastPlace);
    o.SetEulerAngles(_lastRot);
    if (auto* follower = CameraRepeater()) follower->GetObject().SetPositionAndRotation(_lastPlace, o.Rotation());
}

void LevelCamera::Follow(float realDelta) {
    auto* cam = Camera();
    auto* follower = CameraRepeater();
    if (cam && follower) {
        engine::Object& f = follower->GetObject();
        const engine::Object& c = cam->GetObject();
        // The clamp stops a long frame from overshooting: at speed 5, 0.1 s covers half the
        // remaining turn and 0.2 s or more all of it.
        float r = std::clamp(realDelta * _rotateCameraSpeed, 0.0f, 1.0f);
        float m = std::clamp(realDelta * _moveCameraSpeed, 0.0f, 1.0f);
        f.SetPositionAndRotation(glm::mix(f.Position(), c.Position(), m), glm::slerp(f.Rotation(), c.Rotation(), r));
    }
    UpdatePositionEvent();
}
