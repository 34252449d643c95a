#pragma once
// Small independent scene helpers: the layer setter, the line smoother, a looping random sound, a pinch detector,
// a canvas camera finder, a quit key and a test target.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace Vexmor {

class AudioControllerSubscriber;

struct GameObjectHelper {
    // Depth first, children in order.
    static void SetLayerRecursively(engine::Object& object, int layer);
};

class LineSmoother : public engine::Component {
public:
    // A smoothed copy of a polyline of at least two points; the list passed in gains its phantom end points.
    // A resolution below 1 counts as 1.
    static std::vector<engine::Vec3> SmoothList(std::vector<engine::Vec3>& points, int resolution);
    static engine::Vec3 GetCatmullRomPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3);
};

class AudioRandomLoop : public engine::Component {
public:
    static void Describe(engine::Fields<AudioRandomLoop>& f);
    void Start() override { StartRoutine(Loop()); }

    engine::Ref<AudioControllerSubscriber> _audioSubscriber;
    // Clip ids, loaded through the audio controller.
    std::vector<std::string> _audioClips;
    bool _randomGap = false;
    float _timeGap = 0, _maxTimeGap = 0;

private:
    engine::Routine Loop();
};

// Two touches closing (positive) or spreading (negative), in pixels.
class Pinch : public engine::Component {
public:
    std::vector<std::function<void(float)>> OnPinchEvent;
    void Update() override;
};

// Points a window canvas without a camera at the interface camera, then removes itself.
class UiCameraFinder : public engine::Component {
public:
    void Start() override { RefreshCamera(); }
    void RefreshCamera();
};

// Escape quits.
class Quit : public engine::Component {
public:
    void Update() override;
};

// Jumps to a random place on the diagonal when something enters its trigger.
class RandomTargetPosition : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider&) override;
    void setRandomPos();
};

}  // namespace Vexmor

namespace Vexmor {
// Has no behaviour at run time.
class AnimationCopyPastePose : public engine::Component {};
}  // namespace Vexmor
