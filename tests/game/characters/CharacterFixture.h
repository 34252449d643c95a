#pragma once
// A level with one small character: a root body with the receiver collider, five limbs (hips, chest, head, left
// upper leg, right lower arm) with their own bodies, a whole-body health of 100 and a ragdoll, standing in Play mode.

#include <string>

#include "engine/physics/Rigidbody.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/CharacterDamageReceiver.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/characters/deaths/CharacterDeath.h"
#include "game/level/LevelMessages.h"
#include "tests/game/level/LevelFixture.h"

namespace chartest {

inline std::string Limb(const std::string& name, const std::string& bone, float y, const std::string& extra = "",
                        const std::string& kind = "LevelCharacterPart") {
    return R"({"name": ")" + name + R"(", "position": [0, )" + std::to_string(y) + R"(, 0], "components": {")" + kind +
           R"(": {"_character": "@..", "BoneType": ")" + bone + R"("},)" + extra +
           R"( "Rigidbody": {"mass": 5}, "SphereCollider": {"radius": 0.12}}})";
}

class CharacterTest : public leveltest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        WriteCharacter("Dummy", "CharacterHealthSystem", R"("CharacterDeathUsual": {"_character": "@."},)");
    }
    // settings: extra fields of the character's settings record, as JSON members; fields: more of the character's;
    // children: more child objects, as JSON objects.
    void WriteCharacter(const std::string& name, const std::string& health, const std::string& extraComponents,
                        const std::string& settings = R"("PartsCanBeCute": true, "CanDrop": true)",
                        const std::string& headAndChest = "LevelCharacterPart", const std::string& fields = "",
                        const std::string& children = "") {
        Write("Game/Prefabs/Level/Items/Characters/" + name + ".json",
              R"({"components": {
                  "LevelItemCharacter": {"_healthSystem": "@.", "_characterRagDoll": "@.", "_settings": {)" +
                  settings + R"(},
                      "_limbs": ["@Hips", "@Chest", "@Head", "@LeftUpperLeg", "@RightLowerArm"])" +
                  fields + R"(},
                  ")" +
                  health + R"(": {"_character": "@."},
                  "CharacterRagDoll": {"_character": "@."},)" +
                  extraComponents + R"(
                  "Rigidbody": {"mass": 60}},
                "children": [)" +
                  OnLayer(Limb("Hips", "Hips", 1.0f)) + "," + OnLayer(Limb("Chest", "Chest", 1.4f, "", headAndChest)) +
                  "," + OnLayer(Limb("Head", "Head", 1.75f, "", headAndChest)) + "," +
                  OnLayer(Limb("LeftUpperLeg", "LeftUpperLeg", 0.6f)) + "," +
                  OnLayer(Limb("RightLowerArm", "RightLowerArm", 1.3f)) + (children.empty() ? "" : "," + children) +
                  R"(,
                  {"name": "Receiver", "components": {"CharacterDamageReceiver": {"_character": "@.."},
                                                      "CapsuleCollider": {"radius": 0.3, "height": 1.8}}}
                ]})");
    }
    // The physics layer of the limbs written from now on; -1 leaves the default.
    int limbLayer = -1;
    std::string OnLayer(const std::string& limb) const {
        return limbLayer < 0 ? limb : R"({"layer": )" + std::to_string(limbLayer) + ", " + limb.substr(1);
    }
    LevelItemCharacter& Spawn(const std::string& name = "Dummy", engine::Vec3 at = {0, 0, 0}) {
        OpenMapOnce();
        engine::Object* o = world->Instantiate("Game/Prefabs/Level/Items/Characters/" + name, at,
                                               engine::Quat(1, 0, 0, 0), Master().Field());
        EXPECT_NE(o, nullptr);
        auto& c = *o->GetComponent<LevelItemCharacter>();
        // Placed as the catalogue places it: awake at once.
        c.SetSpawnedFromUi();
        c.Spawned();
        Frames(2);
        return c;
    }
    void OpenMapOnce() {
        if (opened) return;
        opened = true;
        OpenMap();
        Master().StartMode(GameModeE::Play);
    }
    static HitInformation Hit(int damage, HitInformation::HitType type, engine::Vec3 place,
                              LevelEntity* owner = nullptr) {
        HitInformation h;
        h.Damage = damage;
        h.Type = type;
        h.Place = place;
        h.Owner = owner;
        h.Direction = {0, 0, 1};
        return h;
    }
    static LevelCharacterPart& Part(LevelItemCharacter& c, BoneType bone) { return *c.GetLimb(bone); }
    bool opened = false;
};

}  // namespace chartest
