#pragma once
// The police helicopter of an alarm: flies to a point above the player, turns side on, drops its officers on
// parachutes one after another onto the ground below, circles away and flies back to where it came from, where
// it removes itself. It never looks at the alarm: once sent, it finishes its flight.

#include <string>

#include "engine/math/Math.h"
#include "framework/level/LevelMaster.h"

class LevelItemPlayer;
class LevelItemCharacter;

class LevelPoliceHelicopter : public Vexmor::LevelBehaviour {
public:
    static void Describe(engine::Fields<LevelPoliceHelicopter>& f);

    static constexpr float FlyHeight = 10;
    static constexpr float FlySpeed = 10;
    static constexpr float ReturnSpeed = 7;
    static constexpr float ArriveDistance = 20;
    static constexpr float GoneDistance = 10;
    static constexpr float DropPause = 2;
    static constexpr float GroundCast = 500;
    static constexpr float ParachuteSeconds = 3;
    static constexpr float CircleSeconds = 1.9f;
    static constexpr float CircleRadius = 20;
    static constexpr float CircleRate = 45;

    // Sent after the player: remembers where it starts and sets off.
    void Init(LevelItemPlayer* p);
    // Nose down for flight.
    void StartMove();
    // Level again.
    void Stop();
    void Update() override;

    int Spawned() const { return _spawned; }
    bool IsFlyingIn() const { return _movingPosition; }
    bool IsDropping() const { return _landing; }
    bool IsReturning() const { return _returning || _returningGo; }

protected:
    void OnStart() override;

private:
    void FlyIn(LevelItemPlayer& player, float dt);
    void Drop(double now);
    void DropOfficer();
    void Circle(double now, float dt);
    void FlyBack(float dt);
    // A step of the chase at the given speed, aimed anew every frame at where the target is now.
    void MoveTowards(engine::Vec3 to, float speed, float dt);
    void TurnTowards(engine::Vec3 point, float factor);

    std::string _parashute;
    engine::Ref<engine::Object> _root;
    // Spun for as long as the helicopter lives.
    engine::Ref<engine::Object> _rotor;
    std::string _spawnNpc;
    int _spawnCount = 3;
    engine::Ref<LevelItemPlayer> _player;
    bool _movingPosition = false;
    bool _landing = false;
    bool _returning = false;
    double _returningTimer = 0;
    bool _returningGo = false;
    int _returnDir = -1;
    engine::Vec3 _returningCenter{0};
    engine::Vec3 _startPosition{0};
    engine::Vec3 _ground{0};
    int _spawned = 0;
    double _spawnCd = 0;
};
