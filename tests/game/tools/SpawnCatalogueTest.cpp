// The catalogue's tiles and the placement they start: tickets, repeats, sizes, replacements and the mode switch.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Toggle.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/tools/LevelItemSpawner.h"
#include "game/tools/LevelItemsUi.h"
#include "tests/game/tools/ToolsFixture.h"

using engine::Vec3;

namespace {

// Plays the whole path from a catalogue tile to a placed item. A tap selects the tile, and after a
// short wait the spawner hangs an unconfirmed copy if there are enough tickets. Spawn confirms it,
// takes the cost and hangs the next copy while the tickets last; cancelling, another tile or the
// switch to Play removes the hanging one. Records, prefabs and scene have to be written before the
// game starts, and the ticket balance is kept in the profile, so tests that depend on it set it
// first.
class SpawnCatalogueTest : public toolstest::ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        Write("Game/Data/Items/Box.json", R"({"_name": "Box", "_category": "Probs", "_ticketsCost": 4})");
        Write("Game/Data/Items/Free.json", R"({"_name": "Free", "_category": "Probs"})");
        Write("Game/Data/Items/Statue.json", R"({"_name": "Statue", "_category": "Probs", "_ticketsCost": 5})");
        // Listed once the profile has unlocked it, while the editor-only record below stays out of
        // the list even then.
        Write("Game/Data/Items/Secret.json", R"({"_name": "Secret", "_category": "Probs", "_hidden": true})");
        Write("Game/Data/Items/Tool.json", R"({"_name": "Tool", "_category": "Probs", "_editorOnly": true})");
        Write("Game/Data/Items/Man.json", R"({"_name": "Man", "_category": "Characters"})");
        const char* box = R"({"components": {"Rigidbody": {"mass": 2, "useGravity": false}, "BoxCollider": {},
                               "LevelItem": {"_data": "%s"%s}}})";
        // The extra text goes straight after the data id, so a filled one has to begin with a
        // comma. snprintf cuts off whatever does not fit into the buffer.
        auto item = [&](const char* id, const char* extra) {
            char buf[512];
            std::snprintf(buf, sizeof buf, box, id, extra);
            Write(std::string("Game/Prefabs/Level/Items/Probs/") + id + ".json", buf);
        };
        item("Box", "");
        item("Free", "");
        // One spawn point to a map: its class is flagged, so a new one replaces the old.
        Write("Game/Prefabs/Level/Items/Probs/Statue.json", R"({"components": {"Rigidbody": {}, "BoxCollider": {},
            "LevelPlayerSpawn": {"_data": "Statue", "_specialFlags": ["Singleton"]}}})");
        item("Secret", "");
        item("Tool", "");
        Write("Game/Prefabs/Level/Items/Characters/Man.json",
              R"({"components": {"Rigidbody": {}, "BoxCollider": {}, "LevelItemCharacter": {"_data": "Man"}}})");
        Write("Game/Prefabs/Ui/Tile.json", R"({"components": {"RectTransform": {}, "LevelItemsUiItem": {
            "_title": "@Title", "_selected": "@Selected"}},
            "children": [{"name": "Title", "components": {"RectTransform": {}, "Text": {}}}, {"name": "Selected"}]})");
        // The two tabs share a toggle group with the first one on, and each passes its own
        // category number to the catalogue, 0 or 1. Turning one on turns the other off, so both
        // report a change.
        const char* extra = R"(
            {"name": "Spawner", "components": {"LevelItemSpawner": {"_inputControl": "@/Input",
                "_toolController": "@/Tools", "_ui": "@/Panel"}}},
            {"name": "Panel"},
            {"name": "Catalogue", "components": {"LevelItemsUi": {"_controller": "@/Tools", "_scroll": "@Scroll",
                "_item": "Game/Prefabs/Ui/Tile"}},
             "children": [{"name": "Scroll", "components": {"RectTransform": {}, "ScrollRect": {"_content": "@Content"}},
                           "children": [{"name": "Content", "components": {"RectTransform": {}}}]}]},
            {"name": "Tabs", "components": {"ToggleGroup": {}}, "children": [
                {"name": "Probs", "components": {"Toggle": {"_group": "@..", "_isOn": true}, "CustomToggleUi": {
                    "OnValueChangeOnEvent": [{"target": "@/Catalogue", "action": "OnClickCategory", "args": [0]}]}}},
                {"name": "People", "components": {"Toggle": {"_group": "@.."}, "CustomToggleUi": {
                    "OnValueChangeOnEvent": [{"target": "@/Catalogue", "action": "OnClickCategory", "args": [1]}]}}}]},)";
        std::string scene = Scene(std::string(extra) + R"({"name": "Field"},)");
        const std::string master = R"("LevelMasterWrapper": {})";
        // Gives the level master the added Field object as its level field. As with any such
        // replacement, a missing marker makes replace throw, and the set-up stops there.
        scene.replace(scene.find(master), master.size(), R"("LevelMasterWrapper": {"_levelField": "@Field"})");
        Write("Scenes/Edit.json", scene);
        // The catalogue is read once at the game's start.
        StartGame();
    }
    void OpenEdit() {
        Open();
        // The mode is set explicitly, since placing items belongs to Edit and ends with Play.
        Master().StartMode(GameModeE::Edit);
        Step();
    }
    LevelItemSpawner& Spawner() { return *world->Find("Level/Spawner")->GetComponent<LevelItemSpawner>(); }
    LevelItemsUi& Catalogue() { return *world->Find("Level/Catalogue")->GetComponent<LevelItemsUi>(); }
    std::vector<std::string> TileIds() {
        std::vector<std::string> out;
        for (auto* t : Catalogue().Tiles()) out.push_back(t->Id());
        return out;
    }
    // A tap on the tile, and the tenth of a second before its placement starts.
    void Tap(const std::string& id) {
        Catalogue().OnClick(id);
        // Eight steps at sixty to the second are about 0.13 seconds, just past the wait.
        for (int i = 0; i < 8; ++i) Step();
    }
    // Live items the catalogue made from the record, placed or hanging.
    int Made(const std::string& id) {
        // Inactive items are searched too. Items that came with the scene are left out, and so are
        // those already on their way out, which may still be found until the frame ends.
        std::vector<LevelItem*> all;
        world->FindAll(all, true);
        int n = 0;
        for (auto* i : all)
            n += i->DataId() == id && i->SpawnedFromUi() && !i->GetObject().IsDestroying() && !i->IsDestroyed();
        return n;
    }
    int Tickets() { return Profile().GetAdsCurrency(); }
    void SetTickets(int n) {
        // Emptied first, so that the balance is exactly n whatever the profile held before.
        Profile().RemoveAdsCurrency(Tickets());
        Profile().AddAdsCurrency(n);
    }
    bool PanelShown() { return world->Find("Level/Panel")->ActiveSelf(); }
};

TEST_F(SpawnCatalogueTest, TilesListTheCategoryAndHiddenItemsOnceUnlocked) {
    OpenEdit();
    // In the order of their names. Crate comes from the fixture's own records.
    EXPECT_EQ(TileIds(), (std::vector<std::string>{"Box", "Crate", "Free", "Statue"}));
    Profile().SaveHiddenItems("Secret");
    // Unlocking alone does not change the tiles on show; the list has to be built again.
    Catalogue().Refresh();
    Step();
    EXPECT_EQ(TileIds(), (std::vector<std::string>{"Box", "Crate", "Free", "Secret", "Statue"}));
    Catalogue().OnClickCategory(1);
    Step();
    EXPECT_EQ(TileIds(), (std::vector<std::string>{"Man"}));
}

TEST_F(SpawnCatalogueTest, ATabThatAnotherTurnsOffListsNothing) {
    OpenEdit();
    engine::Object& content = *world->Find("Level/Catalogue/Scroll/Content");
    const int before = content.ChildCount();
    ASSERT_EQ(before, 4);
    // The first tab goes off by this and reports its change as well, which must not list its
    // category.
    world->Find("Level/Tabs/People")->GetComponent<engine::Toggle>()->SetIsOn(true);
    // The old tiles go at the frame's end; beside them stands one new list, not the old tab's again.
    EXPECT_EQ(content.ChildCount(), before + 1);
    Step();
    EXPECT_EQ(TileIds(), (std::vector<std::string>{"Man"}));
}

TEST_F(SpawnCatalogueTest, ConfirmingSpendsTheCostAndRepeatsWhileTheTicketsLast) {
    OpenEdit();
    SetTickets(10);
    Tap("Box");
    LevelItem* first = Spawner().Item();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(PanelShown());
    // Turned and resized before confirming, to see that the next copy takes over both.
    Spawner().Rotate(1);
    Spawner().OnClickSizeUp(2);
    Vec3 rotation = Spawner().Rotation();
    Spawner().Spawn();
    Steps(3);
    // 10 - 4 = 6, enough for another Box, so a new copy hangs in place of the confirmed one.
    EXPECT_EQ(Tickets(), 6);
    ASSERT_NE(Spawner().Item(), nullptr);
    EXPECT_NE(Spawner().Item(), first);
    EXPECT_FLOAT_EQ(Spawner().Scale(), 2);
    EXPECT_NEAR(Spawner().Item()->GetObject().LocalScale().x, 2, 1e-4f);
    EXPECT_NEAR(glm::distance(Spawner().Rotation(), rotation), 0, 1e-3f);
    Spawner().Spawn();
    Steps(3);
    // 6 - 4 = 2 no longer pays for a Box, so nothing more hangs and the panel closes.
    EXPECT_EQ(Tickets(), 2);
    EXPECT_EQ(Spawner().Item(), nullptr);
    EXPECT_FALSE(PanelShown());
    // Both confirmed, none hanging.
    EXPECT_EQ(Made("Box"), 2);

    // A free item repeats until the placement is cancelled, which removes the unconfirmed copy.
    Tap("Free");
    Spawner().Spawn();
    Steps(3);
    ASSERT_NE(Spawner().Item(), nullptr);
    Spawner().OnClickEndSpawn();
    Step();
    EXPECT_EQ(Spawner().Item(), nullptr);
    // The confirmed copy stays; the one that hung when the placement ended is gone.
    EXPECT_EQ(Made("Free"), 1);
}

TEST_F(SpawnCatalogueTest, ShortTicketsStartNothingAndAnotherChoiceEndsThePlacement) {
    OpenEdit();
    // One ticket short of the Statue's cost. The tile is selected all the same, but no placement
    // starts.
    SetTickets(4);
    Tap("Statue");
    EXPECT_EQ(Spawner().Item(), nullptr);
    EXPECT_EQ(Catalogue().Selected()->Id(), "Statue");
    // Exactly the cost is enough.
    SetTickets(5);
    Tap("Statue");
    ASSERT_NE(Spawner().Item(), nullptr);
    int ended = 0;
    Spawner().OnEndSpawnEvent.AddCallback(Spawner(), [&] { ++ended; });
    Tap("Free");
    // The earlier placement ends once, not a second time when the new one begins.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Made("Statue"), 0);
    ASSERT_NE(Spawner().Item(), nullptr);

    // The switch to Play removes the unconfirmed item; a tap just before it starts nothing after it.
    Master().StartMode(GameModeE::Play);
    Step();
    EXPECT_EQ(Spawner().Item(), nullptr);
    EXPECT_EQ(Made("Free"), 0);
    Master().StartMode(GameModeE::Edit);
    // Clicked directly, because Tap would step past the wait and the placement would already have
    // begun. The switch to Play falls within the wait, and the eight steps afterwards run past its
    // end.
    Catalogue().OnClick("Free");
    Master().StartMode(GameModeE::Play);
    Steps(8);
    EXPECT_EQ(Spawner().Item(), nullptr);
    EXPECT_EQ(Made("Free"), 0);
}

TEST_F(SpawnCatalogueTest, ASingletonReplacesTheEarlierOneAndCharactersKeepTheirSizeBand) {
    OpenEdit();
    // Two confirmations cost 10, and the other 10 still pay for a hanging copy.
    SetTickets(20);
    Tap("Statue");
    Spawner().Spawn();
    Steps(3);
    // The second confirmation removes the statue placed first; otherwise three would be counted
    // below.
    Spawner().Spawn();
    Steps(3);
    EXPECT_EQ(Made("Statue"), 2);  // one placed, one hanging
    Spawner().OnClickEndSpawn();
    Step();
    EXPECT_EQ(Made("Statue"), 1);

    Catalogue().OnClickCategory(1);
    Tap("Man");
    ASSERT_NE(Spawner().Item(), nullptr);
    // Doubling from 1 would give 2, 4 and 8; the size stops at 4.
    for (int i = 0; i < 3; ++i) Spawner().OnClickSizeUp(2);
    EXPECT_FLOAT_EQ(Spawner().Scale(), 4);
    // Halving from 4 gives 2, 1 and 0.5, and the fourth click is held there.
    for (int i = 0; i < 4; ++i) Spawner().OnClickSizeUp(0.5f);
    EXPECT_FLOAT_EQ(Spawner().Scale(), 0.5f);
}

}  // namespace
