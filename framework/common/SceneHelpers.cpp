/*
 * Holds small behaviours that don't call one another. The line smoother is pure calculation except
 * that it extends its input list. The sound loop is a routine that picks a clip, plays it and
 * waits before the next one. The remaining components react to touches, a key, a trigger or their
 * own start.
 */
#include "framework/common/SceneHelpers.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "framework/audio/AudioController.h"
#include "framework/common/Utils.h"
#include "framework/windows/WindowController.h"

namespace Vexmor {

void GameObjectHelper::SetLayerRecursively(engine::Object& object, int layer) {
    object.SetLayer(layer);
    for (int i = 0; i < object.ChildCount(); ++i) SetLayerRecursively(object.Child(i), layer);
}

engine::Vec3 LineSmoother::GetCatmullRomPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2,
                                              engine::Vec3 p3) {
    // At t = 0 this equals p1 and at t = 1 it equals p2, so the curve passes through the points;
    // p0 and p3 only bend it between them.
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * (t * t) +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * (t * t * t));
}

std::vector<engine::Vec3> LineSmoother::SmoothList(std::vector<engine::Vec3>& points, int resolution) {
    std::vector<engine::Vec3> out;
    if (points.size() < 2) return points;
    // Resolution is the divisor of i below, so zero must not get through.
    resolution = std::max(resolution, 1);
    // Each end is mirrored outwards to give the outer segments a fourth control point: for 0 and 1
    // the extra points are -1 and 2. Both are computed before inserting, which shifts the indices.
    engine::Vec3 first = points[0] + (points[0] - points[1]);
    engine::Vec3 last = points.back() + (points.back() - points[points.size() - 2]);
    // The caller's list keeps these points, so a second call on it would treat them as part of the
    // line.
    points.insert(points.begin(), first);
    points.push_back(last);
    // Each segment emits both its ends, so inner points appear twice: three input points at
    // resolution 4 give two segments of five, ten points in all.
    for (size_t d = 1; d + 2 < points.size(); ++d)
        for (int i = 0; i <= resolution; ++i)
            out.push_back(GetCatmullRomPoint(static_cast<float>(i) / static_cast<float>(resolution), points[d - 1],
                                             points[d], points[d + 1], points[d + 2]));
    return out;
}

void AudioRandomLoop::Describe(engine::Fields<AudioRandomLoop>& f) {
    f.Add("_audioSubscriber", &AudioRandomLoop::_audioSubscriber);
    f.Add("_audioClips", &AudioRandomLoop::_audioClips);
    f.Add("_randomGap", &AudioRandomLoop::_randomGap);
    f.Add("_timeGap", &AudioRandomLoop::_timeGap);
    f.Add("_maxTimeGap", &AudioRandomLoop::_maxTimeGap);
}

engine::Routine AudioRandomLoop::Loop() {
    if (!_audioSubscriber)
        _audioSubscriber = engine::Ref<AudioControllerSubscriber>(GetComponent<AudioControllerSubscriber>());
    if (!_audioSubscriber || !_audioSubscriber->Source()) co_return;
    // The source must play a clip once per round; the repeating is done by the loop below.
    _audioSubscriber->Source()->SetLoop(false);
    GameManager* m = GameManager::Of(GetWorld());
    AudioController* audio = m ? m->GetController<AudioController>() : nullptr;
    // Checked each round, so the random pick never sees an empty list, and emptying the list ends
    // the routine.
    while (!_audioClips.empty()) {
        auto clip = audio ? audio->GetClip(Utils::RandomElement(_audioClips, GetWorld().Random())) : nullptr;
        // A clip that can't be had counts as length 0, and the round still waits out its gap.
        float length = clip ? clip->Length() : 0;
        // Looked up afresh each round, since the subscriber may have gone during the wait.
        if (AudioSource* s = _audioSubscriber ? _audioSubscriber->Source() : nullptr) {
            s->SetClip(clip);
            s->Play();
        }
        float gap = _randomGap ? GetWorld().Random().Range(_timeGap, _maxTimeGap) : _timeGap;
        // The clip's length is included so that rounds don't overlap: a gap of 2 and a clip of 3
        // wait between 5 and 5.5 seconds.
        co_await engine::WaitSeconds(gap + length + GetWorld().Random().Range(0.0f, 0.5f));
    }
}

void Pinch::Update() {
    engine::Input* input = &GetWorld().Input();
    if (input->TouchCount() < 2) return;
    const engine::Touch& a = input->GetTouch(0);
    const engine::Touch& b = input->GetTouch(1);
    // Subtracting each touch's movement gives last frame's distance: 100 then and 80 now yields
    // +20, a closing pinch.
    float previous = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
    float current = glm::length(a.position - b.position);
    float d = previous - current;
    if (std::abs(d) > 0.01f) {
        // Calling through a copy lets a listener add or remove listeners without upsetting the
        // iteration; the change counts from the next pinch.
        auto listeners = OnPinchEvent;
        for (auto& l : listeners) l(d);
    }
}

void UiCameraFinder::RefreshCamera() {
    engine::Canvas* canvas = GetComponent<engine::Canvas>();
    // Leaving here skips the removal below, so the component stays on an object whose canvas
    // already has a camera.
    if (!canvas || canvas->Camera()) return;
    engine::Object* camera = GetWorld().FindWithTag("UiCamera");
    // The main camera is used only when no object carries the tag.
    if (!camera)
        if (engine::Camera* main = engine::Camera::Main(GetWorld())) camera = &main->GetObject();
    canvas->SetCamera(camera);
    GetWorld().Destroy(*this);
}

void Quit::Update() {
    if (GetWorld().Input().GetKeyDown("Escape")) GetWorld().RequestQuit();
}

void RandomTargetPosition::OnTriggerEnter(engine::Collider&) {
    engine::Log::Info("yes");
    setRandomPos();
}

void RandomTargetPosition::setRandomPos() {
    // One draw serves both x and z, which keeps the place on the diagonal, and height returns to
    // 0: -40 gives (-40, 0, -40).
    float a = static_cast<float>(GetWorld().Random().Range(-200, 200));
    GetObject().SetPosition(engine::Vec3(a, 0, a));
}

}  // namespace Vexmor
