#pragma once
// A character's AI host, as far as the level and first-person play need it: the level's switch of every
// character's AI, and the player's sight of its character, passed on to whatever behaviour listens. The behaviours
// come with the AI subsystem.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class LevelEntity;

class CharacterAi : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterAi>&) {}

    // Raised with the player each time the player's view finds this character first.
    engine::Event<LevelEntity*> OnSeeByPlayerEvent;

    void OnSeeByPlayer(LevelEntity* player) { OnSeeByPlayerEvent.Invoke(player); }

    // Stores the switch and activates or deactivates the AI when that differs from its activation.
    void SetEnable(bool a) {
        _enable = a;
        if (a != _active) Activate(a);
    }
    void Activate(bool a) { _active = a; }
    bool IsEnable() const { return _enable; }
    bool IsActive() const { return _active; }

private:
    bool _enable = false;
    bool _active = false;
};
