/*
 * Moves water and lava by height and fits a grid texture to its plane. The valve works by tweens:
 * each Interact stops the running ones, starts new ones towards the other level and flips
 * _waterActive, with Awake having stored the full level beforehand. Lava and grid work per frame
 * in Update instead, the lava only while the master is in Play mode.
 */
#include "game/level/environment/Liquids.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/level/master/LevelMasterWrapper.h"

void LevelWaterValve::Describe(engine::Fields<LevelWaterValve>& f) {
    f.Add("_animDuration", &LevelWaterValve::_animDuration)
        .Add("_levelWater", &LevelWaterValve::_levelWater)
        .Add("_audioSource", &LevelWaterValve::_audioSource)
        .Add("_waterActive", &LevelWaterValve::_waterActive);
}

void LevelWaterValve::Awake() {
    if (auto* water = _levelWater.Get()) _startYPos = water->LocalPosition().y;
}

void LevelWaterValve::Interact(LevelItemPlayer* /*player*/) {
    engine::Object* water = _levelWater.Get();
    if (auto* sound = _audioSource.Get()) sound->Play();
    engine::Object& valve = GetObject();
    engine::tween::Kill(valve);
    // An unfinished drain left running would pull against the refill and hide the water at its
    // end.
    if (water) engine::tween::Kill(*water);
    const float spin = _waterActive ? 360.0f : -360.0f;
    // One full turn in half the water's time: 1.5 seconds when _animDuration is 3.
    engine::tween::RotateLocalBy(valve, {0, spin, 0}, _animDuration * 0.5f).SetEase(engine::Ease::Linear);
    if (water) {
        engine::Vec3 target = water->LocalPosition();
        engine::Ref<engine::Object> body(water);
        engine::Ref<engine::Object> self(valve);
        if (_waterActive) {
            // Measured from the stored full level, not the present one. With a full level of 2, a
            // drain begun at 1.4 during a refill still ends at 1.
            target.y = _startYPos - DrainDepth;
            engine::tween::MoveLocal(*water, target, _animDuration).OnComplete([body, self] {
                if (auto* v = self.Get()) engine::tween::Kill(*v);
                if (auto* w = body.Get()) w->SetActive(false);
            });
        } else {
            // A finished drain leaves the water inactive, so it must be shown again before it
            // rises.
            water->SetActive(true);
            target.y = _startYPos;
            engine::tween::MoveLocal(*water, target, _animDuration).OnComplete([self] {
                if (auto* v = self.Get()) engine::tween::Kill(*v);
            });
        }
    }
    _waterActive = !_waterActive;
}

void LevelLava::Describe(engine::Fields<LevelLava>& f) {
    f.Add("_growSpeed", &LevelLava::_growSpeed).Add("_growHeight", &LevelLava::_growHeight);
}

void LevelLava::OnStart() { _currentHeight = GetObject().Position().y; }

void LevelLava::Update() {
    auto* master = GetMaster<LevelMasterWrapper>();
    if (!master || master->GameMode != GameModeE::Play) return;
    engine::Object& o = GetObject();
    engine::Vec3 p = o.Position();
    // Lava that starts above its top height stays put, and std::clamp below isn't given a low
    // bound above its high one.
    if (p.y >= _growHeight) return;
    // Scaled by frame time, so the rise doesn't depend on frame rate: at 0.05 a second, 4 units
    // take 80 seconds.
    p.y = std::clamp(p.y + _growSpeed * GetWorld().Time().DeltaTime(), _currentHeight, _growHeight);
    o.SetPosition(p);
}

void GridPlane::Describe(engine::Fields<GridPlane>& f) { f.Add("_scale", &GridPlane::_scale); }

void GridPlane::Update() {
    auto* renderer = GetObject().GetComponent<engine::MeshRenderer>();
    if (!renderer || _scale == 0) return;
    const engine::Vec3 s = GetObject().LocalScale();
    // The repeat count grows with the plane: scaled 6 by 4 with _scale 2, it shows 3 by 2 repeats.
    renderer->GetMaterial().SetVector(engine::Material::TextureScaleName, {s.x / _scale, s.z / _scale, 0, 0});
}
