// First-person play in the real game by keys, mouse and fingers: climbing the yard's tower and a town roof by
// their ladders (and falling off when killed there), the first-person screen's interact button (tapped on a phone,
// named with its key on a desktop) and weapon info, and characters told that the player looks at them. Screenshots are
// written for looking at when TERVANSK_SHOTS names a folder.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/interaction/LevelPlayerVision.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/firstperson/movement/Collisions.h"
#include "game/firstperson/movement/Posture.h"
#include "game/firstperson/ui/CombatHud.h"
#include "game/firstperson/ui/UIManager.h"
#include "game/level/items/LevelItem.h"
#include "tests/play/PlayFixture.h"
#include "tools/playtest/QuietTown.h"

namespace {

using engine::Vec3;

class ClimbAndScreenPlayTest : public playtest::PlayTest {
protected:
    LevelItemPlayer& Player() {
        auto* p = One<LevelItemPlayer>();
        if (!p) throw std::runtime_error("no player");
        return *p;
    }
    Vec3 Feet() { return Player().GetObject().Position(); }
    void Hold(const char* key, bool down) { Ask({{"do", "key"}, {"key", key}, {"state", down ? "down" : "up"}}); }
    void AimAt(Vec3 p) { Ask({{"do", "aim"}, {"at", {p.x, p.y, p.z}}}); }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("TERVANSK_SHOTS"))
            Ask({{"do", "shot"}, {"file", std::string(dir) + "/" + name + ".png"}});
    }
    float FlatDistance(Vec3 a, Vec3 b) { return glm::length(engine::Vec2{a.x - b.x, a.z - b.z}); }
    // Looks towards a place on the ground and walks there by W until the feet are within reach of it; false when it
    // takes longer than the seconds.
    bool WalkTo(Vec3 place, float reach, double seconds) {
        AimAt(Vec3{place.x, Feet().y + 0.7f, place.z});
        Hold("W", true);
        for (int frame = 0; frame < seconds * 60; frame += 2) {
            Ask({{"do", "wait"}, {"frames", 2}});
            if (FlatDistance(Feet(), place) < reach) {
                Hold("W", false);
                return true;
            }
        }
        Hold("W", false);
        ADD_FAILURE() << "stopped at " << Feet().x << ", " << Feet().z << " short of " << place.x << ", " << place.z;
        return false;
    }
    // Looks lower and lower at the yard's pistol, on the ground ahead, until the screen offers to take it.
    bool LookDownAtTheYardsPistolUntilOffered() {
        for (float y = 0.2f; y > -0.05f; y -= 0.04f) {
            AimAt(Vec3{0, y, -12.4f});
            Wait(0.1);
            if (One<FPC::UIManager>()->interactUI->ActiveInHierarchy()) return true;
        }
        return false;
    }
    // Pushes W into the ladder ahead until the player's centre stands at the height, or the seconds run out.
    bool ClimbOnto(Vec3 ladder, float top, double seconds, const std::string& shot) {
        AimAt(Vec3{ladder.x, Feet().y + 0.9f, ladder.z});
        auto* climbing = Player().GetObject().GetComponent<FPC::Climbing>();
        bool climbed = false;
        bool shotTaken = false;
        Hold("W", true);
        for (double t = 0; t < seconds; t += 0.1) {
            Wait(0.1);
            climbed |= climbing && climbing->IsClimbing();
            if (climbed && !shotTaken && Feet().y > top - 2) {
                Shot(shot);
                shotTaken = true;
            }
            if (climbed && Player().collisions->isGrounded && Feet().y > top - 0.2f) break;
        }
        Wait(0.4);
        Hold("W", false);
        Wait(0.5);
        return climbed;
    }
};

TEST_F(ClimbAndScreenPlayTest, TheYardsTowerIsClimbedByItsLadderAndLeftByAJumpOffIt) {
    Launch("Yard");
    Wait(1.5);
    const Vec3 ladder{-11.94f, 0, -14};
    ASSERT_TRUE(WalkTo(ladder + Vec3{2, 0, 0}, 0.5f, 6));
    ASSERT_TRUE(ClimbOnto(ladder, 3.9f, 6, "climb-yard-ladder"));
    // On the tower's top, 3 m up, standing on it.
    EXPECT_NEAR(Feet().y - 0.9f, 3.0f, 0.1f);
    EXPECT_TRUE(Player().collisions->isGrounded);
    EXPECT_FALSE(Player().playerState->climbing);
    AimAt(Vec3{0, 1.5f, 5});
    Shot("climb-yard-top");
    // Off the ladder's side by W: a drop of 3 m, below what hurts.
    const float onTop = Feet().y;
    AimAt(Vec3{-6, 1.5f, -14});
    Hold("W", true);
    Wait(1.5);
    Hold("W", false);
    Wait(1);
    EXPECT_LT(Feet().y, onTop - 2.5f);
    EXPECT_TRUE(Player().collisions->isGrounded);
    EXPECT_EQ(Player().Health(), 100);
}

// Death takes the ladder from under the player's hands: it falls to the foot of it, and after the respawn it
// crouches again.
TEST_F(ClimbAndScreenPlayTest, ADeathOnTheLadderDropsThePlayerAndTheRespawnedPlayerCrouches) {
    Launch("Yard");
    Wait(1.5);
    const Vec3 ladder{-11.94f, 0, -14};
    ASSERT_TRUE(WalkTo(ladder + Vec3{2, 0, 0}, 0.5f, 6));
    AimAt(Vec3{ladder.x, Feet().y + 0.9f, ladder.z});
    auto* climbing = Player().GetObject().GetComponent<FPC::Climbing>();
    ASSERT_NE(climbing, nullptr);
    Hold("W", true);
    for (int i = 0; i < 60 && Feet().y < 2.4f; ++i) Wait(0.05);
    ASSERT_TRUE(climbing->IsClimbing());
    Key("M");  // the desktop key that kills the player
    Wait(0.2);
    EXPECT_FALSE(climbing->IsClimbing()) << "a dead player climbed on";
    Wait(1.3);
    EXPECT_NEAR(Feet().y, 0.9f, 0.15f);
    Hold("W", false);
    Wait(3.2);
    Click("RESPAWN");
    Wait(0.5);
    ASSERT_FALSE(Player().IsDead());
    Key("C");
    Wait(1);
    EXPECT_TRUE(Player().playerState->crouching);
    EXPECT_NEAR(Player().characterController->Height(), 1.0f, 0.05f);
}

TEST_F(ClimbAndScreenPlayTest, AShopRoofInTheTownIsReachedByItsLadder) {
    StoreFpsTested();
    Launch("Tervansk");
    Wait(2);
    const Vec3 ladder{-14.7f, 0, -47};
    ASSERT_TRUE(WalkTo(ladder + Vec3{2, 0, 0}, 0.5f, 8));
    const float ground = Feet().y;
    ASSERT_TRUE(ClimbOnto(ladder, ground + 4.8f, 8, "climb-town-ladder"));
    EXPECT_NEAR(Feet().y - ground, 4.8f, 0.15f);
    EXPECT_TRUE(Player().collisions->isGrounded);
    AimAt(Vec3{0, 2, -20});
    Shot("climb-town-roof");
}

TEST_F(ClimbAndScreenPlayTest, TheProvingGroundsContainerStackIsClimbedByItsLadder) {
    Launch("ProvingGround");
    Wait(1.5);
    const Vec3 ladder{-35, 0, 1.89f};
    // Round the ramps, then up to the ladder on the stack's south side.
    ASSERT_TRUE(WalkTo(Vec3{-40, 0, -45}, 1, 8));
    ASSERT_TRUE(WalkTo(ladder + Vec3{0, 0, -2}, 0.5f, 8));
    const float ground = Feet().y;
    ASSERT_TRUE(ClimbOnto(ladder, ground + 5.2f, 8, "climb-proving-ladder"));
    EXPECT_NEAR(Feet().y - ground, 5.2f, 0.15f);
    EXPECT_TRUE(Player().collisions->isGrounded);
}

TEST_F(ClimbAndScreenPlayTest, TheScreensInteractButtonTakesTheGunAndItsWeaponInfoCountsTheShots) {
    Launch("Yard", engine::PlatformKind::Phone);
    Wait(1.5);
    auto* screen = One<FPC::UIManager>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetObject().Tag(), FPC::UIManager::Tag);
    EXPECT_FALSE(HasControl("Take"));
    // The pistol lies ahead on the ground: a short push of the stick towards it, and a look down at it.
    const engine::Vec2 stick{1280 * 0.18f, 720 * (1 - 0.22f)};
    Ask({{"do", "touch"}, {"finger", 0}, {"state", "down"}, {"at", {stick.x, stick.y}}});
    Ask({{"do", "wait"}, {"frames", 1}});
    Ask({{"do", "touch"}, {"finger", 0}, {"state", "move"}, {"at", {stick.x, stick.y - 110}}});
    Wait(0.15);
    Ask({{"do", "touch"}, {"finger", 0}, {"state", "up"}, {"at", {stick.x, stick.y - 110}}});
    Wait(0.5);
    ASSERT_TRUE(LookDownAtTheYardsPistolUntilOffered());
    // A tap names no key.
    EXPECT_FALSE(screen->interactUI->Find("Key")->ActiveInHierarchy());
    Shot("screen-take");
    Click("Take");
    Wait(1);
    auto* manager = One<FPC::ItemManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->CurrentLevelItem(), nullptr);
    FPC::FPItemInfoUI* info = screen->FPItemInfoUI.Get();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->GetObject().ActiveInHierarchy());
    const std::string full = info->_ammunitionCount->GetText();
    ASSERT_FALSE(full.empty());
    AimAt(Vec3{0, 1.5f, 10});
    Click("FIRE");
    Wait(0.5);
    EXPECT_EQ(info->_ammunitionCount->GetText(), std::to_string(std::stoi(full) - 1));
    Shot("screen-ammo");
}

TEST_F(ClimbAndScreenPlayTest, OnADesktopTheScreenNamesTheKeyAndWhatItWouldTakeAndTheKeyTakesIt) {
    Launch("Yard");
    Wait(1.5);
    auto* screen = One<FPC::UIManager>();
    ASSERT_NE(screen, nullptr);
    engine::Object& prompt = *screen->interactUI;
    EXPECT_FALSE(prompt.ActiveInHierarchy());
    // A step towards the pistol ahead on the ground, and a look down at it.
    Hold("W", true);
    Wait(0.3);
    Hold("W", false);
    Wait(0.5);
    ASSERT_TRUE(LookDownAtTheYardsPistolUntilOffered());
    EXPECT_TRUE(prompt.Find("Key")->ActiveInHierarchy());
    EXPECT_TRUE(prompt.Find("Hand")->ActiveInHierarchy());
    EXPECT_FALSE(prompt.Find("Car")->ActiveInHierarchy());
    EXPECT_FALSE(prompt.Find("Cost")->ActiveInHierarchy());
    // The touch controls stay hidden.
    EXPECT_FALSE(HasControl("FIRE"));
    Shot("screen-take-desktop");
    Key("F");
    Wait(1);
    auto* manager = One<FPC::ItemManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->CurrentLevelItem(), nullptr);
    EXPECT_EQ(manager->CurrentLevelItem()->GetObject().Name(), "Pistol");
    // Nothing is offered once the pistol is in hand.
    EXPECT_FALSE(prompt.ActiveInHierarchy());
    Shot("screen-taken-desktop");
}

TEST_F(ClimbAndScreenPlayTest, TheSlowMotionKeyShowsThePulsingSignUntilTimeRunsAtItsPaceAgain) {
    Launch("Yard");
    Wait(1.5);
    auto* screen = One<FPC::UIManager>();
    ASSERT_NE(screen, nullptr);
    engine::Object& sign = screen->slowMo->GetObject();
    EXPECT_FALSE(sign.ActiveInHierarchy());
    Key("Q");
    Wait(0.6);
    EXPECT_FLOAT_EQ(Ask({{"do", "status"}})["timeScale"].get<float>(), 0.1f);
    EXPECT_TRUE(sign.ActiveInHierarchy());
    EXPECT_TRUE(screen->IndicatorOn());
    EXPECT_GT(sign.LocalScale().x, 1.05f);
    Shot("screen-slow-motion");
    Key("Q");
    Wait(0.6);
    EXPECT_FLOAT_EQ(Ask({{"do", "status"}})["timeScale"].get<float>(), 1.0f);
    EXPECT_FALSE(sign.ActiveInHierarchy());
}

TEST_F(ClimbAndScreenPlayTest, ACharacterIsToldWhenThePlayerLooksAtItAndNotWhenACrateHidesIt) {
    StoreFpsTested();
    Launch("Tervansk");
    Wait(2);
    playtest::QuietTown(driver->World());
    LevelItemCharacter* man = nullptr;
    std::vector<LevelItemCharacter*> all;
    driver->World().FindAll(all, true);
    for (LevelItemCharacter* c : all)
        if (c->GetObject().Name().find("BottleMan") != std::string::npos) man = c;
    ASSERT_NE(man, nullptr);
    auto* ai = dynamic_cast<CharacterAi*>(man->AiHost());
    ASSERT_NE(ai, nullptr);
    // It stands where it is, behind the crate later on; the player's gaze is told to it all the same.
    ai->SetEnable(false);
    int seen = 0;
    LevelEntity* by = nullptr;
    ai->OnSeeByPlayerEvent.AddCallback(*ai, [&](LevelEntity* player) {
        ++seen;
        by = player;
    });
    auto* vision = Player().GetObject().GetComponent<FPC::LevelPlayerVision>();
    ASSERT_NE(vision, nullptr);
    const Vec3 at = man->GetObject().Position();
    AimAt(at + Vec3{0, 1.2f, 0});
    Wait(1.2);
    EXPECT_GE(seen, 2);
    EXPECT_EQ(by, &Player());
    EXPECT_EQ(vision->Target(), man);
    // The sky: no target, and no more reports.
    Ask({{"do", "mouse"}, {"by", {0, -400}}});
    Wait(0.7);
    EXPECT_EQ(vision->Target(), nullptr);
    const int before = seen;
    Wait(1);
    EXPECT_EQ(seen, before);
    // A crate on the ground just before the man's legs: the view meets the crate first and tells nobody.
    std::vector<LevelItem*> items;
    driver->World().FindAll(items, true);
    LevelItem* crate = nullptr;
    for (LevelItem* i : items)
        if (i->GetObject().Name().find("Crate") != std::string::npos) crate = i;
    ASSERT_NE(crate, nullptr);
    Vec3 toPlayer = Feet() - at;
    toPlayer.y = 0;
    const Vec3 front = at + glm::normalize(toPlayer) * 1.0f + Vec3{0, 0.45f, 0};
    Ask({{"do", "place"}, {"id", playtest::PlayDriver::IdOf(crate->GetObject())}, {"at", {front.x, front.y, front.z}}});
    Wait(0.5);
    AimAt(at + Vec3{0, 0.5f, 0});
    const int hidden = seen;
    Wait(1.2);
    EXPECT_EQ(vision->Target(), crate);
    EXPECT_EQ(seen, hidden);
}

}  // namespace
