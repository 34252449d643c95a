// The hand: carried items shown one at a time, the hand view swapped at the curve's threshold on real time.

#include "game/firstperson/items/FirstPersonAim.h"
#include "game/firstperson/items/Gun.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/firstperson/items/ViewModelMotion.h"
#include "game/firstperson/movement/Locomotion.h"
#include "game/level/LevelMessages.h"
#include "tests/game/firstperson/FirstPersonFixture.h"

namespace {

// Builds a small hand under the camera, with views for the bare arm, the tool and a carried item,
// and checks what the manager shows as items are switched, removed, aimed or dropped. Two things
// change at different times: the item's own object at once, the hand view partway through the
// switch animation. Tests that look at the view therefore step the world after a switch. The gun
// tests write their data and prefabs and start the game before they open the level.
class HandTest : public fptest::FirstPersonTest {
protected:
    void Open() {
        OpenPlay();
        engine::Object& hands = world->CreateObject("Hands", &Look().GetObject());
        auto view = [&](const char* name) -> engine::Object& {
            engine::Object& o = world->CreateObject(name, &hands);
            o.SetActive(false);
            return o;
        };
        FPC::FirstPersonInventoryItem& empty = view("Empty").AddComponent<FPC::FirstPersonInventoryItem>();
        FPC::FirstPersonInventoryItem& tool = view("Tool").AddComponent<FPC::FirstPersonInventoryItem>();
        FPC::TransferringObjects& carry = view("Carry").AddComponent<FPC::TransferringObjects>();
        // The hands stay off while the manager is added and filled in. It first becomes active
        // further down, with its views, curve and threshold in place.
        hands.SetActive(false);
        bob = &Look().GetObject().AddComponent<FPC::FirstPersonItemHeadbob>();
        manager = &hands.AddComponent<FPC::ItemManager>();
        manager->_levelPlayerController = engine::Ref<LevelItemPlayer>(Player());
        manager->EmptyArmInventoryItem = engine::Ref<FPC::FirstPersonInventoryItem>(empty);
        manager->ReconstructionToolInventoryItem = engine::Ref<FPC::FirstPersonInventoryItem>(tool);
        manager->TransferringInventoryItem = engine::Ref<FPC::TransferringObjects>(carry);
        // The keys are pairs of time and value: up to 1 at 0.2 s and back to 0 at 0.4 s, so a
        // switch lasts 0.4 s.
        manager->itemSwitchAnimation = {{0, 0}, {0.2f, 1}, {0.4f, 0}};
        // The threshold is a share of the duration, not a height on the curve: 0.5 of 0.4 s is 0.2
        // s. The curve already passes the height 0.5 near 0.1 s, when the old view is still shown.
        manager->switchThreshhold = 0.5f;
        hands.SetActive(true);
        // These 0.5 s outlast a switch of 0.4 s, so the tests start with the hand at rest.
        // Subscribing afterwards keeps the messages of the set-up out of equipped.
        Step(30);
        Master().EventManager().Subscribe<LevelChangeEquip>(
            [&](LevelChangeEquip& m) { equipped.push_back(m.Item.Get()); });
    }
    LevelItemEquip& Gun(const char* name) {
        LevelItem& item = Place("Pistol", engine::Vec3{0, 5, 0});
        // The name matters to the report of the first weapon, which carries it as its additional
        // info.
        item.GetObject().SetName(name);
        return dynamic_cast<LevelItemEquip&>(item);
    }
    FPC::ItemManager* manager = nullptr;
    FPC::FirstPersonItemHeadbob* bob = nullptr;
    std::vector<LevelItemEquip*> equipped;
};

TEST_F(HandTest, TheHandViewChangesAtTheThresholdOnRealTimeEvenInPause) {
    Open();
    EXPECT_EQ(manager->ShownView(), manager->EmptyArmInventoryItem.Get());
    LevelItemEquip& a = Gun("A");
    // With the time scale at 0 the level's time stands still, so a switch that moves on must be
    // counting real time.
    world->Time().SetTimeScale(0);
    manager->SwitchToItem(&a);
    EXPECT_TRUE(manager->switching);
    Step(11);  // 0.183 s
    EXPECT_EQ(manager->ShownView(), manager->EmptyArmInventoryItem.Get());
    // Shortly before 0.2 s the curve is near its peak and the hand is turned far away, which hides
    // the exchange of the views.
    EXPECT_GT(manager->SwitchRotation(), 30.0f);
    Step(2);  // 0.217 s
    EXPECT_EQ(manager->ShownView(), manager->TransferringInventoryItem.Get());
    EXPECT_FALSE(manager->EmptyArmInventoryItem->GetObject().ActiveSelf());
    Step(12);  // 0.417 s
    EXPECT_FALSE(manager->switching);
    EXPECT_EQ(manager->SwitchRotation(), 0.0f);
}

TEST_F(HandTest, OneItemIsShownAtATimeAndTheEmptyArmHidesThemAll) {
    Open();
    LevelItemEquip& a = Gun("A");
    LevelItemEquip& b = Gun("B");
    int selected = 0;
    manager->OnItemSelected.AddCallback(*manager, [&](LevelItemEquip*) { ++selected; });
    manager->SwitchToItem(&a);
    // No step lies between the two switches or before the checks: a is hidden and b shown at once,
    // without waiting for the animation.
    manager->SwitchToItem(&b);
    EXPECT_FALSE(a.GetObject().ActiveSelf());
    EXPECT_TRUE(b.GetObject().ActiveSelf());
    EXPECT_EQ(manager->Items().size(), 2u);
    manager->SwitchToEmptyArm();
    EXPECT_FALSE(a.GetObject().ActiveSelf());
    EXPECT_FALSE(b.GetObject().ActiveSelf());
    EXPECT_EQ(manager->CurrentLevelItem(), nullptr);
    // The empty arm is announced too, as a message with a null item, and it counts as a selection.
    EXPECT_EQ(equipped, (std::vector<LevelItemEquip*>{&a, &b, nullptr}));
    EXPECT_EQ(selected, 3);
    // The empty arm again changes nothing.
    manager->SwitchToEmptyArm();
    EXPECT_EQ(equipped.size(), 3u);
    manager->RemoveItem(&a);
    // Removing an item that is no longer in the list has no effect: b stays and the count remains
    // 1.
    manager->RemoveItem(&a);
    EXPECT_EQ(manager->Items().size(), 1u);
}

TEST_F(HandTest, TheFirstItemInHandIsReportedOnce) {
    Open();
    using Key = ProfileControllerWrapper::Key;
    EXPECT_FALSE(Profile().GetValue(Key::AnalyticsFtueFirstWeaponEventSent, false));
    manager->SwitchToItem(&Gun("A"));
    Step(30);
    // The flag is kept in the profile and is false until a first item has been taken in hand.
    EXPECT_TRUE(Profile().GetValue(Key::AnalyticsFtueFirstWeaponEventSent, false));
    EXPECT_EQ(Ftue("FirstWeapon").value("AdditionalInfo", ""), "A");
}

TEST_F(HandTest, ATakenGunJoinsTheHandWithItsViewBoundAndLeavesItWhenDropped) {
    // Describes a gun whose view is a child that starts inactive and is listed in
    // _enableWhenPlayerUse, so it is shown only while the player uses the gun.
    Write("Game/Data/Weapons/Held.json", R"({"Type": "Pistol", "ShotsOnMagazine": 5, "ShotsTotalQuantity": 10})");
    Write("Game/Data/Items/Held.json", R"({"_name": "Held", "_category": "Weapons", "_withoutPurchase": true})");
    Write("Game/Prefabs/Level/Items/Weapons/Held.json",
          R"({"components": {"LevelGun": {"_data": "Held", "WeaponObject": "Game/Data/Weapons/Held",
                                          "_enableWhenPlayerUse": ["@View"]}, "UniqueID": {}},
              "children": [{"name": "View", "active": false, "components": {"Gun": {}}}]})");
    StartGame();
    Open();
    auto& gun = dynamic_cast<FPC::LevelGun&>(Place("Held", engine::Vec3{0, 5, 0}));
    // The argument true includes inactive children; the view is still off at this point and would
    // not be found without it.
    auto* view = gun.GetObject().GetComponentInChildren<FPC::Gun>(true);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->GetObject().ActiveSelf());
    gun.Equip(&Player(), true);
    // Equipping hangs the gun under the manager's object and tells the view its gun and its owner.
    EXPECT_EQ(gun.GetObject().Parent(), &manager->GetObject());
    EXPECT_EQ(view->GunItem(), &gun);
    EXPECT_EQ(view->Owner(), &Player());
    manager->SwitchToItem(&gun);
    Step(30);
    EXPECT_TRUE(view->GetObject().ActiveInHierarchy());
    gun.UnEquip(false);
    // Dropping reverses this: the gun goes back under the level's field, its view is switched off
    // and its owner is cleared.
    EXPECT_EQ(gun.GetObject().Parent(), Master().Field());
    EXPECT_FALSE(view->GetObject().ActiveSelf());
    EXPECT_EQ(gun.Owner(), nullptr);
}

TEST_F(HandTest, AimingSlowsTheLookStillsTheSwayAndBobAndStopsRunningUntilTheViewIsAimedOffOrHidden) {
    Write("Game/Data/Weapons/Held.json", R"({"Type": "Pistol", "ShotsOnMagazine": 5, "ShotsTotalQuantity": 10})");
    Write("Game/Data/Items/Held.json", R"({"_name": "Held", "_category": "Weapons", "_withoutPurchase": true})");
    Write("Game/Prefabs/Level/Items/Weapons/Held.json",
          R"({"components": {"LevelGun": {"_data": "Held", "WeaponObject": "Game/Data/Weapons/Held",
                                          "_enableWhenPlayerUse": ["@View"]}, "UniqueID": {}},
              "children": [{"name": "View", "active": false, "components": {"Gun": {},
                  "FirstPersonAim": {"aimFieldOfView": 40, "aimSensitivityMultiplier": 0.8}},
                  "children": [{"name": "Sway", "components": {"FirstPersonSway": {"aimSwayMultiplier": 0.3}}}]}]})");
    StartGame();
    Open();
    auto& gun = dynamic_cast<FPC::LevelGun&>(Place("Held", engine::Vec3{0, 5, 0}));
    gun.Equip(&Player(), true);
    manager->SwitchToItem(&gun);
    Step(30);
    auto* aim = gun.GetObject().GetComponentInChildren<FPC::FirstPersonAim>(true);
    ASSERT_NE(aim, nullptr);
    FPC::DefaultMovement& move = *Player().defaultMovement;
    // The ban is checked when aiming is asked for. The refused call is not remembered, so aiming
    // has to be asked for again once the ban is lifted.
    aim->canAim = false;
    aim->SwitchAiming(true);
    EXPECT_FALSE(aim->isAiming) << "a reload's ban on aiming holds";
    aim->canAim = true;
    aim->SwitchAiming(true);
    EXPECT_TRUE(aim->isAiming);
    auto* sway = gun.GetObject().GetComponentInChildren<FPC::FirstPersonSway>(true);
    ASSERT_NE(sway, nullptr);
    EXPECT_FLOAT_EQ(sway->swayMultiplier, 0.3f);
    EXPECT_TRUE(bob->Aiming);
    // The look's multiplier ends at 0.4, half of the 0.8 that the prefab gives.
    EXPECT_FLOAT_EQ(Look().SensitivityMultiplier, 0.4f);
    EXPECT_FALSE(move.canRun);
    EXPECT_FLOAT_EQ(manager->fieldOfView->targetFOV, 40);
    // Ending the aim must restore what it changed: running, the look's speed, the sway and the
    // bob.
    aim->SwitchAiming(false);
    EXPECT_TRUE(move.canRun);
    EXPECT_FLOAT_EQ(Look().SensitivityMultiplier, 1);
    EXPECT_FLOAT_EQ(sway->swayMultiplier, 1);
    EXPECT_FALSE(bob->Aiming);
    aim->SwitchAiming(true);
    // Hiding the aimed view, by switching to the bare hands, must not leave the player unable to run.
    manager->SwitchToEmptyArm();
    // SwitchAiming(false) is not called here, so hiding the view has to undo the aim. The 0.5 s
    // carry the switch past the point where the view changes.
    Step(30);
    EXPECT_FALSE(aim->isAiming);
    EXPECT_TRUE(move.canRun);
    EXPECT_FLOAT_EQ(manager->fieldOfView->targetFOV, manager->fieldOfView->initialFOV);
    EXPECT_FLOAT_EQ(sway->swayMultiplier, 1);
    // Nor may it leave the hands' bob held still as if still aiming.
    EXPECT_FALSE(bob->Aiming);
}

}  // namespace
