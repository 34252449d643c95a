/*
 * Turns taps on the bottle figure into a build-up that swells it, keeps it shaking from 1 on and
 * bursts it at 1.5. OnClick raises ShakePercent, Update reads it in each frame, and no method here
 * lowers it, so about 20 taps start the shaking and about 30 end the figure. The eye target shares
 * no state with it: it runs on a chain of delayed tweens in which the end of one starts the next.
 */
#include "game/level/lobby/LevelHubFigures.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "framework/audio/AudioController.h"
#include "framework/common/Utils.h"
#include "framework/managers/GameManager.h"
#include "game/characters/face/CharacterEyeSimple.h"
#include "game/characters/face/CharacterFaceSimple.h"

void LevelHubBottleMan::Describe(engine::Fields<LevelHubBottleMan>& f) {
    f.Add("_root", &LevelHubBottleMan::_root)
        .Add("_bottle", &LevelHubBottleMan::_bottle)
        .Add("_audioSource", &LevelHubBottleMan::_audioSource)
        .Add("_shakeClickPower", &LevelHubBottleMan::_shakeClickPower)
        .Add("_shakeClickTime", &LevelHubBottleMan::_shakeClickTime)
        .Add("_shakeMin", &LevelHubBottleMan::_shakeMin)
        .Add("_shakeMax", &LevelHubBottleMan::_shakeMax)
        .Add("_shakeVibrato", &LevelHubBottleMan::_shakeVibrato)
        .Add("_shakeStrMin", &LevelHubBottleMan::_shakeStrMin)
        .Add("_shakeStrMax", &LevelHubBottleMan::_shakeStrMax)
        .Add("_face", &LevelHubBottleMan::_face)
        .Add("_eye", &LevelHubBottleMan::_eye)
        .Add("_glass", &LevelHubBottleMan::_glass)
        .Add("_explodePartcles", &LevelHubBottleMan::_explodePartcles)
        .Add("ShakePercent", &LevelHubBottleMan::ShakePercent);
    f.Action("OnClick", &LevelHubBottleMan::OnClick);
}

void LevelHubBottleMan::Start() {
    // Only x is read, and Update builds all three axes from it, so the bottle is taken to be
    // scaled evenly.
    if (auto* bottle = _bottle.Get()) _originalScale = bottle->LocalScale().x;
}

void LevelHubBottleMan::Update() {
    if (auto* bottle = _bottle.Get()) {
        // At a build-up of 0.5 this is 0.2, so a bottle of scale 1 becomes 1.2 wide and deep and
        // keeps its height. Beyond a build-up of 1 the swell stays at 0.4.
        const float u = std::clamp(ShakePercent, 0.0f, 1.0f) * MaxSwell;
        bottle->SetLocalScale({_originalScale + u, _originalScale, _originalScale + u});
    }
    // Asked for in each frame, but Shake returns while one is running, so the shakes follow one
    // another.
    if (ShakePercent >= 1) Shake();
}

void LevelHubBottleMan::Shake() {
    engine::Object* bottle = _bottle.Get();
    if (IsShaking() || !bottle) return;
    // Maps 0.3 to 1 onto 0 to 1. With the default fields 0.65 gives 0.5, hence a strength of 0.07
    // for 0.4 seconds; from 1 on it is 0.12 for 0.6 seconds.
    const float t = std::clamp((ShakePercent - 0.3f) / 0.7f, 0.0f, 1.0f);
    engine::ShakeTween::Settings s;
    s.strength = engine::Vec3(_shakeStrMin + t * (_shakeStrMax - _shakeStrMin));
    s.vibrato = _shakeVibrato;
    s.randomness = 90;
    // Full strength up to the end, so that repeated shakes join without a lull.
    s.fadeOut = false;
    auto& shake =
        engine::tween::Shake(*bottle, engine::tween::Channel::Scale, _shakeMin + t * (_shakeMax - _shakeMin), s);
    // The figure may burst before the tween ends, so the callback looks it up again. Clearing the
    // field is what lets the next shake start.
    shake.OnComplete([self = engine::Ref<LevelHubBottleMan>(this)] {
        if (auto* figure = self.Get()) figure->_shakeTweener = nullptr;
    });
    _shakeTweener = shake;
}

void LevelHubBottleMan::OnClick() {
    engine::World& world = GetWorld();
    auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(world);
    if (auto* source = _audioSource.Get()) {
        source->SetPitch(world.Random().Range(0.8f, 1.2f));
        if (audio) audio->PlayOneShotExternalSource(*source, TapSound, -1, 1);
    }
    if (auto* face = _face.Get()) face->SetFace(CharacterFaceSimple::FaceType::Angry, 1);
    for (auto& eye : _eye)
        if (auto* e = eye.Get()) e->LookAtStart(1);
    ShakePercent += TapGain;
    // Leaves before the jolt below, as the figure is about to be destroyed.
    if (ShakePercent >= BurstAt) return Burst();
    if (auto* root = _root.Get()) {
        engine::ShakeTween::Settings s;
        s.strength = engine::Vec3(_shakeClickPower);
        s.vibrato = 10;
        s.randomness = 90;
        // The jolt works on the position and Shake on the scale, so the two can run at once.
        engine::tween::Shake(*root, engine::tween::Channel::Position, _shakeClickTime, s)
            .SetUpdate(engine::TweenPhase::Late);
    }
}

void LevelHubBottleMan::Burst() {
    engine::World& world = GetWorld();
    if (auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(world))
        audio->PlayOneShot(BurstSound);
    // Taken out of the figure first, or the effect would be destroyed along with it.
    if (auto* effect = _explodePartcles.Get()) {
        effect->SetActive(true);
        effect->SetParent(nullptr);
    }
    if (engine::Object* glass = _glass.Get()) {
        // Gathered before any is moved: taking a shard out of the glass shifts the child indices,
        // and a direct loop would skip some.
        std::vector<engine::Object*> shards;
        shards.reserve(static_cast<size_t>(glass->ChildCount()));
        for (int i = 0; i < glass->ChildCount(); ++i) shards.push_back(&glass->Child(i));
        for (engine::Object* shard : shards) {
            shard->SetActive(true);
            shard->SetParent(nullptr);
            if (auto* body = shard->GetComponent<engine::Rigidbody>()) {
                const engine::Vec2 r = world.Random().InsideUnitCircle();
                const engine::Vec2 q = world.Random().InsideUnitCircle();
                // The upward part runs from 0 to 80, because the added ShardSpeed cancels the
                // lowest draw of -40; no shard starts downwards.
                body->SetVelocity({ShardSpeed * r.x, ShardSpeed * r.y + ShardSpeed, 0});
                body->SetAngularVelocity({ShardSpin * q.x, ShardSpin * q.y, 0});
            }
            // The shards are detached by now, so they outlive the figure and vanish two seconds
            // later.
            world.Destroy(*shard, ShardSeconds);
        }
    }
    world.Destroy(GetObject());
}

void LevelHubEyeTarget::Describe(engine::Fields<LevelHubEyeTarget>& f) {
    f.Add("_distance", &LevelHubEyeTarget::_distance)
        .Add("_direction", &LevelHubEyeTarget::_direction)
        .Add("_lookTimeMin", &LevelHubEyeTarget::_lookTimeMin)
        .Add("_lookTimeMax", &LevelHubEyeTarget::_lookTimeMax);
}

void LevelHubEyeTarget::Start() {
    // Recorded before the first Move, which measures its glances from here and returns here.
    _startPlace = GetObject().LocalPosition();
    Move();
}

float LevelHubEyeTarget::Pause() { return GetWorld().Random().Range(_lookTimeMin, _lookTimeMax); }

void LevelHubEyeTarget::Move() {
    engine::Random& random = GetWorld().Random();
    const float d = _distance.empty() ? 0.0f : Vexmor::Utils::RandomElement(_distance, random);
    // -1 or 0: a glance goes level or down, never up.
    const int k = random.Range(-1, 1);
    // Drawn apart from d, so the sideways and the downward reach vary independently. With h at 2
    // and k at -1 the height is -1.
    const float h = _distance.empty() ? 0.0f : Vexmor::Utils::RandomElement(_distance, random);
    const engine::Vec3 glance{_startPlace.x + _direction.x * d, h * static_cast<float>(k) * 0.5f,
                              _startPlace.z + _direction.z * d};
    engine::Object& o = GetObject();
    // A duration of 0 makes each move a jump after its pause. Move is called again only when the
    // return has ended, so one call from Start keeps a single chain going; a further call from
    // elsewhere would add a second.
    engine::tween::MoveLocal(o, glance, 0).SetDelay(Pause()).OnComplete([this] {
        engine::tween::MoveLocal(GetObject(), _startPlace, 0).SetDelay(Pause()).OnComplete([this] { Move(); });
    });
}
