// What the character asks of the rest of the game and what the game asks of it: the floating numbers of the
// player's hits, the first kill's analytics step, distance activation, an item handed over by the spawner, and
// the developer's G key.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/LookAtConstraint.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Object.h"
#include "game/characters/animation/AnimationLayer.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/level/activation/LevelPlayerInterestItem.h"
#include "game/meta/analytics/AnalyticsManager.h"
#include "game/meta/analytics/LocalAnalyticsFile.h"
#include "game/tools/LevelUiController.h"
#include "tests/game/characters/CharacterFixture.h"

using chartest::CharacterTest;
using HT = HitInformation::HitType;

namespace {

// The test manager with the analytics service in front, as the game installs it.
class AnalyticsGameManager : public leveltest::TestGameManager {
protected:
    // Analytics is installed before the base's controllers, so it is already there while they
    // install and when the first kill comes.
    void InstallControllers() override {
        AddController<AnalyticsManager>().Install();
        leveltest::TestGameManager::InstallControllers();
    }
};

// The companion is an object apart from the character and is recognised by what it tracks. Null
// means that nothing tracks the character, which the distance test uses to see that the companion
// is gone.
LevelPlayerInterestItem* CompanionOf(engine::World& world, LevelItemCharacter& c) {
    std::vector<LevelPlayerInterestItem*> all;
    world.FindAll(all, true);
    for (auto* companion : all)
        if (companion->Tracked() == &c.GetObject()) return companion;
    return nullptr;
}

}  // namespace

TEST_F(CharacterTest, OnlyThePlayersHitsShowTheirNumbersOnTheLevelsInterface) {
    LevelItemCharacter& c = Spawn();
    // An empty prefab is enough, since the test counts the texts and does not read them.
    Write("Game/Prefabs/Ui/BattleText.json", R"({"components": {}})");
    Write("Game/Prefabs/Ui/Hud.json",
          R"({"components": {"LevelUiController": {"_battleText": "Game/Prefabs/Ui/BattleText"}}})");
    // The interface arrives after the character started: it is found at the first number.
    engine::Object* hud =
        world->Instantiate("Game/Prefabs/Ui/Hud", {0, 0, 0}, engine::Quat(1, 0, 0, 0), &Master().GetObject());
    ASSERT_NE(hud, nullptr);
    auto& ui = *hud->GetComponent<LevelUiController>();
    auto& player = world->CreateObject("Player", Master().Field()).AddComponent<LevelItemPlayer>();
    engine::Vec3 chest = Part(c, BoneType::Chest).Position();

    // The hit without an owner goes first, while the list is still empty; the two hits differ in
    // nothing but the owner, so the one text at the end must come from the player's.
    HitInformation fromNoOne = Hit(5, HT::Gun, chest);
    Part(c, BoneType::Chest).TakeDamage(fromNoOne);
    EXPECT_TRUE(ui.BattleTexts().empty());
    HitInformation fromPlayer = Hit(5, HT::Gun, chest, &player);
    Part(c, BoneType::Chest).TakeDamage(fromPlayer);
    EXPECT_EQ(ui.BattleTexts().size(), 1u);
}

TEST_F(CharacterTest, TheFirstKillIsReportedOnceWithTheVictimsCatalogueId) {
    // The manager is replaced before the first Spawn, because that call opens the level and starts
    // Play mode. The old one is destroyed at once so that two managers never stand side by side.
    world->DestroyImmediate(Manager().GetObject());
    world->CreateObject("Manager").AddComponent<AnalyticsGameManager>();
    // Overwrites the fixture's own Dummy, which has no _data; this field supplies the catalogue id
    // expected in the report.
    WriteCharacter("Dummy", "CharacterHealthSystem", R"("CharacterDeathUsual": {"_character": "@."},)",
                   R"("PartsCanBeCute": true, "CanDrop": true)", "LevelCharacterPart", R"(, "_data": "Dummy")");
    Spawn().Death();
    Spawn("Dummy", {3, 0, 0}).Death();
    std::ifstream in(world->DataFolder().Root() / LocalAnalyticsFile::FileName);
    std::vector<std::string> kills;
    // Each event is taken as one line of the file. Two characters have died by now, so a single
    // matching line shows that the second death was not reported.
    for (std::string line; std::getline(in, line);)
        if (line.find("FirstNpcKilling") != std::string::npos) kills.push_back(line);
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_NE(kills[0].find(R"("ItemId":"Dummy")"), std::string::npos) << kills[0];
    // False is the fallback for a missing value, so true means that the flag was really stored in
    // the profile.
    EXPECT_TRUE(Profile().GetValue(ProfileControllerWrapper::Key::AnalyticsFtueFirstNpcKillingEventSent, false));
}

TEST_F(CharacterTest, DistanceActivationSwitchesTheCharacterAndItsLayersBackOnAndLetsTheDeadRest) {
    // All the added components sit on the root, which is why the layer list, the controller and
    // the look constraint are all given as "@.".
    WriteCharacter("Animated", "CharacterHealthSystem", R"(
        "CharacterDeathUsual": {"_character": "@."},
        "AnimationLayer": {"_name": "Default"},
        "AnimationController": {"Layers": ["@."]},
        "LookAtConstraint": {},)",
                   R"("PartsCanBeCute": true, "CanDrop": true)", "LevelCharacterPart",
                   R"(, "_animationController": "@.", "_lookConstrains": "@.")");
    LevelItemCharacter& c = Spawn("Animated");
    AnimationLayer& layer = *c.AnimatorController()->GetByName("Default");
    LevelPlayerInterestItem* companion = CompanionOf(*world, c);
    ASSERT_NE(companion, nullptr);

    companion->Activate(false);
    Frames(1);
    EXPECT_FALSE(c.GetObject().ActiveSelf());
    EXPECT_FALSE(layer.IsEnable());
    companion->Activate(true);
    Frames(1);
    EXPECT_TRUE(c.IsActivate);
    EXPECT_TRUE(layer.IsEnable());  // switching the object off had stopped it
    // The prefab leaves this setting out, so the vector expected below is the default of the
    // settings record. It reaches the constraint only if the character passes the offset on.
    c.SetLookConstrainsOffset(c.Settings().RangeCombatRotationOffset);
    EXPECT_EQ(c.GetObject().GetComponent<engine::LookAtConstraint>()->RotationOffset(), engine::Vec3(0, -50, -90));

    // The character is active again when it dies, so the request that follows is a real switch
    // from on to off, which a living character obeyed above.
    c.Death();
    companion->Activate(false);
    Frames(1);
    EXPECT_TRUE(c.GetObject().ActiveSelf());  // a dead body is not switched off; its companion goes
    EXPECT_EQ(CompanionOf(*world, c), nullptr);
}

TEST_F(CharacterTest, AnItemTheSpawnerHandsOverIsHeldAsACopyOfItsOwn) {
    WriteCharacter("Armed", "CharacterHealthSystem", R"("CharacterDeathUsual": {"_character": "@."},)",
                   R"("CanEquip": true)");
    LevelItemCharacter& c = Spawn("Armed");
    // The fixture has no hand, so one is hung on the lower arm. It is set as the equip point
    // before TryEquip, as the item is expected to end up as its child.
    engine::Object& hand = world->CreateObject("Hand", &Part(c, BoneType::RightLowerArm).GetObject());
    c.SetEquipPoint(&hand);
    engine::Object* placement = world->Instantiate("Game/Prefabs/Level/Items/Weapons/Pistol", {0, 0, 3},
                                                   engine::Quat(1, 0, 0, 0), Master().Field());
    ASSERT_NE(placement, nullptr);
    LevelItemEquip* held = c.TryEquip(placement->GetComponent<LevelItemEquip>(), true);
    ASSERT_NE(held, nullptr);
    EXPECT_NE(&held->GetObject(), placement);
    // Were the held item the placement itself, or tied to it, it would go too. The two frames give
    // the destruction time to run before the three links are checked: character to item, item to
    // hand and item to owner.
    world->Destroy(*placement);  // as the spawner discards its placement
    Frames(2);
    EXPECT_EQ(c.Equip.Get(), held);
    EXPECT_EQ(held->GetObject().Parent(), &hand);
    EXPECT_EQ(held->Owner(), &c);
}

TEST_F(CharacterTest, ReleasingGShowsEveryBodyInFullAndDropsThoseThatMayFall) {
    LevelItemCharacter& falls = Spawn();
    WriteCharacter("Sturdy", "CharacterHealthSystem", R"("CharacterDeathUsual": {"_character": "@."},)",
                   R"("CanDrop": false)");
    // The settings text replaces the default one as a whole, so CanDrop is the one setting given
    // for this character.
    LevelItemCharacter& stands = Spawn("Sturdy", {3, 0, 0});
    // Press and release are pushed apart with frames between them, so that the check in the middle
    // can tell which of the two acts.
    world->Input().Push(engine::InputEvent::Key("G", true));
    Frames(2);
    EXPECT_EQ(falls.CurrentVisualState(), LevelItemCharacter::VisualState::Light);  // on release, not on press
    world->Input().Push(engine::InputEvent::Key("G", false));
    Frames(1);
    EXPECT_EQ(falls.CurrentVisualState(), LevelItemCharacter::VisualState::Heavy);
    EXPECT_EQ(falls.RagDoll()->CurrentState(), CharacterRagDoll::State::RagDoll);
    EXPECT_EQ(stands.CurrentVisualState(), LevelItemCharacter::VisualState::Heavy);
    // Both bodies turn Heavy, but the ragdoll starts just where CanDrop allows it: the key changes
    // the look without regard to that setting.
    EXPECT_EQ(stands.RagDoll()->CurrentState(), CharacterRagDoll::State::Animated);
}
