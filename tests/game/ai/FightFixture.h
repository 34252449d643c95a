#pragma once
// Fighters on a floor: kinds whose standing bodies are on the characters' layer, as in the game, so that sight
// passes them, with limbs that the look-around queries find, and a gun to hand them. A walking mesh covers the
// floor from x = -60 to 200 and z = -60 to 60; the fighters have no agents, so they stand where they are placed.

#include <string>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/scene/World.h"
#include "game/firstperson/items/LevelGun.h"
#include "tests/engine/navigation/NavFixture.h"
#include "tests/game/ai/AiFixture.h"

namespace aitest {

class FightTest : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        limbLayer = 9;  // RagDoll, as the people of the content have them
        Write("Game/Data/Weapons/Gun.json", R"({"Type": "Pistol", "weaponDamage": 25, "ShotsOnMagazine": 50})");
        Write("Game/Data/Items/Gun.json", R"({"_name": "Gun", "_category": "Weapons"})");
        Write("Game/Prefabs/Level/Items/Weapons/Gun.json",
              R"({"components": {"LevelGun": {"_data": "Gun", "WeaponObject": "Game/Data/Weapons/Gun"}}})");
    }
    // behaviour and fields as for WriteAiCharacter.
    void WriteKind(const std::string& name, const std::string& behaviour, const std::string& fields) {
        WriteAiCharacter(name + "Body", behaviour, fields, R"("PartsCanBeCute": true, "CanEquip": true)");
        Write("Game/Prefabs/Level/Items/Characters/" + name + ".json",
              R"({"base": "Game/Prefabs/Level/Items/Characters/)" + name + R"(Body", "layer": 8})");
    }
    LevelItemCharacter& Spawn(const std::string& name, engine::Vec3 at = {0, 0, 0}) {
        OpenMapOnce();
        if (!floor.Get()) {
            engine::Object& o = world->CreateObject("Floor");
            o.SetLayer(15);
            o.SetPosition({0, -0.5f, 0});
            o.AddComponent<engine::BoxCollider>().SetSize({800, 1, 800});
            floor = engine::Ref<engine::Object>(&o);
            engine::NavMeshSource source;
            enginetest::AddSlab(source, {-60, -0.5f, -60}, {200, 0, 60});
            world->AddSystem<engine::NavigationSystem>().SetNavMesh(engine::NavMesh::Build(source));
        }
        return AiTest::Spawn(name, at);
    }
    void GiveGun(LevelItemCharacter& c) {
        engine::Object* o = world->Instantiate("Game/Prefabs/Level/Items/Weapons/Gun", c.GetObject().Position(),
                                               engine::Quat(1, 0, 0, 0), Master().Field());
        ASSERT_NE(o, nullptr);
        // Held in the right hand, where a character without a hand bone of its own holds it.
        c.SetEquipPoint(c.GetEquipPart());
        ASSERT_TRUE(c.TryEquip(o->GetComponent<FPC::LevelGun>()));
    }
    engine::Ref<engine::Object> floor;
};

}  // namespace aitest
