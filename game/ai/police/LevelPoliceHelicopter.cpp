/*
 * Flies a helicopter to the player, lets officers down by parachute and flies away again. Init
 * starts the flight, and Update runs the phase whose flag is set: _movingPosition, then _landing,
 * _returning and _returningGo, each phase raising the next flag when it ends. The object's own
 * transform carries position and heading, while the pitch is animated separately on _root. The
 * last phase destroys the object.
 */
#include "game/ai/police/LevelPoliceHelicopter.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "framework/common/Layers.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/firstperson/LevelItemPlayer.h"

namespace {
constexpr float NoseDown = 30;
constexpr float NoseDownSeconds = 1;
constexpr float LevelSeconds = 2;
constexpr float SideOn = 90;
constexpr float SideOnSeconds = 1;
constexpr float BobHeight = 1;
constexpr float BobSeconds = 0.5f;
constexpr float DropBelow = 2;
constexpr float ParachuteAbove = 1;
constexpr float FlyTurnRate = 10;
constexpr float ReturnTurnRate = 2;
constexpr float RotorTurnSeconds = 0.25f;
constexpr float ImmortalForEver = -1;

// An officer hanging under the parachute has no walking, no mind of his own and no harm to take.
void Hang(LevelItemCharacter& officer, bool hanging) {
    // Agent, AI and immortality are switched together, so whoever hangs an officer must also
    // release him, or he stays idle and unhurt for ever.
    if (CharacterMovement* m = officer.Movement()) m->EnableAgent(!hanging);
    if (auto* ai = dynamic_cast<CharacterAi*>(officer.AiHost())) ai->Activate(!hanging);
    officer.SetImmortal(hanging ? ImmortalForEver : 0);
}
}  // namespace

void LevelPoliceHelicopter::Describe(engine::Fields<LevelPoliceHelicopter>& f) {
    using C = LevelPoliceHelicopter;
    f.Add("_parashute", &C::_parashute)
        .Add("_root", &C::_root)
        .Add("_rotor", &C::_rotor)
        .Add("_spawnNpc", &C::_spawnNpc)
        .Add("_spawnCount", &C::_spawnCount);
}

void LevelPoliceHelicopter::OnStart() {
    // Each loop adds its 360 degrees to where the last one ended, so the rotor spins evenly at
    // four turns a second without end.
    if (engine::Object* rotor = _rotor.Get())
        engine::tween::RotateLocalBy(*rotor, {0, 360, 0}, RotorTurnSeconds)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Incremental);
}

void LevelPoliceHelicopter::Init(LevelItemPlayer* p) {
    _player = engine::Ref<LevelItemPlayer>(p);
    // FlyBack returns here, so the helicopter must be put in its starting place before Init is
    // called.
    _startPosition = GetObject().Position();
    _movingPosition = true;
    StartMove();
}

void LevelPoliceHelicopter::StartMove() {
    if (engine::Object* root = _root.Get())
        engine::tween::RotateLocal(*root, engine::math::Euler({NoseDown, 0, 0}), NoseDownSeconds);
}

void LevelPoliceHelicopter::Stop() {
    if (engine::Object* root = _root.Get()) engine::tween::RotateLocal(*root, engine::Quat(1, 0, 0, 0), LevelSeconds);
}

void LevelPoliceHelicopter::MoveTowards(engine::Vec3 to, float speed, float dt) {
    engine::Object& me = GetObject();
    const engine::Vec3 way = to - me.Position();
    const float distance = glm::length(way);
    // The step is cut to the distance left, so it cannot overshoot: a step of 0.5 with 0.3 to go
    // moves 0.3. The check also avoids dividing by zero on arrival.
    if (distance > 0.00001f) me.SetPosition(me.Position() + way * (std::min(speed * dt, distance) / distance));
}

void LevelPoliceHelicopter::TurnTowards(engine::Vec3 point, float factor) {
    engine::Object& me = GetObject();
    const engine::Vec3 own = me.Position();
    // The height difference is dropped, so this turns the heading and never pitches the body. A
    // point straight above or below gives no direction and leaves the rotation alone.
    const engine::Vec3 flat(point.x - own.x, 0, point.z - own.z);
    if (glm::length(flat) < 0.00001f) return;
    // The factor is the share of the remaining turn: a rate of 10 and a frame of 0.02 s cover a
    // fifth of it.
    me.SetRotation(
        engine::math::Slerp(me.Rotation(), engine::math::LookRotation(flat), glm::clamp(factor, 0.0f, 1.0f)));
}

void LevelPoliceHelicopter::Update() {
    engine::World& world = GetWorld();
    const double now = world.Time().Time();
    const float dt = world.Time().DeltaTime();
    if (_movingPosition)
        if (LevelItemPlayer* p = _player.Get()) FlyIn(*p, dt);
    if (_landing && _spawnCd <= now) Drop(now);
    if (_returning) Circle(now, dt);
    if (_returningGo) FlyBack(dt);
}

void LevelPoliceHelicopter::FlyIn(LevelItemPlayer& player, float dt) {
    engine::Object& me = GetObject();
    // Worked out anew each frame, so the approach follows a moving player.
    const engine::Vec3 target = player.GetObject().Position() + engine::Vec3(0, FlyHeight, 0);
    MoveTowards(target, FlySpeed, dt);
    TurnTowards(player.GetObject().Position(), FlyTurnRate * dt);
    if (glm::distance(me.Position(), target) >= ArriveDistance) return;
    _movingPosition = false;
    _landing = true;
    // Ends tweens still running on this object, so they do not compete with the sideways turn for
    // its rotation.
    engine::tween::Kill(me);
    engine::tween::RotateLocalBy(me, {0, SideOn, 0}, SideOnSeconds);
    _spawnCd = GetWorld().Time().Time() + DropPause;
    Stop();
}

void LevelPoliceHelicopter::Drop(double now) {
    engine::Object& me = GetObject();
    // Once the count is reached, the circle's centre is set to one side. With _returnDir at -1 the
    // two minus signs cancel, and it lies CircleRadius to the helicopter's right.
    if (_spawned >= _spawnCount) {
        _landing = false;
        _returning = true;
        _returnDir = -1;
        _returningTimer = now + CircleSeconds;
        _returningCenter = me.Position() - me.Right() * CircleRadius * static_cast<float>(_returnDir);
        StartMove();
        return;
    }
    // A zero vector means that no ground has been found yet. Once found, the point is kept and
    // serves every later officer too.
    if (glm::length(_ground) < 0.00001f) {
        const auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
        auto hit = physics ? physics->Raycast(me.Position(), {0, -1, 0}, GroundCast,
                                              Vexmor::Layers::GetRoughLayersWithoutItems())
                           : std::nullopt;
        // Over nothing solid it hovers and tries again next frame.
        if (!hit) return;
        _ground = hit->point;
    }
    _spawnCd = now + DropPause;
    // Two yoyo loops lift it by 1 m in half a second and bring it back in another, so the height
    // is unchanged after each drop.
    engine::tween::MoveLocal(me, me.LocalPosition() + engine::Vec3(0, BobHeight, 0), BobSeconds)
        .SetLoops(2, engine::LoopType::Yoyo);
    DropOfficer();
    // Counted even if DropOfficer failed, so an unusable _spawnNpc cannot keep the helicopter
    // hovering: with a count of 3 it leaves after three attempts.
    ++_spawned;
}

void LevelPoliceHelicopter::DropOfficer() {
    engine::World& world = GetWorld();
    engine::Object* field = Master() ? Master()->LevelField() : nullptr;
    const engine::Vec3 at = GetObject().Position() - engine::Vec3(0, DropBelow, 0);
    engine::Object* made =
        _spawnNpc.empty() ? nullptr : world.Instantiate(_spawnNpc, at, engine::Quat(1, 0, 0, 0), field);
    auto* officer = made ? made->GetComponent<LevelItemCharacter>() : nullptr;
    if (!officer) {
        engine::Log::Error("Helicopter {} cannot drop {}", GetObject().Path(), _spawnNpc);
        // An object that was made but is no character is removed again and not left in the level.
        if (made) world.Destroy(*made);
        return;
    }
    // The parachute is made as a child of the officer and so comes down with him.
    engine::Ref<engine::Object> chute;
    if (!_parashute.empty())
        if (engine::Object* c =
                world.Instantiate(_parashute, at + engine::Vec3(0, ParachuteAbove, 0), engine::Quat(1, 0, 0, 0), made))
            chute = engine::Ref<engine::Object>(*c);
    // The callbacks run over the following seconds, in which the officer may be destroyed, so they
    // hold references and check them instead of keeping pointers.
    engine::Ref<LevelItemCharacter> ref(*officer);
    Hang(*officer, true);
    engine::tween::Move(*made, _ground, ParachuteSeconds)
        .SetEase(engine::Ease::Linear)
        .OnUpdate([ref] {
            // Repeated at each step of the descent, so an agent or AI switched on by something
            // else in the meantime is switched off again before he lands.
            if (LevelItemCharacter* o = ref.Get()) Hang(*o, true);
        })
        .OnComplete([ref, chute] {
            if (LevelItemCharacter* o = ref.Get()) Hang(*o, false);
            if (engine::Object* c = chute.Get()) c->GetWorld().Destroy(*c);
        });
}

void LevelPoliceHelicopter::Circle(double now, float dt) {
    engine::Object& me = GetObject();
    const engine::Quat turn =
        engine::math::AngleAxis(dt * -CircleRate * static_cast<float>(_returnDir), engine::math::Up);
    // The offset from the centre and the heading are turned by the same angle, which keeps the
    // distance to the centre and the nose at a constant angle to the circle.
    me.SetPosition(_returningCenter + turn * (me.Position() - _returningCenter));
    me.SetRotation(turn * me.Rotation());
    if (_returningTimer > now) return;
    _returning = false;
    _returningGo = true;
}

void LevelPoliceHelicopter::FlyBack(float dt) {
    MoveTowards(_startPosition, ReturnSpeed, dt);
    TurnTowards(_startPosition, ReturnTurnRate * dt);
    if (glm::distance(GetObject().Position(), _startPosition) < GoneDistance) {
        // Cleared before the destruction, so a further Update would not request it a second time.
        _returningGo = false;
        GetWorld().Destroy(GetObject());
    }
}
