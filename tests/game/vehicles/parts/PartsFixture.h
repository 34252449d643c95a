/*
 * Sets up a small game on disk for each test and gives short ways to drive it. SetUp writes the
 * item data, part templates, car and map as JSON and starts the game again, but leaves the map
 * unopened: a test first puts any save it needs into the profile and then calls Open. After that
 * the accessors find the scene's objects by name, AimAt and AimAway move the camera rig, and Press
 * clicks the view's main button. The object names in the JSON therefore tie the map, the accessors
 * and the tests together.
 */
#pragma once
// A map with a player whose hand carries the reconstruction tool, a camera ray that the test points, the
// reconstruction controller and its HUD view, and a rebuildable car (the drivable test car) with four slots: a
// hinged door, a major seat, a major engine and a wheel slot that starts empty. The parts are a door, a seat, two
// engines and a wheel, each with its preview. The car stays awake without the player's interest zone.

#include <string>

#include "engine/physics/PhysicsSystem.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/interaction/CameraRayCast.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/vehicles/parts/CarReconstructionView.h"
#include "game/vehicles/parts/CavityForDetail.h"
#include "game/vehicles/parts/DetailAction.h"
#include "game/vehicles/parts/DetailVariant.h"
#include "game/vehicles/parts/LevelItemReconstructionCar.h"
#include "game/vehicles/parts/ReconstructionController.h"
#include "game/vehicles/parts/SeparateDetail.h"
#include "tests/game/level/LevelFixture.h"
#include "tests/game/vehicles/CarFixture.h"

namespace partstest {

using namespace Reconstruction;

// gtest makes a new fixture object and runs SetUp again for each test, so a test may change its
// copy of kitMap freely.
class PartsTest : public leveltest::LevelTest {
protected:
    void SetUp() override {
        // The base class goes first: the world on the next line and the Write calls come from it.
        LevelTest::SetUp();
        engine::PhysicsSystem::Of(*world);
        // The path must match the "base" of the kit car below, which builds on this template.
        Write("Game/Prefabs/Test/Car.json", cartest::CarTemplate);
        // The "_data" fields of the prefabs name these files: "Kit" for the car, and for a part
        // its own id.
        Write("Game/Data/Items/Kit.json", R"({"_name": "Kit", "_category": "Vehicles"})");
        for (const char* part : {"Kit_Door", "Kit_Seat", "Kit_Engine", "Kit_EngineB", "Kit_Wheel"})
            Write(std::string("Game/Data/Items/") + part + ".json", R"({"_name": "Part", "_category": "CarParts"})");
        // The second argument has to equal the "_type" of the slot that the part is meant for.
        // Both engines share one type, so either can go into the Engine slot, which lists both
        // ids.
        Part("Kit_Door", "DoorLeft");
        Part("Kit_Seat", "SeatFront");
        Part("Kit_Engine", "Engine");
        Part("Kit_EngineB", "Engine");
        Part("Kit_Wheel", "Wheel");
        // Two tunings with different top speeds, both listed for Kit_Engine in the car below, so
        // that MaxSpeed tells which entry was applied: 250 for the first, 90 for the second.
        Write("Game/Data/CarConfigs/Fast.json", R"({"$type": "CarConfig", "MaxSpeed": 250, "Acceleration": 30})");
        Write("Game/Data/CarConfigs/Slow.json", R"({"$type": "CarConfig", "MaxSpeed": 90})");
        Write("Game/Prefabs/Test/Wrench.json", R"({"components": {"LevelItemReconstructionTool": {}}})");
        // Scene parts lie inactive under their slots with fixed unique ids, by which a save record
        // can name them. Only the door slot is not major, so a car may be driven without its door,
        // while the empty wheel slot makes a newly opened car refuse a driver until a wheel is
        // fitted. The hinge is the door slot's parent, which is why the action's axis is "@..".
        Write("Game/Prefabs/Level/Items/Vehicles/Kit.json", R"({"base": "Game/Prefabs/Test/Car", "name": "Kit",
          "components": {"LevelItemCar": null, "UniqueID": {}, "InteractableSettings": {}, "CustomBodyFriction": {"_playerCarController": "@."},
            "LevelItemReconstructionCar": {"_data": "Kit", "DetailConfigs": [
              {"DetailID": "Kit_Engine", "Config": "Game/Data/CarConfigs/Fast"},
              {"DetailID": "Kit_Engine", "Config": "Game/Data/CarConfigs/Slow"}]}},
          "children": [
            {"name": "Model", "children": [{"name": "Car", "children": [{"name": "Body Mesh", "children": [
              {"name": "Body", "children": [{"name": "CarEffects", "children": [
                {"name": "FireContainer", "children": [{"name": "WavyFireMega", "components": {"ParticleSystem": {}}}]},
                {"name": "GroundedSmoke", "components": {"ParticleSystem": {}}}]}]}]}]}]},
            {"name": "ShadowUrp"},
            {"name": "Door Hinge", "position": [-0.9, 0.4, 0.5], "children": [
              {"name": "Door", "components": {"BoxCollider": {"size": [0.2, 1, 1], "isTrigger": true},
                "CavityForDetail": {"_name": "Door", "_type": "DoorLeft", "_detailVariantIDs": ["Kit_Door"]},
                "DetailAction": {"_axis": "@..", "_endRot": [0, 60, 0]}},
               "children": [{"name": "Kit_Door", "base": "Game/Prefabs/Level/Items/CarParts/Kit_Door", "active": false,
                             "components": {"UniqueID": {"id": "kit-door"}}}]}]},
            {"name": "Seat", "position": [0, 0.5, 0], "components": {
              "BoxCollider": {"size": [0.5, 0.5, 0.5], "isTrigger": true},
              "CavityForDetail": {"_name": "Seat", "_type": "SeatFront", "_major": true, "_detailVariantIDs": ["Kit_Seat"]}},
             "children": [{"name": "Kit_Seat", "base": "Game/Prefabs/Level/Items/CarParts/Kit_Seat", "active": false,
                           "components": {"UniqueID": {"id": "kit-seat"}}}]},
            {"name": "Engine", "position": [0, 0.5, 1.5], "components": {
              "BoxCollider": {"size": [0.5, 0.5, 0.5], "isTrigger": true},
              "CavityForDetail": {"_name": "Engine", "_type": "Engine", "_major": true,
                                  "_detailVariantIDs": ["Kit_Engine", "Kit_EngineB"]}},
             "children": [{"name": "Kit_Engine", "base": "Game/Prefabs/Level/Items/CarParts/Kit_Engine", "active": false,
                           "components": {"UniqueID": {"id": "kit-engine"}}}]},
            {"name": "Wheel", "position": [0.9, 0, 1.25], "components": {
              "BoxCollider": {"size": [0.3, 0.6, 0.6], "isTrigger": true},
              "CavityForDetail": {"_name": "Wheel", "_type": "Wheel", "_major": true, "_detailVariantIDs": ["Kit_Wheel"],
                                  "_objectIfCavityEmpty": "@Hub"}},
             "children": [{"name": "Hub"}]}]})");
        // References starting with "@/" are resolved from Level, not from the scene's root:
        // "@/Rig/Manager" is Level/Rig/Manager. The names Reconstruction, View, Kit, Player,
        // Manager and Rig are looked up by the helpers below, so renaming one here breaks them.
        // The three labels of the view start inactive.
        kitMap = R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [400, 1, 400]}}},
            {"name": "Level", "components": {"LevelMasterWrapper": {"_levelField": "@Field"}}, "children": [
              {"name": "Inventory", "components": {"LevelInventoryController": {"_itemManager": "@/Rig/Manager"}}},
              {"name": "Field"},
              {"name": "Reconstruction", "components": {"ReconstructionController": {"_playerController": "@/Player",
                "_cameraRayCast": "@/Rig", "_window": "@/View"}}},
              {"name": "Player", "position": [0, 1, -6], "components": {"LevelItemPlayer": {}}},
              {"name": "Rig", "tag": "MainCamera", "position": [0, 1, -6],
               "components": {"Camera": {}, "CameraRayCast": {"_player": "@/Player", "interactDistance": 20}},
               "children": [
                {"name": "Manager", "components": {"ItemManager": {"LevelPlayerController": "@/Player",
                  "TransferringInventoryItem": "@Carry", "_reconstructionToolPrefab": "Game/Prefabs/Test/Wrench"}},
                 "children": [{"name": "Carry", "components": {"TransferringObjects": {"_container": "@Hold"}},
                               "children": [{"name": "Hold"}]}]}]},
              {"name": "View", "components": {"CarReconstructionView": {"_infoView": "@Message",
                "_extractImplementButton": "@Main", "_actionButton": "@Action"}}, "children": [
                {"name": "Message", "active": false, "components": {"Text": {}}},
                {"name": "Main", "active": false, "components": {"Text": {}}},
                {"name": "Action", "active": false, "components": {"Text": {}}}]},
              {"name": "Crate", "base": "Game/Prefabs/Level/Items/Probs/Crate", "position": [5, 0, 5]},
              {"name": "Pistol", "base": "Game/Prefabs/Level/Items/Weapons/Pistol", "position": [6, 0, 5]},
              {"name": "Kit", "base": "Game/Prefabs/Level/Items/Vehicles/Kit", "position": [0, 0.85, 0],
               "components": {"UniqueID": {"id": "kit-car"}, "LevelItemReconstructionCar": {"_spawnedFromUi": true}}}]}]})";
        // Like the files above, the scene has to be written before the game starts again below.
        Write("Scenes/KitMap.json", kitMap);
        // Again, so that the catalogue holds the kit.
        StartGame();
    }

    // The map's scene, for variants of it.
    std::string kitMap;

    // Writes the two templates of one part: the loose part itself and its preview. The id must
    // contain an underscore, since the preview's name is cut there and substr throws when find
    // comes back with npos.
    void Part(const std::string& id, const std::string& type) {
        Write("Game/Prefabs/Level/Items/CarParts/" + id + ".json", R"({"name": ")" + id + R"(", "components": {
            "Rigidbody": {"mass": 10}, "BoxCollider": {"size": [0.3, 0.3, 0.3]}, "UniqueID": {},
            "SeparateDetail": {"_data": ")" + id + R"(", "_id": ")" + id +
                                                                       R"(", "_type": ")" + type + R"("}}})");
        // Puts "View" before the first underscore: "Kit_Door" is split into "Kit" and "_Door" and
        // gives "KitView_Door", the name under which the controller looks for the preview.
        const std::string view = id.substr(0, id.find('_')) + "View" + id.substr(id.find('_'));
        // The ID inside the preview stays the part's own, "Kit_Door" and not "KitView_Door", so a
        // shown preview can be matched to its part.
        Write("Game/Prefabs/Level/CarReconstruction/DetailVariants/" + view + ".json",
              R"({"components": {"MeshRenderer": {}, "DetailVariant": {"ID": ")" + id + R"("}}})");
    }

    // Can be called again in the same test to reload the map with another save. Set the profile
    // beforehand, as the record is read while the map starts up.
    void Open() {
        // A failed ASSERT leaves only Open, not the test that called it.
        ASSERT_TRUE(world->LoadSceneNow("KitMap"));
        // Gives the controller time to start and to fit the scene's or the save's parts before the
        // test looks at the slots.
        Frames(10);
    }

    // These accessors look the object up at each call, so they still work after the map is
    // reloaded. Those that return a reference dereference the result unchecked and need the map
    // open with that object in it.
    ReconstructionController& Controller() { return *Named<ReconstructionController>("Reconstruction"); }
    CarReconstructionView& View() { return *Named<CarReconstructionView>("View"); }
    LevelItemReconstructionCar& Car() { return *Named<LevelItemReconstructionCar>("Kit"); }
    LevelItemPlayer& Player() { return *Named<LevelItemPlayer>("Player"); }
    FPC::ItemManager& Hand() { return *Named<FPC::ItemManager>("Manager"); }
    LevelInventoryController& Inventory() { return *Master().GetController<LevelInventoryController>(); }
    CavityForDetail& Slot(const std::string& name) { return *Named<CavityForDetail>(name); }
    // A pointer, unlike the others, so that a test can compare it with a slot's element or with
    // null. It finds the part by name whether it is fitted, carried or lying about.
    SeparateDetail* Loose(const std::string& name) { return Named<SeparateDetail>(name); }

    // Points the camera ray at a slot or part from 3 m away, and runs the frames that the ray and the offer need.
    void AimAt(engine::Object& target) {
        // The ray belongs to the rig, so the player object stays where it is. A carried part hangs
        // below the rig and moves along with it.
        engine::Object& rig = Named<FPC::CameraRayCast>("Rig")->GetObject();
        const engine::Collider* box = target.GetComponent<engine::Collider>();
        // The collider's centre may lie off the object's origin, so it is taken into world space;
        // without a collider the origin has to do.
        const engine::Vec3 at = box ? target.TransformPoint(box->Center()) : target.Position();
        // With the car at (0, 0.85, 0), the seat slot is at (0, 1.35, 0) and the rig goes to (0,
        // 1.35, -3), well within the ray's reach of 20.
        rig.SetPosition(at + engine::Vec3(0, 0, -3));
        rig.SetRotation(engine::math::LookRotation(engine::Vec3(0, 0, 1), engine::Vec3(0, 1, 0)));
        Frames(2);
    }
    // Leaves the ray with nothing under it, so that what is offered depends on the hand alone.
    void AimAway() {
        engine::Object& rig = Named<FPC::CameraRayCast>("Rig")->GetObject();
        // The rotation is kept, so after AimAt the ray runs level along +Z, 1 m above the ground's
        // top at y = 0, with the map's objects behind it.
        rig.SetPosition({30, 1, 30});
        Frames(2);
    }
    // Does whatever the controller offers at that moment, so aim first.
    void Press() {
        View().ClickExtractImplementButton();
        // One frame lets the controller answer the click and renew its offer.
        Frames(1);
    }
};

}  // namespace partstest
