#pragma once
// Walkers of the pavements: a route of 5 to 9 unvisited points near the character, walked with a navigation
// agent that moves the character (the usual walker) or with accelerations of its body along the agent's plan.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/System.h"
#include "game/characters/modular/CharacterModular.h"

namespace engine {
class NavAgent;
}
class CharacterAnimationModule;
class CharacterMoveModuleUsual;
class LevelSideWalks;

class CharacterMoveModule : public CharacterModule {
public:
    // A route remembers this many points, drawn from MinWay up to MaxWay, before it starts over.
    static constexpr int MinWay = 5, MaxWay = 10;
    // Seconds, drawn the same way, before a route starts over while walking.
    static constexpr int MinResetSeconds = 5, MaxResetSeconds = 10;
    // How far a route looks for its next point at first.
    static constexpr float SearchDistance = 3;
    static void Describe(engine::Fields<CharacterMoveModule>& f);

    float MoveSpeed = 5;
    bool IsMoving() const { return _isMoving; }

    virtual void Move(engine::Vec3 point) = 0;
    virtual void Stop() = 0;
    // The next point of the route; false (point zero) when there is none.
    virtual bool GetNextPoint(engine::Vec3& point);
    // Starts the route again from the point nearest the character.
    void ResetMove();
    const std::vector<engine::Vec3>& PreviousPlaces() const { return _prevPlaces; }

protected:
    void OnInitialize() override;
    double Now() const;
    engine::Vec3 Bottom() const;
    // Adds the planning agent to the character's object and stands the character on the nearest point.
    engine::NavAgent* PlaceOnSideWalk();
    void Play(const char* key);

    engine::Ref<CharacterAnimationModule> _animationModule;
    engine::Ref<LevelSideWalks> _levelSideWalks;
    engine::Ref<engine::NavAgent> _agent;
    std::vector<engine::Vec3> _prevPlaces;
    int _maxWayDistance = 0;
    double _waitTime = 0;
    bool _isMoving = false;
};

// Walks with its agent; only so many walkers set off while others move.
class CharacterMoveModuleUsual : public CharacterMoveModule {
public:
    // A standing walker sets off only while at most this many others walk.
    static constexpr int MaxMovingOthers = 7;
    static constexpr float ArriveSlack = 0.2f;
    static void Describe(engine::Fields<CharacterMoveModuleUsual>& f);

    void Move(engine::Vec3 point) override;
    void Stop() override;
    bool GetNextPoint(engine::Vec3& point) override;
    void Update() override;
    void OnDisable() override;

protected:
    void OnInitialize() override;
    void OnOnDestroy() override;

private:
    double _t = 0;
    double _cd = 0;
};

// Plans with its agent and drives its body with accelerations toward the path's next corner.
class CharacterMoveRigidbodyModule : public CharacterMoveModule {
public:
    static constexpr float ArriveDistance = 0.5f;
    static void Describe(engine::Fields<CharacterMoveRigidbodyModule>& f);

    void Move(engine::Vec3 point) override;
    void Stop() override;
    void Update() override;
    void FixedUpdate() override;

protected:
    void OnInitialize() override;

private:
    double _resetMoveTIme = 0;
};

// The usual walkers of a world that are walking now.
struct MovingWalkers final : engine::System {
    std::vector<engine::Ref<CharacterMoveModuleUsual>> list;
    // Those still there: one destroyed on its way counts no more.
    int Count() const;
    bool Has(const CharacterMoveModuleUsual& walker) const;
    void Add(CharacterMoveModuleUsual& walker);
    void Remove(const CharacterMoveModuleUsual& walker);
};
