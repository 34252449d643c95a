// The lobby lists the enabled maps of a type, selects only playable ones and plays through the frame-rate test.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "game/level/flow/StartRouting.h"
#include "game/level/lobby/Lobby.h"
#include "tests/game/level/LevelFixture.h"

using leveltest::LevelTest;

TEST_F(LevelTest, TheLobbyListsEnabledMapsAndPlaysTheSelectedOne) {
    // Four maps cover the cases: one playable, one enabled but unavailable, one not enabled and
    // one of another type. Only the first two belong in the list.
    Write("Game/Data/Maps/Tervansk.json", R"({"_name": "Tervansk", "_isEnable": true})");
    Write("Game/Data/Maps/Harbour.json", R"({"_name": "Harbour", "_isEnable": true, "_isUnAvailable": true})");
    Write("Game/Data/Maps/Hidden.json", R"({"_name": "Hidden"})");
    Write("Game/Data/Maps/Quest.json", R"({"_name": "Quest", "_isEnable": true, "_type": "Scenario"})");
    Write("Game/Prefabs/Lobby/MapTile.json", R"({"components": {"LobbyMapItem": {}}})");
    Write("Scenes/Lobby.json", R"({"objects": [{"name": "Lobby", "components": {"LobbyLevelMaster": {}},
        "children": [{"name": "Maps", "components": {"LobbyMaps": {"_mapItemPrefab": "Game/Prefabs/Lobby/MapTile",
                      "_container": "@Tiles"}}, "children": [{"name": "Tiles"}]}]}]})");
    Write("Scenes/FpsTest.json", R"({"objects": []})");
    Write("Game/Windows/WindowLoading.json", R"({"components": {"WindowLoading": {}}})");
    // The manager from SetUp started before these maps were written, so a new one is needed to
    // offer them.
    StartGame();
    ASSERT_TRUE(world->LoadSceneNow("Lobby"));
    Frames(2);
    auto* maps = world->FindFirst<LobbyMaps>();
    ASSERT_EQ(maps->Items().size(), 2u);
    // In name order: a coming-soon map first, which shows but is never selected.
    LobbyMapItem& harbour = *maps->Items()[0];
    LobbyMapItem& town = *maps->Items()[1];
    EXPECT_FALSE(harbour.IsSelected);
    EXPECT_FALSE(town.IsSelected);
    // With nothing selected, Play must leave the player in the lobby.
    maps->OnClickPlay();
    Frames(2);
    EXPECT_EQ(world->ActiveScene().Name(), "Lobby");
    // A click on an unavailable map is ignored, so its tile stays unselected.
    harbour.OnClick();
    EXPECT_FALSE(harbour.IsSelected);
    town.OnClick();
    EXPECT_TRUE(town.IsSelected);

    maps->OnClickPlay();
    // Leaving the lobby takes a while, so about a second and a half is allowed before looking at
    // the scene.
    Frames(90);
    EXPECT_EQ(world->ActiveScene().Name(), "FpsTest");
    // The chosen map isn't loaded directly: the test scene comes first and the map is kept as the
    // one to follow it.
    EXPECT_EQ(FpsTestLevelMaster::NextScene(*world), "Tervansk");
}
