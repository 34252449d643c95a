#pragma once
// A character's AI host, as far as first-person play needs it: it is told when the player sees its character and
// passes that on to whatever behaviour listens. The behaviours come with the AI subsystem.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class LevelEntity;

class CharacterAi : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterAi>&) {}

    // Raised with the player each time the player's view finds this character first.
    engine::Event<LevelEntity*> OnSeeByPlayerEvent;

    void OnSeeByPlayer(LevelEntity* player) { OnSeeByPlayerEvent.Invoke(player); }
};
