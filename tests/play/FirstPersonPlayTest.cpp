// First-person play in the real game, by keys and mouse and by touch: walking, jumping and crouching at several
// frame rates, the view's bob and footsteps, unlocking a slot, dying from a fall and both respawns, and carrying a
// crate with the beam.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/input/TouchControls.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/beam/LevelPlayerItemDragger.h"
#include "game/firstperson/camera/CameraLook.h"
#include "game/firstperson/health/DeathScreen.h"
#include "game/firstperson/health/HealthManager.h"
#include "game/firstperson/inventory/InventoryViews.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/firstperson/items/ViewModelMotion.h"
#include "game/firstperson/ui/UIManager.h"
#include "game/level/activation/LevelPlayerInterestItem.h"
#include "game/level/items/LevelItem.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/meta/windows/AdWindows.h"
#include "tools/playtest/PlayDriver.h"

namespace {

using engine::Json;
using engine::Vec3;
namespace fs = std::filesystem;

float Flat(Vec3 a, Vec3 b) { return glm::length(engine::Vec2{a.x - b.x, a.z - b.z}); }

class FirstPersonPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("tervansk-fp-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
    }
    void TearDown() override {
        driver.reset();
        fs::remove_all(dataDir);
    }
    void Launch(engine::PlatformKind platform = engine::PlatformKind::Desktop, int fps = 60) {
        driver.reset();
        playtest::DriverOptions options;
        options.dataDir = dataDir.string();
        options.scene = "Yard";
        options.platform = platform;
        options.fps = fps;
        driver = std::make_unique<playtest::PlayDriver>(options);
        Wait(1.5);
    }
    void StoreTickets(int tickets) {
        fs::create_directories(dataDir / "Saves");
        std::ofstream(dataDir / "Saves" / "AdsCurrency") << tickets;
    }
    Json Ask(const Json& request) {
        Json answer = Json::parse(driver->HandleLine(request.dump()));
        EXPECT_TRUE(answer["ok"].get<bool>()) << request.dump() << " -> " << answer.dump();
        EXPECT_TRUE(answer["errors"].empty()) << answer.dump();
        return answer;
    }
    void Wait(double seconds) { Ask({{"do", "wait"}, {"seconds", seconds}}); }
    void Frames(int n) { Ask({{"do", "wait"}, {"frames", n}}); }
    void Key(const char* key, const char* state = "tap") { Ask({{"do", "key"}, {"key", key}, {"state", state}}); }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("TERVANSK_SHOTS"))
            Ask({{"do", "shot"}, {"file", std::string(dir) + "/" + name + ".png"}});
    }
    template <class T>
    T* One() {
        std::vector<T*> all;
        driver->World().FindAll(all, true);
        return all.empty() ? nullptr : all.front();
    }
    LevelItemPlayer& Player() {
        auto* p = One<LevelItemPlayer>();
        if (!p) throw std::runtime_error("no player");
        return *p;
    }
    Vec3 Feet() { return Player().GetObject().Position(); }
    uint64_t IdOf(const engine::Object& o) { return playtest::PlayDriver::IdOf(o); }
    // Clicks the control whose label is the text, as a player would.
    void Click(const std::string& label) {
        Json controls = Ask({{"do", "controls"}})["controls"];
        for (const Json& c : controls)
            if (c["label"].get<std::string>() == label) {
                Ask({{"do", "click"}, {"id", c["id"]}});
                return;
            }
        ADD_FAILURE() << "no control '" << label << "' in " << controls.dump();
    }
    // A screen place from the top left, for an interface object.
    engine::Vec2 ScreenOf(engine::Object& o) {
        auto* rect = o.GetComponent<engine::RectTransform>();
        engine::UiRect r = rect->CanvasBounds();
        const float scale = rect->GetCanvas()->ScaleFactor();
        const engine::Vec2 centre = (r.min + r.max) * 0.5f * scale;
        return {centre.x, 720.0f - centre.y};
    }
    // The highest the feet rise in the next seconds.
    float PeakRise(double seconds, int fps) {
        const float start = Feet().y;
        float top = start;
        for (int i = 0; i < static_cast<int>(seconds * fps); ++i) {
            Frames(1);
            top = std::max(top, Feet().y);
        }
        return top - start;
    }
    // Distance covered in a second of W once under way, then the jump's rise.
    std::pair<float, float> WalkAndJump(int fps) {
        Key("W", "down");
        Wait(0.5);
        const Vec3 start = Feet();
        Wait(1);
        const float walked = Flat(start, Feet());
        Key("W", "up");
        Wait(0.5);
        Key("Space", "down");
        const float rise = PeakRise(1.2, fps);
        Key("Space", "up");
        return {walked, rise};
    }

    // The clips heard since the last look whose names hold the text.
    int Sounds(const std::string& text = {}) {
        int n = 0;
        const Json status = Ask({{"do", "status"}});
        for (const Json& clip : status["sounds"]) n += clip.get<std::string>().find(text) != std::string::npos;
        return n;
    }
    int Tickets() {
        std::ifstream stored(dataDir / "Saves" / "AdsCurrency");
        int tickets = -1;
        stored >> tickets;
        return tickets;
    }
    // The footsteps heard since the last look.
    int Footsteps() { return Sounds("PlayerFootstep"); }

    fs::path dataDir;
    std::unique_ptr<playtest::PlayDriver> driver;
};

TEST_F(FirstPersonPlayTest, WalkingAndRunningBobTheViewAndSoundTheStepsAndAJumpBobsTheHands) {
    Launch();
    auto* bob = One<FPC::CameraHeadbob>();
    auto* hands = One<FPC::FirstPersonItemHeadbob>();
    ASSERT_NE(bob, nullptr);
    ASSERT_NE(hands, nullptr);
    engine::Object& pivot = *bob->GetObject().Find("Pivot");
    engine::Object& manager = *hands->GetObject().Find("Manager");
    Footsteps();
    Wait(1);
    EXPECT_EQ(Footsteps(), 0) << "standing still is silent";
    // Forward runs and sideways walks: both bob the view and sound a step as each foot lands.
    struct Gait {
        const char* key;
        int state;
    };
    for (Gait gait : {Gait{"W", 2}, Gait{"A", 1}}) {
        SCOPED_TRACE(gait.key);
        Key(gait.key, "down");
        Wait(0.4);
        float low = 0, high = 0;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            low = std::min(low, pivot.LocalPosition().y);
            high = std::max(high, pivot.LocalPosition().y);
        }
        EXPECT_EQ(bob->State(), gait.state);
        Shot(std::string("fp-bob-") + gait.key);
        Key(gait.key, "up");
        EXPECT_LT(low, -0.02f) << "the view never dips";
        EXPECT_GE(high - low, 0.02f);
        // A second at two steps each 0.6 s walking, or 0.5 s running.
        EXPECT_GE(Footsteps(), 3);
        Wait(1);
        Footsteps();
    }
    // A jump lifts the view's bob; its landing sinks the hands, which spring back to rest.
    Key("Space");
    bool jumped = false, landed = false;
    float sunk = 0;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        jumped = jumped || bob->State() == 3;
        landed = landed || hands->State() == FPC::FirstPersonItemHeadbob::LandState;
        sunk = std::min(sunk, manager.LocalPosition().y);
    }
    EXPECT_TRUE(jumped);
    EXPECT_TRUE(landed);
    EXPECT_LT(sunk, -0.02f) << "the landing does not show on the hands";
    EXPECT_NEAR(glm::length(manager.LocalPosition()), 0, 1e-3);
}

TEST_F(FirstPersonPlayTest, AFigureLeftAskewInEditModeGivesBackAnUprightViewWithItsHeading) {
    Launch();
    Key("Escape");
    Wait(0.5);
    ASSERT_EQ(Ask({{"do", "status"}})["mode"], "Edit");
    auto* figure = LevelPlayerModel::Current(driver->World());
    ASSERT_NE(figure, nullptr);
    figure->GetObject().SetRotation(engine::math::Euler(Vec3{55, 30, 20}));
    Key("Escape");
    Wait(0.5);
    ASSERT_EQ(Ask({{"do", "status"}})["mode"], "Play");
    engine::Object* camera = One<FPC::CameraLook>() ? &One<FPC::CameraLook>()->GetObject() : nullptr;
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(glm::dot(Player().GetObject().Up(), engine::math::Up), 1.0f, 1e-3f);
    // No roll: the view's right stays level, and it faces the figure's heading.
    EXPECT_NEAR(camera->Right().y, 0.0f, 1e-3f);
    Vec3 ahead = camera->Forward();
    ahead.y = 0;
    EXPECT_NEAR(engine::math::Angle(glm::normalize(ahead), engine::math::Euler(Vec3{0, 30, 0}) * engine::math::Forward),
                0.0f, 2.0f);
}

TEST_F(FirstPersonPlayTest, KeysWalkJumpAndCrouch) {
    Launch();
    ASSERT_EQ(Ask({{"do", "status"}})["mode"], "Play");
    auto [walked, rise] = WalkAndJump(60);
    // Forward input runs at 7 m/s, plus the run-on carry, which the frame's decay holds at 1 - 10 x 1/60 m/s while
    // the key is down; a jump of 6 m/s under 20 m/s² rises 0.9 m.
    EXPECT_NEAR(walked, 7.0f + (1.0f - 10.0f / 60), 0.1f);
    EXPECT_NEAR(rise, 0.9f, 0.15f);
    Wait(1);
    auto* cc = Player().GetObject().GetComponent<engine::CharacterController>();
    const float standing = cc->Height();
    // C toggles the crouch.
    Key("C");
    Wait(0.6);
    EXPECT_LT(cc->Height(), standing - 0.5f);
    Shot("fp-crouch");
    Key("C");
    Wait(0.8);
    EXPECT_NEAR(cc->Height(), standing, 0.05f);
}

TEST_F(FirstPersonPlayTest, WalkingAndJumpingAgreeAtThirtySixtyAndOneHundredTwentyFramesASecond) {
    const int rates[] = {30, 60, 120};
    std::vector<std::pair<float, float>> runs;
    for (int fps : rates) {
        Launch(engine::PlatformKind::Desktop, fps);
        runs.push_back(WalkAndJump(fps));
    }
    // The run-on carry decays by ten times the frame time each frame and is topped up again, so it is tied to the
    // frame: 1 - 10 / fps m/s on top of the stride. Without it the strides agree.
    auto stride = [&](size_t i) { return runs[i].first - (1.0f - 10.0f / static_cast<float>(rates[i])); };
    for (size_t i : {0u, 2u}) {
        EXPECT_NEAR(stride(i), stride(1), 0.15f) << "walk at run " << i;
        EXPECT_NEAR(runs[i].second, runs[1].second, 0.08f) << "jump at run " << i;
    }
}

TEST_F(FirstPersonPlayTest, ATapOnALockedSlotUnlocksItForItsTickets) {
    StoreTickets(100);
    Launch();
    auto* inventory = One<LevelInventoryController>();
    ASSERT_NE(inventory, nullptr);
    ASSERT_TRUE(inventory->GetInventoryElement(1)->Locked());
    std::vector<Inventory::InventoryPlayModeSlot*> slots;
    driver->World().FindAll(slots);
    auto second = std::find_if(slots.begin(), slots.end(), [](auto* s) { return s->GetObject().Name() == "Slot1"; });
    ASSERT_NE(second, slots.end());
    Key("I");  // frees the cursor
    const engine::Vec2 at = ScreenOf((*second)->GetObject());
    Ask({{"do", "mouse"}, {"at", {at.x, at.y}}});
    Ask({{"do", "mouse"}, {"button", 0}, {"state", "tap"}});
    Frames(2);
    EXPECT_FALSE(inventory->GetInventoryElement(1)->Locked());
    std::ifstream stored(dataDir / "Saves" / "AdsCurrency");
    int left = -1;
    stored >> left;
    EXPECT_EQ(left, 75);
    Shot("fp-slot-unlocked");
    // A slot that is open selects on a tap, and the keys select too, with the switch sound only when the slot
    // changes.
    Sounds();
    Key("3");
    Frames(2);
    EXPECT_EQ(inventory->GetSelectElement()->Number, 1);
    EXPECT_EQ(Sounds("SND_Player_1PMode"), 1);
    Key("3");
    Frames(2);
    EXPECT_EQ(Sounds("SND_Player_1PMode"), 0);
    Key("2");
    Frames(2);
    EXPECT_EQ(inventory->GetSelectElement()->Number, 0);
    EXPECT_EQ(Sounds("SND_Player_1PMode"), 1);
}

TEST_F(FirstPersonPlayTest, ALockedSlotShortOfTicketsOffersARewardedAdAndOpensOnlyWhenTheGainCoversIt) {
    StoreTickets(44);
    Launch();
    auto* inventory = One<LevelInventoryController>();
    ASSERT_NE(inventory, nullptr);
    std::vector<Inventory::InventoryPlayModeSlot*> slots;
    driver->World().FindAll(slots);
    auto slotAt = [&](const std::string& name) {
        auto it = std::find_if(slots.begin(), slots.end(), [&](auto* s) { return s->GetObject().Name() == name; });
        if (it == slots.end()) throw std::runtime_error("no " + name);
        return ScreenOf((*it)->GetObject());
    };
    Key("I");  // frees the cursor
    auto tapSlot = [&](const std::string& name) {
        const engine::Vec2 at = slotAt(name);
        Ask({{"do", "mouse"}, {"at", {at.x, at.y}}});
        Ask({{"do", "mouse"}, {"button", 0}, {"state", "tap"}});
        Frames(2);
    };
    auto watchAd = [&] {
        auto* card = One<WindowAdCard>();
        ASSERT_NE(card, nullptr);
        Wait(3.5);
        engine::Object* close = card->GetObject().Find("Panel/Close");
        ASSERT_NE(close, nullptr);
        Ask({{"do", "click"}, {"id", IdOf(*close)}});
        Wait(0.5);
    };
    // 44 of 45: the ad's 3 tickets make 47, the slot opens for 45 and 2 remain.
    tapSlot("Slot2");
    EXPECT_TRUE(inventory->GetInventoryElement(2)->Locked());
    watchAd();
    EXPECT_FALSE(inventory->GetInventoryElement(2)->Locked());
    EXPECT_EQ(Tickets(), 2);
    // 2 of 99: the ad only adds its 3 tickets.
    tapSlot("Slot3");
    watchAd();
    EXPECT_TRUE(inventory->GetInventoryElement(3)->Locked());
    EXPECT_EQ(Tickets(), 5);
}

TEST_F(FirstPersonPlayTest, AFallKillsAndBothRespawnsBringThePlayerBack) {
    StoreTickets(3);
    Launch();
    auto* health = Player().healthManager.Get();
    auto* screen = One<FPC::PlayerDeathUI>();
    ASSERT_NE(screen, nullptr);
    const Vec3 start = Feet();
    Ask({{"do", "place"}, {"id", IdOf(Player().GetObject())}, {"at", {start.x + 3, start.y + 30, start.z}}});
    Wait(3);
    EXPECT_TRUE(health->IsDead());
    EXPECT_TRUE(screen->Shown());
    EXPECT_FALSE(driver->World().Input().CursorLocked());
    // The view has dropped from the head to the ground beside the body.
    auto* look = One<FPC::CameraLook>();
    ASSERT_NE(look, nullptr);
    engine::Object& view = look->GetObject();
    EXPECT_FALSE(look->Enabled());
    EXPECT_LT(view.Position().y, Feet().y - 0.3f);
    EXPECT_LT(Flat(view.Position(), Feet()), 2.0f);
    Shot("fp-death");
    // The free respawn waits out its countdown, then puts the player back at the start.
    Wait(3.2);
    Click("RESPAWN");
    Frames(3);
    EXPECT_EQ(health->Health(), health->maxHealth);
    EXPECT_FALSE(screen->Shown());
    EXPECT_LT(Flat(Feet(), start), 2.0f);
    EXPECT_TRUE(driver->World().Input().CursorLocked());
    // The view is back in the head, upright, and looks again.
    EXPECT_TRUE(look->Enabled());
    EXPECT_EQ(view.GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(view.LocalPosition(), Vec3{0});
    EXPECT_NEAR(view.Right().y, 0.0f, 0.01f) << "the view is still rolled";
    EXPECT_GT(view.Position().y, Feet().y + 0.5f);
    // The respawn on the spot costs three tickets. A cursor already free stays free for the screen.
    Key("I");
    Key("W", "down");
    Wait(1);
    Key("W", "up");
    Wait(0.5);
    const Vec3 there = Feet();
    Key("M");
    Frames(2);
    EXPECT_TRUE(screen->Shown());
    EXPECT_FALSE(driver->World().Input().CursorLocked());
    Click("RESPAWN HERE  3 TICKETS");
    Frames(3);
    EXPECT_EQ(health->Health(), health->maxHealth);
    EXPECT_FALSE(screen->Shown());
    EXPECT_LT(Flat(Feet(), there), 0.3f);
    std::ifstream stored(dataDir / "Saves" / "AdsCurrency");
    int left = -1;
    stored >> left;
    EXPECT_EQ(left, 0);
}

TEST_F(FirstPersonPlayTest, ThePauseWindowsRespawnPutsThePlayerBackAtTheSpawn) {
    Launch();
    const Vec3 start = Feet();
    Key("W", "down");
    Wait(1.5);
    Key("W", "up");
    Wait(0.3);
    ASSERT_GT(Flat(Feet(), start), 3.0f);
    Key("Backspace");  // the pause key
    Wait(0.1);
    Click("Respawn");
    Frames(3);
    EXPECT_LT(Flat(Feet(), start), 2.0f);
    EXPECT_LT(glm::distance(One<LevelPlayerInterestZone>()->GetObject().Position(), Feet()), 0.01f)
        << "the interest zone comes back with the player";
    auto* master = Vexmor::GameManager::Of(driver->World())->GetFirstLevelMasterAs<LevelMasterWrapper>();
    EXPECT_FALSE(master->IsPause());
}

// The crate nearest the player, set down a few metres ahead of it.
LevelItem& CrateAhead(playtest::PlayDriver& d, LevelItemPlayer& player, float metres) {
    std::vector<LevelItem*> items;
    d.World().FindAll(items);
    LevelItem* crate = nullptr;
    for (LevelItem* i : items)
        if (i->GetObject().Name().rfind("Crate", 0) == 0) crate = i;
    if (!crate) throw std::runtime_error("no crate in the yard");
    const Vec3 feet = player.GetObject().Position();
    const Vec3 ahead = player.GetObject().Forward();
    Json place = {{"do", "place"},
                  {"id", playtest::PlayDriver::IdOf(crate->GetObject())},
                  {"at", {feet.x + ahead.x * metres, feet.y, feet.z + ahead.z * metres}}};
    d.Handle(place);
    return *crate;
}

TEST_F(FirstPersonPlayTest, TheBeamCarriesACrateByKeysAndMouse) {
    Launch();
    LevelItem& crate = CrateAhead(*driver, Player(), 5);
    Wait(1);
    Ask({{"do", "aim"}, {"id", IdOf(crate.GetObject())}});
    auto* beam = One<LevelPlayerItemDragger>();
    ASSERT_NE(beam, nullptr);
    const float startDrag = crate.Rigid->Drag();
    Key("R", "down");
    Frames(3);
    ASSERT_EQ(beam->DraggedItem(), &crate);
    const Vec3 seized = crate.GetObject().Position();
    // Look up and to the right: the crate follows and hangs in the air.
    for (int i = 0; i < 10; ++i) Ask({{"do", "mouse"}, {"by", {15, -6}}});
    Wait(2);
    Shot("fp-beam");
    const Vec3 carried = crate.GetObject().Position();
    EXPECT_GT(glm::length(carried - seized), 1.5f);
    EXPECT_GT(carried.y, seized.y + 0.5f);
    EXPECT_FLOAT_EQ(crate.Rigid->Drag(), 10);
    // A pause that begins as the view swings away stores up no pull: on resuming the crate swings, it is not
    // flung.
    Ask({{"do", "mouse"}, {"by", {-250, 0}}});
    Key("Backspace");
    ASSERT_EQ(Ask({{"do", "status"}})["timeScale"], 0.0);
    Wait(2);
    Click("Resume  [Esc]");
    Frames(3);
    EXPECT_LT(glm::length(crate.Rigid->Velocity()), 8.0f);
    Wait(1.5);
    // Let go, the crate keeps its speed, gets its drag back and falls.
    const Vec3 held = crate.GetObject().Position();
    Key("R", "up");
    Frames(2);
    EXPECT_EQ(beam->DraggedItem(), nullptr);
    EXPECT_FALSE(crate.IsPressed());
    EXPECT_FLOAT_EQ(crate.Rigid->Drag(), startDrag);
    Wait(2);
    EXPECT_LT(crate.GetObject().Position().y, held.y - 0.5f);
}

TEST_F(FirstPersonPlayTest, ATapOnToolTakesTheReconstructionToolAndATapOnTheFirstSlotPutsItAway) {
    Launch(engine::PlatformKind::Phone);
    auto* hand = One<FPC::ItemManager>();
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(hand->ReconstructionTool(), nullptr);
    Click("TOOL");
    Frames(40);
    EXPECT_EQ(hand->CurrentLevelItem(), hand->ReconstructionTool());
    EXPECT_EQ(hand->ShownView(), hand->ReconstructionToolInventoryItem.Get());
    Shot("fp-phone-tool");
    // The first slot is empty: its tap brings the bare hands back.
    std::vector<Inventory::InventoryPlayModeSlot*> slots;
    driver->World().FindAll(slots);
    auto first = std::find_if(slots.begin(), slots.end(), [](auto* s) { return s->GetObject().Name() == "Slot0"; });
    ASSERT_NE(first, slots.end());
    const engine::Vec2 at = ScreenOf((*first)->GetObject());
    Ask({{"do", "touch"}, {"finger", 0}, {"state", "down"}, {"at", {at.x, at.y}}});
    Frames(2);
    Ask({{"do", "touch"}, {"finger", 0}, {"state", "up"}, {"at", {at.x, at.y}}});
    Frames(40);
    EXPECT_EQ(hand->CurrentLevelItem(), nullptr);
    EXPECT_EQ(hand->ShownView(), hand->EmptyArmInventoryItem.Get());
}

TEST_F(FirstPersonPlayTest, TouchWalksJumpsAndCarriesACrate) {
    Launch(engine::PlatformKind::Phone);
    const Vec3 start = Feet();
    // The stick sits at 18 % across and 22 % up the screen; its knob follows the thumb and the thumb does not
    // steer the view.
    const engine::Vec2 stick{1280 * 0.18f, 720 * (1 - 0.22f)};
    auto* ui = One<FPC::UIManager>();
    ASSERT_TRUE(ui && ui->joystick && ui->joystick->_handler);
    engine::Object* knob = ui->joystick->_handler.Get();
    const Vec3 look = engine::Camera::Main(driver->World())->GetObject().Forward();
    Ask({{"do", "touch"}, {"finger", 0}, {"state", "down"}, {"at", {stick.x, stick.y}}});
    Frames(1);
    Ask({{"do", "touch"}, {"finger", 0}, {"state", "move"}, {"at", {stick.x, stick.y - 110}}});
    Wait(1);
    // Up the screen is up the canvas: the knob stands at the end of its travel, straight above the centre.
    EXPECT_NEAR(knob->LocalPosition().y, ui->joystick->_range, 1);
    EXPECT_NEAR(knob->LocalPosition().x, 0, 1);
    Ask({{"do", "touch"}, {"finger", 0}, {"state", "up"}, {"at", {stick.x, stick.y - 110}}});
    Frames(2);
    EXPECT_EQ(knob->LocalPosition(), Vec3(0));
    EXPECT_GT(glm::dot(engine::Camera::Main(driver->World())->GetObject().Forward(), look), 0.999f);
    EXPECT_GT(Flat(start, Feet()), 2.5f);
    Wait(0.5);
    Shot("fp-phone");
    Click("JUMP");
    EXPECT_GT(PeakRise(1, 60), 0.6f);
    Wait(1);
    LevelItem& crate = CrateAhead(*driver, Player(), 5);
    Wait(1);
    Ask({{"do", "aim"}, {"id", IdOf(crate.GetObject())}});
    auto* beam = One<LevelPlayerItemDragger>();
    Json controls = Ask({{"do", "controls"}})["controls"];
    engine::Vec2 button{-1};
    for (const Json& c : controls)
        if (c["label"] == "BEAM")
            button = {c["rect"][0].get<float>() + c["rect"][2].get<float>() / 2,
                      c["rect"][1].get<float>() + c["rect"][3].get<float>() / 2};
    ASSERT_GE(button.x, 0);
    Ask({{"do", "touch"}, {"finger", 1}, {"state", "down"}, {"at", {button.x, button.y}}});
    Frames(3);
    EXPECT_EQ(beam->DraggedItem(), &crate);
    const Vec3 seized = crate.GetObject().Position();
    // The finger on the beam also steers: sliding it up lifts the view and the crate with it.
    engine::Vec2 finger = button;
    for (int i = 0; i < 6; ++i) {
        finger.y -= 12;
        Ask({{"do", "touch"}, {"finger", 1}, {"state", "move"}, {"at", {finger.x, finger.y}}});
        Frames(1);
    }
    Wait(1.5);
    Shot("fp-phone-beam");
    EXPECT_GT(crate.GetObject().Position().y, seized.y + 0.5f);
    Ask({{"do", "touch"}, {"finger", 1}, {"state", "up"}, {"at", {finger.x, finger.y}}});
    Frames(3);
    EXPECT_EQ(beam->DraggedItem(), nullptr);
}

// A finger swiped across the look side turns the view as far for its share of the screen as a mouse turns it
// for a like move: a whole screen width is half a turn.
TEST_F(FirstPersonPlayTest, ASwipeATenthOfTheScreenWideTurnsTheViewAboutEighteenDegrees) {
    Launch(engine::PlatformKind::Phone);
    engine::Camera* camera = engine::Camera::Main(driver->World());
    ASSERT_NE(camera, nullptr);
    auto yaw = [&] {
        const Vec3 f = camera->GetObject().Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    };
    const float before = yaw();
    // Eight moves of 16 pixels, a frame apart, as a finger slides: 128 of the screen's 1280.
    engine::Vec2 finger{1280 * 0.7f, 720 * 0.35f};
    Ask({{"do", "touch"}, {"finger", 0}, {"state", "down"}, {"at", {finger.x, finger.y}}});
    Frames(1);
    for (int i = 0; i < 8; ++i) {
        finger.x += 16;
        Ask({{"do", "touch"}, {"finger", 0}, {"state", "move"}, {"at", {finger.x, finger.y}}});
        Frames(1);
    }
    Ask({{"do", "touch"}, {"finger", 0}, {"state", "up"}, {"at", {finger.x, finger.y}}});
    Wait(0.5);
    float turned = yaw() - before;
    turned -= 360 * std::floor((turned + 180) / 360);
    EXPECT_GT(std::abs(turned), 12) << "the swipe hardly turns the view";
    EXPECT_LT(std::abs(turned), 26) << "the swipe turns the view " << turned << " degrees";
}

}  // namespace
