// A rebuildable car's save record: which part sits in which slot, and fitting them again at the next launch,
// from a save that may name slots, parts or templates that are not there.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/game/vehicles/parts/PartsFixture.h"

namespace partstest {
namespace {

// Builds a save record for the map's own car: the unique id is the one given to Kit in the scene,
// so the record applies to that car and its scene parts wait for the list. An entry reads part
// name, part id, slot name, as in {"Kit_Wheel", "x4", "Wheel"}.
std::shared_ptr<SavedReconstructionCarData> CarRecord(std::vector<SavedReconstructionCarData::FilledCavity> filled) {
    auto car = std::make_shared<SavedReconstructionCarData>();
    car->UniqueId = "kit-car";
    car->PrefabId = "Kit";
    car->PositionY = 0.85f;
    car->FilledCavities = std::move(filled);
    return car;
}

TEST_F(PartsTest, ASavedCarComesBackWithItsPartsAfterARestart) {
    Open();
    Slot("Door").ExtractDetail(&Player());
    Loose("Kit_Door")->ThrowDetail(&Player());
    // The thrown door has to come nearly to rest: its place is compared after the restart with a
    // tolerance of 5 cm, and Open runs ten more frames by then.
    Frames(30);
    const engine::Vec3 doorAt = Loose("Kit_Door")->GetObject().Position();
    // A part made from its template is saved under the template's name.
    Loose("Kit_Seat")->GetObject().SetName("Kit_Seat(Clone)");
    ASSERT_TRUE(Saver().Save());
    auto list = Profile().Get("KitMap", SavedList{});
    std::shared_ptr<SavedReconstructionCarData> car;
    // The list mixes records of several kinds, and the cast picks out the car's.
    for (const auto& r : list)
        if (auto c = std::dynamic_pointer_cast<SavedReconstructionCarData>(r)) car = c;
    ASSERT_NE(car, nullptr);
    // Of the four slots the door's was emptied and the wheel's never filled, which leaves seat and
    // engine, in the order of the slots in the prefab.
    ASSERT_EQ(car->FilledCavities.size(), 2u);
    EXPECT_EQ(car->FilledCavities[0].CavityForDetailName, "Seat");
    EXPECT_EQ(car->FilledCavities[0].SeparateDetailName, "Kit_Seat");
    EXPECT_EQ(car->FilledCavities[0].SeparateDetailUniqueID, "kit-seat");
    EXPECT_EQ(car->FilledCavities[1].SeparateDetailName, "Kit_Engine");
    for (const auto& r : list)
        if (auto part = std::dynamic_pointer_cast<SavedSeparateDetailData>(r)) {
            // A part lying loose has a record of its own, which must name no slot.
            EXPECT_FALSE(part->SpawnedFromUi);
            EXPECT_TRUE(part->CavityID.empty());
        }

    // Starts the game anew, so what follows can come only from the stored profile and the scene
    // file.
    StartGame();
    Open();
    EXPECT_EQ(Slot("Seat").Element(), Loose("Kit_Seat"));
    EXPECT_EQ(Slot("Engine").Element(), Loose("Kit_Engine"));
    EXPECT_EQ(Slot("Door").Element(), nullptr);
    // The scene holds a door and so does the save; they must end up as one object, not two.
    EXPECT_EQ(Count<SeparateDetail>("Kit_Door"), 1);
    EXPECT_LT(glm::distance(Loose("Kit_Door")->GetObject().Position(), doorAt), 0.05f);
    // Fitting the engine from the record applies its tuning again, just as fitting it from the
    // scene does.
    EXPECT_EQ(Car().GetComponent<Dravik::PlayerCarController>()->MaxSpeed, 250);
}

TEST_F(PartsTest, ACarriedPartGoesBackIntoTheHandAfterARestart) {
    Open();
    Slot("Door").ExtractDetail(&Player());
    ASSERT_TRUE(Saver().Save());
    StartGame();
    Open();
    SeparateDetail* door = Loose("Kit_Door");
    EXPECT_EQ(Count<SeparateDetail>("Kit_Door"), 1);
    // The scene file still has the door under its slot, but the save overrules that.
    EXPECT_EQ(Slot("Door").Element(), nullptr);
    EXPECT_EQ(Hand().CurrentLevelItem(), door);
    EXPECT_EQ(Inventory().GetSelectElement()->Item.Get(), door);
    EXPECT_EQ(door->GetObject().Parent(), world->Find("Level/Rig/Manager/Carry/Hold"));
}

TEST_F(PartsTest, ASaveNamingWhatIsNotThereRestoresTheRest) {
    // Only the fifth and seventh of the eight entries can be fitted. The others name a path
    // instead of a plain part name, an unknown part, a slot that the car lacks, a slot already
    // filled, and an engine for the seat.
    Profile().Set("KitMap", SavedList{CarRecord({{"../Weapons/Pistol", "x1", "Wheel"},
                                                 {"Sub/Kit_Wheel", "x2", "Wheel"},
                                                 {"Nope", "x3", "Wheel"},
                                                 {"Kit_Seat", "kit-seat", "Boot"},
                                                 {"Kit_Wheel", "x4", "Wheel"},
                                                 {"Kit_Wheel", "x5", "Wheel"},
                                                 {"Kit_EngineB", "x6", "Engine"},
                                                 {"Kit_EngineB", "x6", "Seat"}})});
    // Must be in place before Open, as the warnings come while the map is restored.
    LogCapture log;
    Open();
    ASSERT_NE(Slot("Wheel").Element(), nullptr);
    EXPECT_EQ(Slot("Wheel").Element()->ID(), "Kit_Wheel");
    ASSERT_NE(Slot("Engine").Element(), nullptr);
    EXPECT_EQ(Slot("Engine").Element()->ID(), "Kit_EngineB");
    // Each bad entry is named once and skipped; nothing is made from outside the parts' folder.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 6);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // The one pistol is the map's own; the entry with the path to it added none.
    EXPECT_EQ(Count<LevelItemEquip>("Pistol"), 1);
    // The refused second wheel must not be left lying in the level either.
    EXPECT_EQ(Count<SeparateDetail>("Kit_Wheel"), 1);
    // The seat's only matching entry went to the missing slot "Boot", and the scene's seat is not
    // fitted in its stead.
    EXPECT_EQ(Slot("Seat").Element(), nullptr);
}

TEST_F(PartsTest, ACarRegisteredAfterTheRestoreStillGetsItsParts) {
    // The hand is not ready when the save is read, so the car waits to be registered.
    std::string late = kitMap;
    // Has to match the text in kitMap to the letter, or find gives npos and erase throws. The
    // comma and space at the end go too, so the JSON stays valid.
    const std::string hand = R"("TransferringInventoryItem": "@Carry", )";
    late.erase(late.find(hand), hand.size());
    Write("Scenes/KitMapLate.json", late);
    // Saves are kept under the scene's name, so the record goes under the variant's.
    Profile().Set("KitMapLate", SavedList{CarRecord({{"Kit_EngineB", "x1", "Engine"}})});
    ASSERT_TRUE(world->LoadSceneNow("KitMapLate"));
    Frames(10);
    // Proves that the wait is real; otherwise the test would only repeat an ordinary restore.
    ASSERT_FALSE(Controller().IsInit());
    // Supplies by hand the reference cut from the scene; the Carry object itself is still there.
    Hand().TransferringInventoryItem = engine::Ref(Named<FPC::TransferringObjects>("Carry"));
    Frames(5);
    ASSERT_NE(Slot("Engine").Element(), nullptr);
    // The scene's own engine is Kit_Engine, so finding Kit_EngineB shows that the record filled
    // the slot.
    EXPECT_EQ(Slot("Engine").Element()->ID(), "Kit_EngineB");
}

}  // namespace
}  // namespace partstest
