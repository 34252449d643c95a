// Edit mode played through the real game by mouse and by finger: the mode switch, placing from the catalogue,
// dragging and throwing, the tools, the gizmo, the action menu and the camera gestures.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Theme.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/firstperson/inventory/EditInventoryViews.h"
#include "game/level/items/LevelItem.h"
#include "game/level/items/LevelItemAccelerator.h"
#include "game/level/items/LevelItemBaloon.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/items/LevelWheel.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/level/tutorial/LevelTutorialController.h"
#include "game/tools/LevelCamera.h"
#include "game/tools/LevelToolsController.h"
#include "game/tools/Rope3D.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "tools/playtest/PlayDriver.h"

namespace {

using engine::Json;
using engine::Vec2;
using engine::Vec3;
namespace fs = std::filesystem;

class EditPlayTest : public ::testing::TestWithParam<engine::PlatformKind> {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() /
                  ("tervansk-edit-" + std::to_string(::getpid()) + "-" + std::to_string(static_cast<int>(GetParam())) +
                   "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).substr(0, 40));
        fs::remove_all(dataDir);
        playtest::DriverOptions options;
        options.dataDir = dataDir.string();
        options.scene = "Yard";
        options.platform = GetParam();
        driver = std::make_unique<playtest::PlayDriver>(options);
        Wait(1.5);
    }
    void TearDown() override {
        driver.reset();
        fs::remove_all(dataDir);
    }
    bool Phone() const { return GetParam() == engine::PlatformKind::Phone; }
    Json Ask(const Json& request) {
        Json answer = Json::parse(driver->HandleLine(request.dump()));
        EXPECT_TRUE(answer["ok"].get<bool>()) << request.dump() << " -> " << answer.dump();
        EXPECT_TRUE(answer["errors"].empty()) << answer.dump();
        return answer;
    }
    void Wait(double seconds) { Ask({{"do", "wait"}, {"seconds", seconds}}); }
    std::string Mode() { return Ask({{"do", "status"}})["mode"].get<std::string>(); }
    // Holds Left Shift, which frees a desktop's cursor in Play for the mouse to reach the HUD, or lets it go.
    void FreeCursor(bool free) {
        Ask({{"do", "key"}, {"key", "Left Shift"}, {"state", free ? "down" : "up"}});
        Ask({{"do", "wait"}, {"frames", 2}});
    }
    // Clicks the control whose label is the text, by finger on a phone and by mouse elsewhere.
    bool Click(const std::string& label) {
        Json controls = Ask({{"do", "controls"}})["controls"];
        for (const Json& c : controls)
            if (c["label"].get<std::string>() == label) {
                Ask({{"do", "click"}, {"id", c["id"]}});
                return true;
            }
        ADD_FAILURE() << "no control '" << label << "'";
        return false;
    }
    // A press, a path of moves and a release at screen points (top-left pixels).
    void Press(Vec2 at) {
        if (Phone())
            Ask({{"do", "touch"}, {"finger", 1}, {"state", "down"}, {"at", {at.x, at.y}}});
        else {
            Ask({{"do", "mouse"}, {"at", {at.x, at.y}}});
            Ask({{"do", "mouse"}, {"button", 0}, {"state", "down"}});
        }
        Ask({{"do", "wait"}, {"frames", 1}});
    }
    void MoveTo(Vec2 at) {
        if (Phone())
            Ask({{"do", "touch"}, {"finger", 1}, {"state", "move"}, {"at", {at.x, at.y}}});
        else
            Ask({{"do", "mouse"}, {"at", {at.x, at.y}}});
        Ask({{"do", "wait"}, {"frames", 1}});
    }
    void Release(Vec2 at) {
        if (Phone())
            Ask({{"do", "touch"}, {"finger", 1}, {"state", "up"}, {"at", {at.x, at.y}}});
        else
            Ask({{"do", "mouse"}, {"button", 0}, {"state", "up"}});
        Ask({{"do", "wait"}, {"frames", 1}});
    }
    // The desktop orbit: both buttons held while the mouse moves.
    void OrbitWithBothButtons() {
        Ask({{"do", "mouse"}, {"at", {700, 400}}});
        Ask({{"do", "mouse"}, {"button", 0}, {"state", "down"}});
        Ask({{"do", "mouse"}, {"button", 1}, {"state", "down"}});
        for (int i = 1; i <= 10; ++i) MoveTo(Vec2{700.0f + 15.0f * static_cast<float>(i), 400});
        Ask({{"do", "mouse"}, {"button", 1}, {"state", "up"}});
        Ask({{"do", "mouse"}, {"button", 0}, {"state", "up"}});
    }
    void Tap(Vec2 at) {
        Press(at);
        Release(at);
    }
    void EnterEdit() {
        if (Phone())
            Click("Edit");
        else
            Ask({{"do", "key"}, {"key", "Escape"}, {"state", "tap"}});
        Wait(1);
        ASSERT_EQ(Mode(), "Edit");
    }
    int Count(const std::string& dataId) {
        std::vector<LevelItem*> all;
        driver->World().FindAll(all, false);
        int n = 0;
        for (auto* i : all) n += i->DataId() == dataId && !i->GetObject().IsDestroying() && !i->IsDestroyed();
        return n;
    }
    // Tickets enough for the items a test buys, and the edit tutorial out of the way, as for one who has done it.
    void Stock(int tickets) {
        auto* profile = Vexmor::GameManager::Of(driver->World())->GetController<ProfileControllerWrapper>();
        profile->AddAdsCurrency(tickets);
        if (auto* tutorial = driver->World().FindFirst<LevelTutorialController>(true))
            driver->World().Destroy(tutorial->GetObject());
        Wait(0.1);
    }
    // The player's figure stands in the middle of the edit view: it steps aside, so that what is placed there
    // lands on what the test puts there.
    void ClearMidView() {
        engine::Object* eye = &engine::Camera::Main(driver->World())->GetObject();
        LevelPlayerModel* figure = LevelPlayerModel::Current(driver->World());
        if (!figure) return;
        const Vec3 aside = figure->GetObject().Position() + eye->Right() * 5.0f;
        Ask({{"do", "place"},
             {"id", playtest::PlayDriver::IdOf(figure->GetObject())},
             {"at", {aside.x, aside.y + 0.3f, aside.z}}});
        Wait(0.5);
    }
    // A catalogue item set down where the middle of the edit view meets the ground, with the player's figure
    // out of the way; the ray passes through triggers, such as the unseen zones round other items.
    template <class T>
    T* InMidView(const std::string& item) {
        ClearMidView();
        const engine::Object& eye = engine::Camera::Main(driver->World())->GetObject();
        auto hit = engine::PhysicsSystem::Of(driver->World())
                       .Raycast(eye.Position(), eye.Forward(), 200, engine::AllLayers, engine::TriggerRule::Ignore);
        if (!hit) return nullptr;
        const Json answer =
            Ask({{"do", "spawn"}, {"item", item}, {"at", {hit->point.x, hit->point.y + 1.2f, hit->point.z}}});
        engine::Object* o = driver->ObjectOf(answer["id"].get<std::uint64_t>());
        Wait(1.5);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // The middle of the control with the label, or none.
    std::optional<Vec2> ControlAt(const std::string& label) {
        const Json controls = Ask({{"do", "controls"}})["controls"];
        for (const Json& c : controls)
            if (c["label"].get<std::string>() == label)
                return Vec2{c["rect"][0].get<float>() + c["rect"][2].get<float>() / 2,
                            c["rect"][1].get<float>() + c["rect"][3].get<float>() / 2};
        return std::nullopt;
    }
    // Whether the control shows whole below the catalogue's tabs.
    bool ShowsWhole(const std::string& label) {
        const Json controls = Ask({{"do", "controls"}})["controls"];
        for (const Json& c : controls)
            if (c["label"].get<std::string>() == label) return c["rect"][1].get<float>() >= TilesTop;
        return false;
    }
    // Scrolls the catalogue's list down a little at a time until the tile shows whole, by the wheel or by a
    // finger dragged up the gap between two columns of tiles (a drag that starts on a tile takes its item).
    void ScrollToTile(const std::string& id) {
        const Vec2 gap{201, 560};
        for (int i = 0; i < 40 && !ShowsWhole(id); ++i) {
            if (Phone()) {
                Press(gap);
                for (int step = 1; step <= 4; ++step) MoveTo(gap - Vec2{0, 20.0f * static_cast<float>(step)});
                Release(gap - Vec2{0, 80});
            } else {
                Ask({{"do", "mouse"}, {"at", {gap.x, gap.y}}, {"wheel", -1}});
            }
            Ask({{"do", "wait"}, {"frames", 10}});
        }
    }
    static constexpr float TilesTop = 185;
    // Places one catalogue item at the screen centre through its tile and the placement panel.
    LevelItem* PlaceFromCatalogue(const std::string& id) {
        int before = Count(id);
        ScrollToTile(id);
        if (!Click(id)) return nullptr;
        Wait(0.3);
        EXPECT_EQ(Count(id), before + 1) << "the placement shows its item";
        if (!Click("Place")) return nullptr;
        Wait(0.3);
        if (!Click("Cancel")) return nullptr;
        Wait(1);
        EXPECT_EQ(Count(id), before + 1) << "one placed, the repeat's copy cancelled";
        std::vector<LevelItem*> all;
        driver->World().FindAll(all, false);
        for (auto* i : all)
            if (i->DataId() == id && i->SpawnedFromUi() && !i->IsDestroyed()) return i;
        return nullptr;
    }
    Vec2 ScreenOf(const engine::Object& o) {
        Json found = Ask({{"do", "find"}, {"type", "LevelItem"}})["objects"];
        for (const Json& f : found)
            if (f["id"].get<uint64_t>() == playtest::PlayDriver::IdOf(o) && f["screen"].is_array())
                return {f["screen"][0].get<float>(), f["screen"][1].get<float>()};
        ADD_FAILURE() << o.Name() << " is not on screen";
        return {640, 360};
    }

    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("TERVANSK_SHOTS"))
            Ask({{"do", "shot"}, {"file", std::string(dir) + "/" + name + ".png"}});
    }

    fs::path dataDir;
    std::unique_ptr<playtest::PlayDriver> driver;
};

TEST_P(EditPlayTest, TheModeButtonSwitchesAndACatalogueTilePlacesItsItem) {
    // In Play every map item is awake and counted.
    int mapCrates = Count("Crate");
    EnterEdit();
    ClearMidView();
    LevelItem* crate = PlaceFromCatalogue("Crate");
    ASSERT_NE(crate, nullptr);
    Wait(1);
    EXPECT_LT(glm::distance(Vec2(ScreenOf(crate->GetObject())), Vec2{640, 360}), 200) << "placed under the centre";
    // Back to Play and again to Edit in the middle of a placement logs nothing and leaves no copy.
    Click("Crate");
    Wait(0.3);
    Click(Phone() ? "Play" : "Play  [Esc]");  // a desktop shows the key too
    Wait(0.5);
    EXPECT_EQ(Mode(), "Play");
    EXPECT_EQ(Count("Crate"), mapCrates + 1) << "the unconfirmed copy is gone";
    EnterEdit();
}

TEST_P(EditPlayTest, AGunChosenInTheCatalogueGoesIntoAnInventorySlot) {
    EnterEdit();
    std::vector<LevelInventoryController*> inventories;
    driver->World().FindAll(inventories);
    ASSERT_EQ(inventories.size(), 1u);
    LevelInventoryController& inventory = *inventories.front();
    ASSERT_EQ(inventory.GetInventoryElement(0)->Item.Get(), nullptr);
    Click("Guns");
    Wait(0.3);
    Click("Pistol");
    Wait(0.3);
    ASSERT_NE(inventory.Item.Get(), nullptr) << "the catalogue's choice reaches the inventory";
    EXPECT_FALSE(inventory.Item->GetObject().ActiveInHierarchy()) << "and is no item of the map";
    Click("SLOTS");
    Wait(0.5);
    Shot("edit-inventory-choice-" + std::string(Phone() ? "phone" : "desktop"));
    std::vector<Inventory::InventoryEditModeSlot*> slots;
    driver->World().FindAll(slots);
    auto first = std::find_if(slots.begin(), slots.end(), [](auto* s) { return s->GetObject().Name() == "Slot0"; });
    ASSERT_NE(first, slots.end());
    Ask({{"do", "click"}, {"id", playtest::PlayDriver::IdOf((*first)->GetObject())}});
    Wait(0.5);
    LevelItemEquip* held = inventory.GetInventoryElement(0)->Item.Get();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->DataId(), "Pistol");
    EXPECT_EQ(inventory.Item.Get(), nullptr) << "a change of a slot clears the choice";
}

TEST_P(EditPlayTest, WithoutTicketsAnAdAndTheGiftPayForTheItem) {
    auto* profile = Vexmor::GameManager::Of(driver->World())->GetController<ProfileControllerWrapper>();
    ASSERT_EQ(profile->GetAdsCurrency(), 0);
    EnterEdit();
    Click("Boom");
    Wait(0.3);
    int before = Count("ExplosiveBarrel");
    Click("ExplosiveBarrel");
    Wait(5);
    EXPECT_EQ(Count("ExplosiveBarrel"), before) << "nothing is placed before the ad";
    Click("Close");
    Wait(0.8);
    // The gift window's button takes the ticket.
    ASSERT_TRUE(Click("Take"));
    Wait(1);
    EXPECT_EQ(profile->GetAdsCurrency(), 1);
    EXPECT_EQ(Count("ExplosiveBarrel"), before + 1) << "the placement began with the ticket";
    Click("Place");
    Wait(0.5);
    EXPECT_EQ(profile->GetAdsCurrency(), 0) << "the placement spent it";
    EXPECT_EQ(Count("ExplosiveBarrel"), before + 1) << "and offers no second one it cannot pay for";
}

TEST_P(EditPlayTest, AnItemIsDraggedThrownPinnedLockedAndDeleted) {
    EnterEdit();
    LevelItem* a = PlaceFromCatalogue("Crate");
    ASSERT_NE(a, nullptr);
    Wait(1.5);
    Vec3 start = a->GetObject().Position();
    // A press on the item and a drag of the first handle slides it over the ground, and the release throws it.
    Vec2 at = ScreenOf(a->GetObject());
    Tap(at);
    // Past the half second in which a second release on the item would open its menu.
    Wait(0.6);
    Json handles = Ask({{"do", "find"}, {"type", "LevelDraggerToolItem"}})["objects"];
    ASSERT_FALSE(handles.empty());
    const Json& move = handles[0];
    ASSERT_TRUE(move["active"].get<bool>());
    Vec2 h{move["screen"][0].get<float>(), move["screen"][1].get<float>()};
    Press(h);
    for (int i = 1; i <= 10; ++i) MoveTo(h + Vec2{6.0f * static_cast<float>(i), 0});
    Release(h + Vec2{60, 0});
    Wait(1.5);
    EXPECT_GT(glm::distance(a->GetObject().Position(), start), 0.5f);

    // Lock fixes it; Delete removes it.
    Wait(0.6);
    Click("Lock");
    Tap(ScreenOf(a->GetObject()));
    Wait(0.2);
    ASSERT_NE(a->GetObject().GetComponent<engine::FixedJoint>(), nullptr);
    EXPECT_EQ(a->GetObject().GetComponent<engine::FixedJoint>()->ConnectedBody(), nullptr) << "held to the world";
    Click("Delete");
    engine::Ref<LevelItem> ref(*a);
    Wait(0.6);
    Tap(ScreenOf(a->GetObject()));
    Wait(0.5);
    EXPECT_TRUE(!ref.Get() || ref->IsDestroyed());
}

// Mid-drag, the mode switches (the Escape key, or a second finger on the mode button); back in Edit, a second
// finger deletes the item being dragged. Nothing is logged as an error and the level runs on.
TEST_P(EditPlayTest, SwitchingModeOrDeletingTheItemInTheMiddleOfADragLogsNothing) {
    EnterEdit();
    LevelItem* a = PlaceFromCatalogue("Crate");
    ASSERT_NE(a, nullptr);
    engine::Ref<LevelItem> ref(*a);
    Wait(1.5);
    auto grab = [&]() -> Vec2 {
        Tap(ScreenOf(a->GetObject()));
        Wait(0.6);
        Json handles = Ask({{"do", "find"}, {"type", "LevelDraggerToolItem"}})["objects"];
        EXPECT_FALSE(handles.empty());
        if (handles.empty()) return {};
        Vec2 h{handles[0]["screen"][0].get<float>(), handles[0]["screen"][1].get<float>()};
        Press(h);
        for (int i = 1; i <= 5; ++i) MoveTo(h + Vec2{6.0f * static_cast<float>(i), 0});
        return h + Vec2{30, 0};
    };
    // A tap by a finger that is not the dragging one.
    auto secondFinger = [&](const std::string& label) {
        const Json controls = Ask({{"do", "controls"}})["controls"];
        for (const Json& c : controls)
            if (c["label"].get<std::string>() == label) {
                const Json& r = c["rect"];
                Vec2 at{r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2};
                Ask({{"do", "touch"}, {"finger", 2}, {"state", "down"}, {"at", {at.x, at.y}}});
                Ask({{"do", "wait"}, {"frames", 1}});
                Ask({{"do", "touch"}, {"finger", 2}, {"state", "up"}, {"at", {at.x, at.y}}});
                Ask({{"do", "wait"}, {"frames", 1}});
                return;
            }
        ADD_FAILURE() << "no control '" << label << "'";
    };

    const Vec3 start = a->GetObject().Position();
    Vec2 held = grab();
    Wait(0.2);
    ASSERT_GT(glm::distance(a->GetObject().Position(), start), 0.05f) << "the crate follows the drag";
    if (Phone())
        secondFinger("Play");
    else
        Ask({{"do", "key"}, {"key", "Escape"}, {"state", "tap"}});
    Wait(0.5);
    Release(held);
    Wait(1);
    EXPECT_EQ(Mode(), "Play");
    EXPECT_EQ(Ask({{"do", "status"}})["timeScale"].get<double>(), 1.0) << "the level runs in Play";

    if (!Phone()) return;  // one mouse cannot press Delete while it drags
    EnterEdit();
    held = grab();
    secondFinger("Delete");
    Wait(0.6);
    const Vec2 on = ScreenOf(a->GetObject());
    Ask({{"do", "touch"}, {"finger", 2}, {"state", "down"}, {"at", {on.x, on.y}}});
    Ask({{"do", "wait"}, {"frames", 1}});
    Ask({{"do", "touch"}, {"finger", 2}, {"state", "up"}, {"at", {on.x, on.y}}});
    Wait(0.5);
    Release(held);
    Wait(1);
    EXPECT_TRUE(!ref.Get() || ref->IsDestroyed()) << "the dragged crate was deleted";
    EXPECT_EQ(Mode(), "Edit");
}

// The tool in use is marked, and the placement's turn buttons stand clear of the catalogue's own arrow.
TEST_P(EditPlayTest, TheToolInUseIsMarkedAndThePlacementKeepsClearOfTheCatalogue) {
    EnterEdit();
    const std::string platform = Phone() ? "phone" : "desktop";
    // The button's own fill, before the hover and press tints.
    auto marked = [&](const char* tool) {
        std::vector<engine::Image*> images;
        driver->World().FindAll(images, false);
        for (engine::Image* i : images)
            if (i->GetObject().Name() == tool && i->GetObject().Parent() && i->GetObject().Parent()->Name() == "Tools")
                return i->DrawnColor(engine::Theme{}) == engine::Color{0, 1, 0, 1} ||
                       (i->Role() == engine::ThemeColor::Custom && i->GetColor() == engine::Color{0, 1, 0, 1});
        return false;
    };
    EXPECT_TRUE(marked("MoveRotate"));
    EXPECT_FALSE(marked("Pin"));
    Click("Pin");
    Wait(0.3);
    EXPECT_TRUE(marked("Pin")) << "the chosen tool's button looks like the others";
    EXPECT_FALSE(marked("MoveRotate"));
    Shot("edit-tool-pin-" + platform);
    Click("Move");
    Wait(0.3);

    Click("Crate");
    Wait(0.5);
    // A control a press would reach, by its label or the end of its path.
    auto rectOf = [&](const std::string& label) {
        const Json controls = Ask({{"do", "controls"}})["controls"];
        for (const Json& c : controls)
            if (const std::string path = c["path"].get<std::string>();
                c["label"].get<std::string>() == label ||
                (path.size() > label.size() && path.compare(path.size() - label.size(), label.size(), label) == 0))
                return std::array<float, 4>{c["rect"][0].get<float>(), c["rect"][1].get<float>(),
                                            c["rect"][2].get<float>(), c["rect"][3].get<float>()};
        ADD_FAILURE() << "no control '" << label << "' a press would reach";
        return std::array<float, 4>{};
    };
    auto overlap = [](const std::array<float, 4>& a, const std::array<float, 4>& b) {
        return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
    };
    const auto arrow = rectOf("/Catalogue/Open");
    for (const char* turn : {"Turn <", "Turn >"})
        EXPECT_FALSE(overlap(rectOf(turn), arrow)) << turn << " covers the catalogue's arrow";
    Shot("edit-placement-" + platform);
    Click("Cancel");
}

TEST_P(EditPlayTest, TwoItemsArePinnedAndThenRoped) {
    EnterEdit();
    LevelItem* a = PlaceFromCatalogue("Crate");
    ASSERT_NE(a, nullptr);
    Wait(1);
    // The second one goes beside the first: the view moves before it is placed.
    Vec2 from{900, 500};
    Press(from);
    for (int i = 1; i <= 10; ++i) MoveTo(from + Vec2{-12.0f * static_cast<float>(i), 0});
    Release(from + Vec2{-120, 0});
    Wait(0.6);
    LevelItem* b = nullptr;
    {
        int before = Count("Crate");
        Click("Crate");
        Wait(0.3);
        Click("Place");
        Wait(0.3);
        Click("Cancel");
        Wait(1);
        ASSERT_EQ(Count("Crate"), before + 1);
        std::vector<LevelItem*> all;
        driver->World().FindAll(all, false);
        for (auto* i : all)
            if (i != a && i->DataId() == "Crate" && i->SpawnedFromUi() && !i->IsDestroyed()) b = i;
    }
    ASSERT_NE(b, nullptr);
    Click("Pin");
    Tap(ScreenOf(a->GetObject()));
    Wait(0.6);
    Tap(ScreenOf(b->GetObject()));
    Wait(0.6);
    auto* pin = a->GetObject().GetComponent<engine::FixedJoint>();
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->ConnectedBody(), b->Rigid.Get());

    // A rope between the two.
    Click("Rope");
    Tap(ScreenOf(a->GetObject()));
    Wait(0.6);
    Tap(ScreenOf(b->GetObject()));
    Wait(0.6);
    std::vector<Vexmor::Projects::Rope3D::Rope3D*> ropes;
    driver->World().FindAll(ropes, false);
    ASSERT_EQ(ropes.size(), 1u);
    EXPECT_GT(ropes[0]->Segments().size(), 2u);
}

TEST_P(EditPlayTest, ADoubleTapOpensTheMenuWhoseRotateAndResizeOpenTheGizmo) {
    EnterEdit();
    LevelItem* a = PlaceFromCatalogue("Crate");
    ASSERT_NE(a, nullptr);
    Wait(1.5);
    Vec2 at = ScreenOf(a->GetObject());
    Tap(at);
    Tap(at);
    Wait(0.2);
    ASSERT_TRUE(Click("Rotate"));
    Wait(0.7);
    Json knobs = Ask({{"do", "find"}, {"type", "LevelRotationControllerKnob"}})["objects"];
    ASSERT_EQ(knobs.size(), 3u);
    // The knob that turns the crate about its axis nearest upright, as a player turns a crate lying on the ground:
    // a turn about another tips it, and it falls back onto a face.
    const engine::Quat before = a->GetObject().Rotation();
    auto upness = [&](int i) {
        Vec3 axis{0};
        axis[i] = 1;
        return std::abs((before * axis).y);
    };
    int upright = 0;
    for (int i = 1; i < 3; ++i)
        if (upness(i) > upness(upright)) upright = i;
    const Json& knob = knobs[static_cast<size_t>(upright)];
    ASSERT_TRUE(knob["active"].get<bool>());
    Vec2 k{knob["screen"][0].get<float>(), knob["screen"][1].get<float>()};
    // A drawn frame, as the game draws every frame: the knobs are found where the camera last drew them.
    Ask({{"do", "shot"}, {"file", (dataDir / "gizmo.png").string()}});
    Press(k);
    for (int i = 1; i <= 10; ++i) MoveTo(k + Vec2{20.0f * static_cast<float>(i), 0});
    Release(k + Vec2{200, 0});
    Wait(0.2);
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(before) * a->GetObject().Rotation())), 5);
    EXPECT_EQ(Ask({{"do", "status"}})["timeScale"].get<double>(), 1.0) << "the level runs again after the knob";

    // "Resize" opens it in scale mode: the X knob stretches the item along its own x.
    Wait(0.6);
    at = ScreenOf(a->GetObject());
    Tap(at);
    Tap(at);
    Wait(0.2);
    ASSERT_TRUE(Click("Resize"));
    Wait(0.7);
    knobs = Ask({{"do", "find"}, {"type", "LevelRotationControllerKnob"}})["objects"];
    Vec2 x{knobs[0]["screen"][0].get<float>(), knobs[0]["screen"][1].get<float>()};
    float width = a->GetObject().LocalScale().x;
    Press(x);
    for (int i = 1; i <= 10; ++i) MoveTo(x + Vec2{10.0f * static_cast<float>(i), 0});
    Release(x + Vec2{100, 0});
    Wait(0.2);
    EXPECT_NEAR(a->GetObject().LocalScale().x, width + 1, 0.15f) << "100 pixels add one to the scale";
}

TEST_P(EditPlayTest, TheCameraPansZoomsAndOrbits) {
    EnterEdit();
    auto* rig = driver->World().FindFirst<LevelCamera>();
    ASSERT_NE(rig, nullptr);
    Vec3 start = rig->Camera()->GetObject().Position();
    Vec2 from{900, 500};
    Press(from);
    for (int i = 1; i <= 10; ++i) MoveTo(from + Vec2{-20.0f * static_cast<float>(i), -10.0f * static_cast<float>(i)});
    Release(from + Vec2{-200, -100});
    Wait(0.5);
    Vec3 panned = rig->Camera()->GetObject().Position();
    EXPECT_GT(glm::distance(panned, start), 0.5f);
    engine::Quat turned = rig->Camera()->GetObject().Rotation();
    if (!Phone()) {
        Ask({{"do", "mouse"}, {"at", {900, 500}}, {"wheel", 3}});
        Wait(0.5);
        EXPECT_GT(glm::distance(rig->Camera()->GetObject().Position(), panned), 0.2f);
        // Both buttons held: the view orbits.
        OrbitWithBothButtons();
    } else {
        // Two fingers: apart to zoom, round each other to orbit.
        Vec3 before = rig->Camera()->GetObject().Position();
        Ask({{"do", "touch"}, {"finger", 1}, {"state", "down"}, {"at", {600, 400}}});
        Ask({{"do", "touch"}, {"finger", 2}, {"state", "down"}, {"at", {800, 400}}});
        Ask({{"do", "wait"}, {"frames", 1}});
        for (int i = 1; i <= 10; ++i) {
            float d = 10.0f * static_cast<float>(i);
            Ask({{"do", "touch"}, {"finger", 1}, {"state", "move"}, {"at", {600 - d, 400 - d}}});
            Ask({{"do", "touch"}, {"finger", 2}, {"state", "move"}, {"at", {800 + d, 400 + d}}});
            Ask({{"do", "wait"}, {"frames", 1}});
        }
        Ask({{"do", "touch"}, {"finger", 1}, {"state", "up"}, {"at", {500, 300}}});
        Ask({{"do", "touch"}, {"finger", 2}, {"state", "up"}, {"at", {900, 500}}});
        Wait(0.5);
        Vec3 after = rig->Camera()->GetObject().Position();
        EXPECT_GT(glm::distance(after, before), 0.2f) << "the pinch moves the view";
        // Two fingers sliding together orbit; two fingers turning round their middle twist the view.
        auto twoFingers = [&](Vec2 a, Vec2 b, auto step) {
            Ask({{"do", "touch"}, {"finger", 1}, {"state", "down"}, {"at", {a.x, a.y}}});
            Ask({{"do", "touch"}, {"finger", 2}, {"state", "down"}, {"at", {b.x, b.y}}});
            Ask({{"do", "wait"}, {"frames", 1}});
            for (int i = 1; i <= 12; ++i) {
                auto [na, nb] = step(i);
                Ask({{"do", "touch"}, {"finger", 1}, {"state", "move"}, {"at", {na.x, na.y}}});
                Ask({{"do", "touch"}, {"finger", 2}, {"state", "move"}, {"at", {nb.x, nb.y}}});
                Ask({{"do", "wait"}, {"frames", 1}});
                a = na;
                b = nb;
            }
            Ask({{"do", "touch"}, {"finger", 1}, {"state", "up"}, {"at", {a.x, a.y}}});
            Ask({{"do", "touch"}, {"finger", 2}, {"state", "up"}, {"at", {b.x, b.y}}});
            Wait(0.8);
        };
        engine::Quat beforeOrbit = rig->Camera()->GetObject().Rotation();
        twoFingers(Vec2{600, 400}, Vec2{800, 400}, [](int i) {
            float d = 12.0f * static_cast<float>(i);
            return std::pair{Vec2{600 + d, 400}, Vec2{800 + d, 400}};
        });
        EXPECT_GT(engine::math::Angle(rig->Camera()->GetObject().Rotation(), beforeOrbit), 2) << "the orbit turns it";
        engine::Quat beforeTwist = rig->Camera()->GetObject().Rotation();
        twoFingers(Vec2{720, 420}, Vec2{920, 420}, [](int i) {
            float a = glm::radians(2.0f * static_cast<float>(i));
            Vec2 r{100 * std::cos(a), 100 * std::sin(a)};
            return std::pair{Vec2{820, 420} - r, Vec2{820, 420} + r};
        });
        EXPECT_GT(engine::math::Angle(rig->Camera()->GetObject().Rotation(), beforeTwist), 2) << "the twist turns it";
    }
    Wait(0.5);
    if (!Phone()) {
        EXPECT_GT(engine::math::Angle(rig->Camera()->GetObject().Rotation(), turned), 2) << "the orbit turns it";
    }
}

TEST_P(EditPlayTest, TheFirstVisitToEditTeachesTheCameraForATicketAGesture) {
    auto* profile = Vexmor::GameManager::Of(driver->World())->GetController<ProfileControllerWrapper>();
    auto* tutorial = driver->World().FindFirst<LevelTutorialController>(true);
    ASSERT_NE(tutorial, nullptr);
    engine::Object* overlay = tutorial->GetObject().Find("Overlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->ActiveSelf()) << "Play mode shows no tutorial";
    EnterEdit();
    EXPECT_TRUE(overlay->ActiveSelf());
    const std::string platform = Phone() ? "phone" : "desktop";
    Shot("tutorial-move-" + platform);
    Vec2 from{900, 500};
    Press(from);
    for (int i = 1; i <= 10; ++i) MoveTo(from + Vec2{-20.0f * static_cast<float>(i), -10.0f * static_cast<float>(i)});
    Release(from + Vec2{-200, -100});
    EXPECT_EQ(profile->GetAdsCurrency(), 1);
    EXPECT_EQ(profile->TutorialStep(), 1);
    Wait(2.5);
    EXPECT_EQ(tutorial->Step(), LevelTutorialController::StepId::Rotate);
    // The turning line names this platform's gesture: a phone has no mouse buttons.
    engine::Object* mouseLine = overlay->Find("Hand/Rotate/Mouse");
    engine::Object* fingerLine = overlay->Find("Hand/Rotate/Fingers");
    ASSERT_TRUE(mouseLine && fingerLine);
    EXPECT_EQ(mouseLine->ActiveSelf(), !Phone());
    EXPECT_EQ(fingerLine->ActiveSelf(), Phone());
    Shot("tutorial-rotate-" + platform);
    if (Phone()) return;
    OrbitWithBothButtons();
    Wait(0.2);
    EXPECT_EQ(profile->GetAdsCurrency(), 2);
    Wait(2.5);
    Shot("tutorial-zoom-" + platform);
    Ask({{"do", "mouse"}, {"at", {900, 500}}, {"wheel", 3}});
    Wait(0.2);
    EXPECT_EQ(profile->GetAdsCurrency(), 3);
    EXPECT_TRUE(tutorial->IsCompleted());
    Shot("tutorial-done-" + platform);
    Wait(2);
    EXPECT_EQ(overlay->Find("Hand"), nullptr) << "the hand goes once the last step is done";
    // Later pans pay nothing.
    Press(from);
    for (int i = 1; i <= 5; ++i) MoveTo(from + Vec2{20.0f * static_cast<float>(i), 0});
    Release(from + Vec2{100, 0});
    EXPECT_EQ(profile->GetAdsCurrency(), 3);
}

// A balloon from the catalogue, dropped at the screen centre where the edit figure stands, ties itself to the
// figure and hangs there on its string.
TEST_P(EditPlayTest, ABalloonDroppedOnAnItemTiesItselfOn) {
    Vexmor::GameManager::Of(driver->World())->GetController<ProfileControllerWrapper>()->AddAdsCurrency(2);
    EnterEdit();
    auto* balloon = dynamic_cast<LevelItemBaloon*>(PlaceFromCatalogue("Balloon"));
    ASSERT_NE(balloon, nullptr);
    LevelItem* carrier = balloon->Carrier();
    ASSERT_NE(carrier, nullptr) << "dropped on an item, it ties itself on";
    EXPECT_EQ(carrier->GetObject().Name(), "PlayerModel");
    const auto& attached = carrier->AttachedItems();
    EXPECT_EQ(std::count_if(attached.begin(), attached.end(), [&](const auto& r) { return r.Get() == balloon; }), 1);
    ASSERT_NE(balloon->Joint(), nullptr);
    EXPECT_EQ(balloon->Joint()->ConnectedBody(), carrier->Rigid.Get());
    const float at = balloon->GetObject().Position().y;
    Wait(2);
    EXPECT_LT(std::abs(balloon->GetObject().Position().y - at), 0.5f) << "held on its string";
    Shot("attach-balloon-" + std::string(Phone() ? "phone" : "desktop"));
}

TEST_P(EditPlayTest, AThrusterDroppedOnACarPushesItWhileTheThrustControlIsHeld) {
    Stock(10);
    EnterEdit();
    engine::Ref<LevelItemCar> car(*InMidView<LevelItemCar>("Hatchback"));
    auto* thruster = dynamic_cast<LevelItemAccelerator*>(PlaceFromCatalogue("Thruster"));
    ASSERT_NE(thruster, nullptr);
    ASSERT_EQ(thruster->Carrier(), car.Get()) << "dropped on the car, it holds on";
    Shot("attach-thruster-car-" + std::string(Phone() ? "phone" : "desktop"));
    Click(Phone() ? "Play" : "Play  [Esc]");
    Wait(1);
    // Taken as a player takes a car: from beside it, aiming at its body.
    engine::Object& player = *driver->World().FindWithTag("Player");
    const Vec3 side = car->GetObject().Position() + car->GetObject().Right() * 3.0f;
    Ask({{"do", "place"}, {"id", playtest::PlayDriver::IdOf(player)}, {"at", {side.x, side.y + 0.5f, side.z}}});
    Wait(0.2);
    Ask({{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(*car->GetObject().Find("Body Collider"))}});
    Wait(0.2);
    if (Phone())
        Click("Drive");
    else
        Ask({{"do", "key"}, {"key", "F"}, {"state", "tap"}});
    Wait(1);
    ASSERT_TRUE(car->HasDriver());
    const Vec3 parked = car->GetObject().Position();
    // The thrust control, held, with neither gas nor key; a desktop reaches it with the cursor that Shift frees.
    if (!Phone()) FreeCursor(true);
    const auto thrust = ControlAt("THRUST");
    ASSERT_TRUE(thrust) << "the thrust control shows while driving a car with a thruster";
    const Vec2 at = *thrust;
    // Briefly: at ten times the car's drive the yard is soon crossed.
    Press(at);
    Wait(0.6);
    Shot("thruster-car-" + std::string(Phone() ? "phone" : "desktop"));
    Release(at);
    if (!Phone()) FreeCursor(false);
    EXPECT_GT(glm::distance(parked, car->GetObject().Position()), 3) << "pushed by its thruster";
    EXPECT_TRUE(car->HasDriver());
}

// A car halved by the placement panel's size button runs on blue jets in place of its wheels' smoke.
TEST_P(EditPlayTest, ACarHalvedByThePlacementPanelBurnsBlueJetsAtItsWheels) {
    EnterEdit();
    ClearMidView();
    ASSERT_TRUE(Click("Cars"));
    Wait(0.3);
    ASSERT_TRUE(Click("Hatchback"));
    Wait(0.3);
    ASSERT_TRUE(Click("Size -"));
    Wait(0.3);
    ASSERT_TRUE(Click("Place"));
    Wait(0.3);
    Click("Cancel");
    Wait(1);
    std::vector<Dravik::PlayerCarController*> cars;
    driver->World().FindAll(cars, false);
    const Dravik::PlayerCarController* halved = nullptr;
    for (const Dravik::PlayerCarController* c : cars)
        if (std::abs(c->GetObject().LocalScale().x - 0.5f) < 1e-3f) halved = c;
    ASSERT_NE(halved, nullptr) << "the placed car is half its size";
    ASSERT_EQ(halved->Wheels.size(), 4u);
    for (const engine::Ref<engine::Object>& wheel : halved->Wheels) {
        ASSERT_TRUE(wheel);
        const auto* jet = wheel->GetComponentInChildren<engine::ParticleSystem>(true);
        ASSERT_NE(jet, nullptr) << wheel->Name();
        EXPECT_TRUE(jet->IsPlaying()) << wheel->Name();
    }
}

// A thruster from the catalogue lands on the crate at the screen centre; the crate, selected by a tap, shows the
// thrust control, and holding it drives the crate along the thruster's nozzle with its flame lit.
TEST_P(EditPlayTest, AThrusterDroppedOnACratePushesItWhileTheThrustControlIsHeld) {
    Stock(10);
    EnterEdit();
    engine::Ref<LevelItem> crate(*InMidView<LevelItem>("Crate"));
    auto* placed = dynamic_cast<LevelItemAccelerator*>(PlaceFromCatalogue("Thruster"));
    ASSERT_NE(placed, nullptr);
    engine::Ref<LevelItemAccelerator> thruster(*placed);
    ASSERT_EQ(thruster->Carrier(), crate.Get()) << "dropped on the crate, it lands on it and holds on";
    Wait(1);
    Tap(ScreenOf(crate->GetObject()));
    Wait(0.6);
    const auto thrust = ControlAt("THRUST");
    ASSERT_TRUE(thrust) << "the selected crate's thruster gets the thrust control";
    const engine::Object* flame = thruster->GetObject().Find("Flame");
    ASSERT_NE(flame, nullptr);
    Vec3 nozzle = thruster->GetObject().Forward();
    nozzle.y = 0;
    ASSERT_GT(glm::length(nozzle), 0.3f);
    nozzle = glm::normalize(nozzle);
    const Vec3 before = crate->GetObject().Position();
    Press(*thrust);
    Wait(0.8);
    EXPECT_TRUE(flame->ActiveSelf()) << "the flame shows while the control is held";
    Shot("thruster-crate-" + std::string(Phone() ? "phone" : "desktop"));
    Release(*thrust);
    EXPECT_FALSE(flame->ActiveSelf());
    EXPECT_GT(glm::dot(crate->GetObject().Position() - before, nozzle), 2) << "pushed along the nozzle";
    EXPECT_EQ(thruster->Carrier(), crate.Get()) << "still on the crate";
    EXPECT_LT(glm::distance(thruster->GetObject().Position(), crate->GetObject().Position()), 1.2f);
}

// A balloon from the catalogue ties itself to the drum at the screen centre and lifts it off the ground.
TEST_P(EditPlayTest, ABalloonDroppedOnADrumFloatsIt) {
    Stock(10);
    EnterEdit();
    engine::Ref<LevelItem> drum(*InMidView<LevelItem>("OilDrum"));
    auto* placed = dynamic_cast<LevelItemBaloon*>(PlaceFromCatalogue("Balloon"));
    ASSERT_NE(placed, nullptr);
    engine::Ref<LevelItemBaloon> balloon(*placed);
    ASSERT_EQ(balloon->Carrier(), drum.Get()) << "dropped on the drum, it lands on it and ties itself on";
    const float ground = drum->GetObject().Position().y;
    Wait(3);
    Shot("balloon-drum-" + std::string(Phone() ? "phone" : "desktop"));
    EXPECT_GT(drum->GetObject().Position().y - ground, 1.5f) << "the balloon lifts the drum";
    EXPECT_GT(balloon->GetObject().Position().y, drum->GetObject().Position().y) << "the drum hangs below it";
    EXPECT_LT(glm::distance(balloon->GetObject().Position(), drum->GetObject().Position()), 2.5f);
}

// A loose wheel shows its axis while selected; dragged by its handle onto a crate it snaps on, hides the axis,
// and goes where the crate goes when the crate is dragged away.
TEST_P(EditPlayTest, AWheelDraggedOntoACrateAttachesAndTravelsWithIt) {
    Stock(10);
    EnterEdit();
    engine::Ref<LevelItem> crate(*InMidView<LevelItem>("Crate"));
    const engine::Object& eye = engine::Camera::Main(driver->World())->GetObject();
    const Vec3 aside = crate->GetObject().Position() + eye.Right() * 3.0f;
    const Json answer = Ask({{"do", "spawn"}, {"item", "Wheel"}, {"at", {aside.x, aside.y + 0.5f, aside.z}}});
    engine::Object* o = driver->ObjectOf(answer["id"].get<std::uint64_t>());
    ASSERT_NE(o, nullptr);
    engine::Ref<LevelWheel> wheel(*o->GetComponent<LevelWheel>());
    Wait(1.5);
    const auto* axis = wheel->GetObject().Find("Axis")->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(axis, nullptr);
    EXPECT_FALSE(axis->Enabled());
    // Selected by a tap, then dragged by its first handle over to the crate.
    Tap(ScreenOf(wheel->GetObject()));
    Wait(0.6);
    EXPECT_TRUE(axis->Enabled()) << "a loose wheel shows its axis while selected";
    // The screen point of the selected item's drag handle of that name.
    auto handle = [&](const std::string& name) {
        const Json handles = Ask({{"do", "find"}, {"type", "LevelDraggerToolItem"}})["objects"];
        for (const Json& h : handles)
            if (h["name"].get<std::string>() == name && h["screen"].is_array())
                return Vec2{h["screen"][0].get<float>(), h["screen"][1].get<float>()};
        ADD_FAILURE() << "no handle " << name;
        return Vec2{640, 360};
    };
    const Vec2 from = handle("Move");
    const Vec2 to = ScreenOf(crate->GetObject());
    Press(from);
    for (int i = 1; i <= 12; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / 12));
    Wait(0.3);
    Release(to);
    Wait(1);
    ASSERT_EQ(wheel->Carrier(), crate.Get()) << "dropped on the crate, it snaps on";
    const auto& attached = crate->AttachedItems();
    EXPECT_EQ(std::count_if(attached.begin(), attached.end(), [&](const auto& r) { return r.Get() == wheel.Get(); }),
              1);
    EXPECT_FALSE(axis->Enabled());
    Shot("wheel-crate-" + std::string(Phone() ? "phone" : "desktop"));
    // The crate lifted by its handle takes the wheel up with it at its side.
    // Measured in the crate's frame: a lifted crate may turn.
    auto onCrate = [&] { return crate->GetObject().InverseTransformPoint(wheel->GetObject().Position()); };
    const Vec3 offset = onCrate();
    const float low = crate->GetObject().Position().y;
    // The wheel covers the middle of the crate's face: the tap takes the crate above it.
    Wait(0.6);
    Tap(ScreenOf(crate->GetObject()) - Vec2{0, 22});
    Wait(0.6);
    EXPECT_FALSE(axis->Enabled()) << "selecting the wheel's crate leaves the axis hidden";
    const Vec2 h = handle("Lift");
    Press(h);
    for (int i = 1; i <= 10; ++i) MoveTo(h - Vec2{0, 12.0f * static_cast<float>(i)});
    Wait(0.5);
    Shot("wheel-crate-lifted-" + std::string(Phone() ? "phone" : "desktop"));
    EXPECT_GT(crate->GetObject().Position().y - low, 1) << "the crate is lifted";
    EXPECT_LT(glm::distance(onCrate(), offset), 0.3f) << "the wheel kept its place on the crate";
    Release(h - Vec2{0, 120});
    EXPECT_EQ(wheel->Carrier(), crate.Get());
}

INSTANTIATE_TEST_SUITE_P(Platforms, EditPlayTest,
                         ::testing::Values(engine::PlatformKind::Desktop, engine::PlatformKind::Phone),
                         [](const auto& info) {
                             return info.param == engine::PlatformKind::Phone ? std::string("Phone")
                                                                              : std::string("Desktop");
                         });

}  // namespace
