#pragma once
// The town as the game opens it, in Play mode, with what the town's play tests ask of it: the mode, pictures for
// looking at (written when TERVANSK_SHOTS names a folder) and the people the scene places.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/firstperson/items/LevelGun.h"

namespace playtest {

class TownPlayTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        Launch("Tervansk");
        Wait(1.5);
    }
    std::string Mode() { return Ask({{"do", "status"}})["mode"].get<std::string>(); }
    // A character the scene places among the level's items.
    LevelItemCharacter* Named(const std::string& name) {
        std::vector<LevelItemCharacter*> all;
        driver->World().FindAll(all, true);
        for (LevelItemCharacter* c : all)
            if (c->GetObject().Path().rfind(std::string("Level/Items/") + name, 0) == 0) return c;
        ADD_FAILURE() << "no " << name;
        return nullptr;
    }
    static CharacterAi& AiOf(LevelItemCharacter& c) { return *dynamic_cast<CharacterAi*>(c.AiHost()); }
    LevelItemPlayer& Player() { return *One<LevelItemPlayer>(); }
    float DistanceToPlayer(LevelItemCharacter& c) {
        const engine::Vec3 a = c.GetObject().Position(), b = Player().GetObject().Position();
        return glm::distance(engine::Vec2(a.x, a.z), engine::Vec2(b.x, b.z));
    }
    // A pistol set down before the player's feet, aimed at and taken with the interact key.
    bool TakePistol() {
        const engine::Vec3 p = Player().GetObject().Position();
        const Json gun = Ask({{"do", "spawn"}, {"item", "Pistol"}, {"at", {p.x, 0.4f, p.z + 1.5f}}});
        Wait(0.5);
        Ask({{"do", "aim"}, {"id", gun["id"]}});
        Key("F");
        Wait(0.7);
        return dynamic_cast<FPC::LevelGun*>(One<FPC::ItemManager>()->CurrentLevelItem()) != nullptr;
    }
    // Aims at the object by the driver's id and pulls the trigger once.
    void ShootAt(uint64_t id) {
        Ask({{"do", "aim"}, {"id", id}});
        // The gun follows the view a frame late.
        Ask({{"do", "wait"}, {"frames", 2}});
        Ask({{"do", "mouse"}, {"button", 0}, {"state", "down"}});
        Ask({{"do", "wait"}, {"frames", 2}});
        Ask({{"do", "mouse"}, {"button", 0}, {"state", "up"}});
    }
};

}  // namespace playtest
