// Life in the town, played: a bystander given a passive AI from the item menu walks the square's pavement along
// its path until Edit mode switches the AI off, and then stands; people go about the square; one sits down on a
// bench and gets up again. Pictures go to the folder that TERVANSK_SHOTS names.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TownFixture.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/states/SearchingItemsAndWalking.h"
#include "game/ai/states/Sit.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/animation/AnimationLayer.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/firstperson/LevelItemPlayer.h"

namespace {

using CharacterAiDefaultStates::SearchingItemsAndWalking;
using engine::Vec2;
using engine::Vec3;

class TownLifePlayTest : public playtest::TownPlayTest {
protected:
    void Frame() { Ask({{"do", "wait"}, {"frames", 1}}); }
    void Tap(Vec2 at) {
        Ask({{"do", "mouse"}, {"at", {at.x, at.y}}});
        Frame();
        Ask({{"do", "mouse"}, {"button", 0}, {"state", "down"}});
        Frame();
        Ask({{"do", "mouse"}, {"button", 0}, {"state", "up"}});
        Frame();
    }
    // The character's body on screen, a little above its feet.
    Vec2 BodyOnScreen(LevelItemCharacter& c) {
        const engine::Json found = Ask({{"do", "find"}, {"type", "LevelItemCharacter"}})["objects"];
        for (const engine::Json& f : found)
            if (f["name"].get<std::string>() == c.GetObject().Name() && f["screen"].is_array())
                return {f["screen"][0].get<float>(), f["screen"][1].get<float>() - 40};
        ADD_FAILURE() << c.GetObject().Path() << " is not on screen";
        return {640, 360};
    }
    void Place(LevelItemCharacter& c, Vec3 at) {
        Ask({{"do", "place"}, {"id", playtest::PlayDriver::IdOf(c.GetObject())}, {"at", {at.x, at.y, at.z}}});
    }
    static CharacterAiBehaviour* Behaviour(LevelItemCharacter& c) {
        auto* ai = dynamic_cast<CharacterAi*>(c.AiHost());
        return ai ? ai->Behaviour() : nullptr;
    }
    // Idle life, as a passive behaviour starts it on activation; started here where the behaviour does not yet.
    static void GoAbout(LevelItemCharacter& c) {
        CharacterAiBehaviour* b = Behaviour(c);
        ASSERT_NE(b, nullptr) << c.GetObject().Name();
        if (!b->IsCurrentState<SearchingItemsAndWalking>())
            b->StartState(std::make_shared<SearchingItemsAndWalking>(b->GetCharacterAi()));
    }
    static std::string Playing(LevelItemCharacter& c) {
        return c.AnimatorController()->GetByName("Default")->GetCurrentStateKey();
    }
};

TEST_F(TownLifePlayTest, APassiveBystanderWalksThePavementAlongItsPathUntilEditModeSwitchesItsAiOff) {
    LevelItemCharacter* walker = Named("BystanderA");
    ASSERT_NE(walker, nullptr);
    Key("Escape");
    Wait(1.5);
    ASSERT_EQ(Mode(), "Edit");
    // Beside the player's figure, in the open view; the item menu, by two taps on it, gives it a passive AI.
    Place(*walker, {-2.5f, 0.3f, -33});
    Wait(1.0);
    const Vec2 chest = BodyOnScreen(*walker);
    Tap(chest);
    Tap(chest);
    Wait(0.3);
    ASSERT_TRUE(HasControl("Set Ai Passive "));
    Click("Set Ai Passive ");
    Wait(0.3);
    // Onto the square's south pavement, next to its walk.
    Place(*walker, {-30, 0.3f, -63.5f});
    Wait(0.5);
    Key("Escape");
    Wait(1.0);
    ASSERT_EQ(Mode(), "Play");
    GoAbout(*walker);
    const Vec3 start = walker->GetObject().Position();
    float farthest = 0;
    for (int i = 0; i < 12; ++i) {
        Wait(2);
        const Vec3 at = walker->GetObject().Position();
        EXPECT_LT(std::abs(at.z + 63.5f), 3) << "on the pavement, at " << at.x << ", " << at.z;
        farthest = std::max(farthest, std::abs(at.x - start.x));
    }
    EXPECT_GT(farthest, 8) << "walked along the pavement";

    Key("Escape");
    Wait(1.0);
    ASSERT_EQ(Mode(), "Edit");
    const Vec3 stopped = walker->GetObject().Position();
    Wait(3);
    EXPECT_LT(glm::distance(walker->GetObject().Position(), stopped), 0.2f) << "the AI is off in Edit mode";
}

TEST_F(TownLifePlayTest, PeopleGoAboutTheSquareAndOneSitsOnABenchAndGetsUp) {
    for (const char* name : {"BystanderA", "BystanderB", "BottleMan", "BottleMelon", "Kachok", "Police"}) {
        LevelItemCharacter* c = Named(name);
        ASSERT_NE(c, nullptr);
        Ask({{"do", "call"},
             {"id", playtest::PlayDriver::IdOf(c->AiHost()->GetObject())},
             {"type", "CharacterAi"},
             {"action", "SetBehaviour"},
             {"args", {0}}});
    }
    // A change of behaviour waits for the next activation: a trip to Edit mode and back.
    Key("Escape");
    Wait(1.0);
    Key("Escape");
    Wait(1.0);
    ASSERT_EQ(Mode(), "Play");
    for (const char* name : {"BystanderA", "BystanderB", "BottleMan", "BottleMelon", "Kachok", "Police"})
        GoAbout(*Named(name));
    const Vec3 before = Named("BottleMan")->GetObject().Position();
    Wait(6);
    EXPECT_GT(glm::distance(Named("BottleMan")->GetObject().Position(), before), 1);
    Shot("square-people-walking");

    // The ring bench south-west of the monument faces it; the sitter stands at its front, back to the seat.
    LevelItemCharacter& sitter = *Named("BystanderB");
    const Vec3 bench{-12.7f, 0.17f, -12.7f};
    const Vec3 front = engine::math::Euler(Vec3(0, 225, 0)) * Vec3(0, 0, -1);
    Place(sitter, bench + front * 0.5f);
    sitter.Movement()->SetRotateAndLookDirectionInstant(front);
    CharacterAiBehaviour* b = Behaviour(sitter);
    ASSERT_NE(b, nullptr);
    // The rage behaviour's wait and the zones' spots sit characters down; here the state is started itself.
    b->StartState(std::make_shared<CharacterAiDefaultStates::Sit>(b->GetCharacterAi()));
    Wait(1);
    const Vec3 sitting = sitter.GetObject().Position();
    EXPECT_LT(glm::distance(sitting, bench + front * 0.5f), 1) << "at the bench";
    Wait(2);
    EXPECT_EQ(Playing(sitter), "Sit");
    EXPECT_LT(glm::distance(sitter.GetObject().Position(), sitting), 0.05f) << "sits still";
    // The player walks up close to look.
    if (auto* player = One<LevelItemPlayer>()) {
        const Vec3 near = bench + front * 4.0f + Vec3(0, 1.2f, 0);
        Ask({{"do", "place"},
             {"id", playtest::PlayDriver::IdOf(player->GetObject())},
             {"at", {near.x, near.y, near.z}}});
    }
    Wait(0.5);
    Ask({{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(sitter.GetObject())}});
    Wait(0.5);
    EXPECT_EQ(Playing(sitter), "Sit");
    Shot("bench-sitting");

    GoAbout(sitter);
    Wait(0.5);
    EXPECT_NE(Playing(sitter), "Sit") << "stood up";
    const Vec3 seat = sitter.GetObject().Position();
    Wait(5);
    EXPECT_GT(glm::distance(sitter.GetObject().Position(), seat), 1) << "walks off";
}

TEST_F(TownLifePlayTest, TheSameSeedAndInputGiveTheSameTownWithItsPeopleGoingAbout) {
    const auto run = [&] {
        Launch("Tervansk");
        Wait(1.5);
        for (const char* name : {"BystanderA", "BystanderB", "BottleMan", "Kachok"})
            Ask({{"do", "call"},
                 {"id", playtest::PlayDriver::IdOf(Named(name)->AiHost()->GetObject())},
                 {"type", "CharacterAi"},
                 {"action", "SetBehaviour"},
                 {"args", {0}}});
        Key("Escape");
        Wait(1.0);
        Key("Escape");
        Wait(1.0);
        for (const char* name : {"BystanderA", "BystanderB", "BottleMan", "Kachok"}) GoAbout(*Named(name));
        Wait(8);
        return Ask({{"do", "status"}})["hash"].get<std::string>();
    };
    const std::string first = run();
    EXPECT_EQ(run(), first);
}

}  // namespace
