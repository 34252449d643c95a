#pragma once
// The Edit-mode view: a logical camera that the gestures move through the setters here, and a follower camera
// that trails it. Anything else that moves the logical camera is undone the next frame.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/render/scene/Camera.h"
#include "framework/level/LevelMaster.h"
#include "game/level/GameMode.h"

class LevelCamera : public Vexmor::LevelBehaviour {
public:
    static void Describe(engine::Fields<LevelCamera>& f);

    engine::Event<> OnPositionUpdateEvent;

    engine::Camera* CameraRepeater() const { return _cameraRepeater.Get(); }
    engine::Camera* Camera() const { return _camera.Get(); }
    float LastZoomDistance() const { return _lastZoomDistance; }

    void SetMainCameraPos(engine::Vec3 newPlace);
    void SetRotateMainCamera(engine::Quat rotation);
    void SetMainCameraTranslate(engine::Vec3 delta);
    void MoveToPlayer();
    void ResetView() { MoveToPlayer(); }
    void SaveZoom();
    void UpdatePositionEvent() { OnPositionUpdateEvent.Invoke(); }
    void OnChangeModeEvent(GameModeE mode);
    // The follower's glide towards the logical camera, after every frame of the edit input.
    void Follow(float realDelta);

    void Update() override;

protected:
    void OnAwake() override;
    void OnStart() override;

private:
    engine::Ref<engine::Camera> _cameraRepeater;
    engine::Ref<engine::Camera> _camera;
    engine::Vec3 _lastPlace{0};
    engine::Vec3 _lastRot{0};
    float _lastZoomDistance = 0;
    float _moveCameraSpeed = 8;
    float _rotateCameraSpeed = 5;
};
