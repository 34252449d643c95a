#pragma once
// The shared AI states at work: a character that walks the walking mesh of a court and plays its emotions on its
// default layer (one-shots of 1 s, sitting and standing in a loop), driven by the probe behaviour.

#include <memory>
#include <string>

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/ShapeColliders.h"
#include "game/ai/AiDraw.h"
#include "game/characters/animation/AnimationLayer.h"
#include "game/characters/body/CharacterMovement.h"
#include "tests/engine/navigation/NavFixture.h"
#include "tests/game/ai/AiFixture.h"

namespace aitest {

inline std::string Emotion(const std::string& key, bool loop, int state = 0) {
    return R"({"Key": ")" + key + R"(", "Clips": [{"Name": ")" + key + R"(", "Chance": 1, "Time": 1}], "Loop": )" +
           (loop ? "true" : "false") + R"(, "State": )" + std::to_string(state) + "}";
}

class StatesTest : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        // Limbs where looking around finds them.
        limbLayer = 9;  // RagDoll, as the people of the content have them
        WriteAiCharacter("Thinker", R"("ProbeBehaviour": {})");
        WriteCharacter("Dummy", "CharacterHealthSystem", R"("CharacterDeathUsual": {"_character": "@."},)");
        Write("Game/Prefabs/Level/Items/Characters/Walker.json", WalkerTemplate());
    }
    // The court's walking mesh and its ground (top at 0; a wall along z = 0 from the west edge to x = 6).
    void Court() {
        if (court) return;
        court = true;
        OpenMapOnce();  // opening a map takes the map's own walking mesh
        world->AddSystem<engine::NavigationSystem>().SetNavMesh(enginetest::WallCourtMesh());
        engine::Object& ground = world->CreateObject("Ground");
        ground.SetLayer(15);
        ground.SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({40, 1, 40});
    }
    LevelItemCharacter& Walker(engine::Vec3 at = {-5, 0, -5}) {
        Court();
        return Spawn("Walker", at);
    }
    static CharacterMovement& Movement(LevelItemCharacter& c) { return *c.Movement(); }
    static AnimationLayer& Layer(LevelItemCharacter& c) { return *c.AnimatorController()->GetByName("Default"); }
    static std::string Playing(LevelItemCharacter& c) { return Layer(c).GetCurrentStateKey(); }
    static engine::Vec3 Destination(LevelItemCharacter& c) {
        return c.GetObject().GetComponent<engine::NavAgent>()->Destination();
    }
    void Draws(std::initializer_list<int> draws) { AiDraw::Force(*world, draws); }
    template <class T>
    static T* Current(LevelItemCharacter& c) {
        return Probes(c).GetCurrentState<T>();
    }

private:
    // The AI character with a walking agent and an animation layer of its own.
    std::string WalkerTemplate() const {
        return R"({"base": "Game/Prefabs/Level/Items/Characters/Thinker", "components": {
            "CharacterMovement": {"_character": "@.", "_agent": "@."},
            "NavAgent": {"_speed": 1.4, "_acceleration": 8, "_stoppingDistance": 0.3, "_radius": 0.35,
                         "_height": 1.8, "_updateRotation": false},
            "AnimationLayer": {"_name": "Default", "_animations": [{"Id": "Human", "Animations": [)" +
               Emotion("Idle", true) + "," + Emotion("Greetings", false) + "," + Emotion("Laugh", false) + "," +
               Emotion("Tarrified", false) + "," + Emotion("Sit", true) + "," + Emotion("Idle", true, 99) +
               R"(]}]},
            "AnimationController": {"Layers": ["@."]},
            "Rigidbody": {"constraints": 63},
            "LevelItemCharacter": {"_animationController": "@.",
                                   "_settings": {"MoveSpeed": 2, "RotateSpeed": 5, "CanEquip": true}}}})";
    }
    bool court = false;
};

}  // namespace aitest
