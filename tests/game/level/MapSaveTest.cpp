// Saving a map and finding it again at the next launch.
#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/level/activation/LevelPlayerInterestItem.h"
#include "game/level/saving/UniqueID.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/game/level/LevelFixture.h"

using leveltest::LevelTest;

namespace {
// Runs the game, saves, and starts it again over the same folder, so whatever a test finds
// afterwards was either in the map scene or read back from disk.
class MapSaveTest : public LevelTest {
protected:
    void Relaunch() {
        StartGame();
        OpenMap();
    }
    LevelInventoryController& Inventory() { return *Master().GetController<LevelInventoryController>(); }
    // Looks through sleeping objects as well, because restored map items sleep until the player
    // comes near. Objects being destroyed don't count, so a replaced item isn't mistaken for its
    // successor.
    engine::Object* ById(const std::string& id) {
        std::vector<UniqueID*> all;
        world->FindAll(all, true);
        for (UniqueID* u : all)
            if (u->ID() == id && !u->GetObject().IsDestroying()) return &u->GetObject();
        return nullptr;
    }
    // Reads the file as raw text, so a test can check how it is written and not only what the game
    // reads back. A missing file gives an empty string.
    std::string SaveText() {
        std::ifstream in(Saves() / "TestMap");
        return {std::istreambuf_iterator<char>(in), {}};
    }
};
}  // namespace

TEST_F(MapSaveTest, MovedMapItemsAndPlacedItemsComeBackAfterARelaunch) {
    OpenMap();
    EXPECT_FALSE(Saver().HasSaves());
    Named("Crate")->GetObject().SetPosition({5, 1, 5});
    // The placed crates share their name with the map's own crate but all stand at height 2, which
    // is how the check after the relaunch knows that their positions came back.
    for (int i = 0; i < 20; ++i) Place("Crate", {static_cast<float>(i), 2, -3});
    ASSERT_TRUE(Saver().Save());
    // Only the start of the type tag is matched, up to the comma and space after the type's name.
    EXPECT_NE(SaveText().find(R"("$type":"SavedObjectData, )"), std::string::npos);

    Relaunch();
    std::vector<LevelItem*> crates;
    world->FindAll(crates, true);
    int placed = 0;
    for (LevelItem* c : crates) {
        // The name fits the map's crate and the placed ones alike, so the id below tells them
        // apart.
        if (c->GetObject().Name() != "Crate" || c->GetObject().IsDestroying()) continue;
        auto* id = c->GetComponent<UniqueID>();
        if (id->ID() == "map-crate") {
            EXPECT_EQ(c->GetObject().Position(), engine::Vec3(5, 1, 5));
            EXPECT_FALSE(c->SpawnedFromUi());
            // A map item sleeps until the player comes near, and its companion waits where the save put it.
            EXPECT_FALSE(c->GetObject().ActiveSelf());
            ASSERT_NE(c->Interest(), nullptr);
            EXPECT_EQ(c->Interest()->GetObject().Position(), engine::Vec3(5, 1, 5));
            continue;
        }
        ++placed;
        EXPECT_TRUE(c->SpawnedFromUi());
        // Unlike the map's crate, a placed item comes back awake, and it belongs under the level's
        // root.
        EXPECT_TRUE(c->GetObject().ActiveSelf());
        EXPECT_FLOAT_EQ(c->GetObject().Position().y, 2);
        EXPECT_EQ(&c->GetObject().Root(), &Master().GetObject());
    }
    EXPECT_EQ(placed, 20);
}

TEST_F(MapSaveTest, AnInventoryItemGoesBackIntoItsSlotAndACopyHasItsOwnId) {
    OpenMap();
    // The slot receives a copy with an id of its own, so the result has to be used from here on
    // and not the pistol that was passed in.
    LevelItemEquip* held = Inventory().SetItemToEmptySlot(Named<LevelItemEquip>("Pistol"), true, false);
    ASSERT_NE(held, nullptr);
    std::string heldId = held->GetComponent<UniqueID>()->ID();
    EXPECT_NE(heldId, "map-pistol");
    ASSERT_TRUE(Saver().Save());

    Relaunch();
    Frames(3);
    LevelItemEquip* slotted = Inventory().GetInventoryElement(0)->Item.Get();
    ASSERT_NE(slotted, nullptr);
    EXPECT_EQ(slotted->GetComponent<UniqueID>()->ID(), heldId);
    EXPECT_EQ(Inventory().GetSelectElement()->Number, 0);
    // The slotted pistol is not made a second time on the map.
    std::vector<UniqueID*> ids;
    world->FindAll(ids, true);
    // Searches the whole world, the slot included. A count of 2 would mean that the restore made
    // the pistol once for the inventory and once more for the map.
    EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [&](UniqueID* u) { return u->ID() == heldId; }), 1);
}

TEST_F(MapSaveTest, AFailedWriteIsReported) {
    OpenMap();
    std::filesystem::remove_all(Saves() / "TestMap");
    // A folder that isn't empty now stands where the save file belongs, so it can neither be
    // opened for writing nor replaced by a file. Whatever was there is removed first, since a file
    // of that name would stop the folder from being made.
    std::filesystem::create_directories(Saves() / "TestMap" / "blocked");
    EXPECT_FALSE(Saver().Save());
}

TEST_F(MapSaveTest, BadRecordsAreSkippedWithAWarningAndTheRestIsRestored) {
    // The x position is passed as text, so a record can hold a number such as 1e30, which is valid
    // JSON but no usable place on a map.
    auto record = [](const char* id, const char* prefab, const char* x, bool ui) {
        return std::string(R"({"$type":"SavedObjectData, Tervansk","UniqueId":")") + id + R"(","PrefabId":")" + prefab +
               R"(","PositionX":)" + x +
               R"(,"PositionY":0,"PositionZ":0,"RotationX":0,"RotationY":0,"RotationZ":0,"RotationW":1,)"
               R"("ScaleX":1,"ScaleY":1,"ScaleZ":1,"SpawnedFromUi":)" +
               (ui ? "true" : "false") + "}";
    };
    std::filesystem::create_directories(Saves());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the map opens. Of the five records only ui-2 is a good one: the others have an absurd
    // position, a prefab path that climbs out of its folder, an id that no map object has, and an
    // inventory record.
    std::ofstream(Saves() / "TestMap") << "[" << record("map-crate", "Crate", "1e30", false) << ","
                                       << record("ui-1", "../../Scenes/TestMap", "2", true) << ","
                                       << record("ui-2", "Crate", "7", true) << ","
                                       << record("stray", "Crate", "8", false) << ","
                                       << R"({"$type":"SavedInventoryData, Tervansk","ItemIDs":{},"Slot":0}])";
    // Must exist before the map opens, because the warnings are written during the restore.
    LogCapture log;
    OpenMap();
    // The crate keeps the position from the scene, so a record with a bad pose leaves its object
    // as it was.
    EXPECT_EQ(ById("map-crate")->Position(), engine::Vec3(1, 0, 2));
    ASSERT_NE(ById("ui-2"), nullptr);
    EXPECT_EQ(ById("ui-2")->Position(), engine::Vec3(7, 0, 0));
    EXPECT_EQ(ById("stray"), nullptr);
    // The two are the map's own crate and ui-2, so the stray record produced nothing.
    EXPECT_EQ(Count("Crate"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "impossible pose"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "unknown kind"));
}

// A new id is 32 lowercase hexadecimal digits in groups of 8, 4, 4, 4 and 12, and a second one replaces it.
TEST(UniqueIDTest, ANewIdIsAHyphenatedHexGuidAndReplacesTheOld) {
    // An id needs no manager or map, so a bare world is enough.
    engine::World world;
    auto& unique = world.CreateObject("Crate").AddComponent<UniqueID>();
    unique.GenerateID();
    const std::string first = unique.ID();
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << first;
    unique.GenerateID();
    EXPECT_NE(unique.ID(), first);
    // 32 digits and 4 hyphens make 36 characters, so the second id has replaced the first and
    // wasn't added to it.
    EXPECT_EQ(unique.ID().size(), 36u);
}
