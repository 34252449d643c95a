// The town's characters under the Edit tools, by mouse as a player would: one is dragged over the square by its
// handle and must follow the pointer smoothly and whole; one is pinned and roped to a crate, and the rope parts
// when the crate is pulled away; a gun placed on an officer is held in its hand. Pictures go to the folder that
// TERVANSK_SHOTS names.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PlayFixture.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/level/items/LevelItem.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/tools/Rope3D.h"
#include "tools/playtest/QuietTown.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Vexmor::Projects::Rope3D::Rope3D;

engine::Object& Limb(LevelItemCharacter& c, const char* name) {
    return *c.GetObject().Find(std::string("Ragdoll/") + name);
}

class EditCharacterPlayTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        Launch("Tervansk");
        Wait(1.5);
        playtest::QuietTown(driver->World());
        Key("Escape");
        Wait(1.5);
        ASSERT_EQ(Ask({{"do", "status"}})["mode"].get<std::string>(), "Edit");
    }
    void Shot(const std::string& name) {
        const char* dir = std::getenv("TERVANSK_SHOTS");
        if (dir) Ask({{"do", "shot"}, {"file", std::string(dir) + "/" + name + ".png"}});
    }
    void Frame() { Ask({{"do", "wait"}, {"frames", 1}}); }
    void MouseTo(Vec2 at) {
        Ask({{"do", "mouse"}, {"at", {at.x, at.y}}});
        Frame();
    }
    void Button(bool down) {
        Ask({{"do", "mouse"}, {"button", 0}, {"state", down ? "down" : "up"}});
        Frame();
    }
    void Tap(Vec2 at) {
        MouseTo(at);
        Button(true);
        Button(false);
    }
    static Vec2 ScreenOf(const engine::Json& found) {
        return {found["screen"][0].get<float>(), found["screen"][1].get<float>()};
    }
    // The character's chest on screen.
    Vec2 ChestOf(LevelItemCharacter& c) {
        const uint64_t chest = playtest::PlayDriver::IdOf(Limb(c, "Chest"));
        const engine::Json found = Ask({{"do", "find"}, {"type", "LevelCharacterPart"}})["objects"];
        for (const engine::Json& f : found)
            if (f["id"].get<uint64_t>() == chest && f["screen"].is_array()) return ScreenOf(f);
        ADD_FAILURE() << c.GetObject().Path() << "'s chest is not on screen";
        return {640, 360};
    }
    // A press on empty ground dragged sideways: the view pans, so that the next placement lands elsewhere.
    void Pan(float dx) {
        Vec2 from{900, 560};
        MouseTo(from);
        Button(true);
        for (int i = 1; i <= 10; ++i) MouseTo(from + Vec2{dx * static_cast<float>(i) / 10, 0});
        Button(false);
        Wait(0.6);
    }
    // The on-screen handle that moves the selected item over surfaces.
    bool MoveHandle(Vec2& at) {
        const engine::Json found = Ask({{"do", "find"}, {"type", "LevelDraggerToolItem"}})["objects"];
        for (const engine::Json& h : found) {
            if (!h["active"].get<bool>() || !h["screen"].is_array()) continue;
            engine::Json fields = Ask({{"do", "get"}, {"id", h["id"]}, {"type", "LevelDraggerToolItem"}})["fields"];
            if (fields["Type"].get<int>() != 1) continue;
            at = ScreenOf(h);
            return true;
        }
        return false;
    }
    int Count(const std::string& dataId) {
        std::vector<LevelItem*> all;
        driver->World().FindAll(all, false);
        int n = 0;
        for (auto* i : all) n += i->DataId() == dataId && !i->GetObject().IsDestroying() && !i->IsDestroyed();
        return n;
    }
    // An item from the catalogue tab of that label, placed at the screen centre.
    LevelItem* Place(const std::string& tab, const std::string& id) {
        int before = Count(id);
        Click(tab);
        Wait(0.3);
        Click(id);
        Wait(0.3);
        Click("Place");
        Wait(0.3);
        Click("Cancel");
        Wait(1);
        EXPECT_EQ(Count(id), before + 1);
        std::vector<LevelItem*> all;
        driver->World().FindAll(all, false);
        LevelItem* last = nullptr;
        for (auto* i : all)
            if (i->DataId() == id && i->SpawnedFromUi() && !i->IsDestroyed() && !i->GetObject().IsDestroying())
                last = i;
        return last;
    }
    LevelItemCharacter* PlaceCharacter() { return dynamic_cast<LevelItemCharacter*>(Place("People", "BystanderA")); }
    Vec2 ScreenOfItem(const LevelItem& item) {
        const engine::Json found = Ask({{"do", "find"}, {"type", "LevelItem"}})["objects"];
        for (const engine::Json& f : found)
            if (f["id"].get<uint64_t>() == playtest::PlayDriver::IdOf(item.GetObject()) && f["screen"].is_array())
                return ScreenOf(f);
        ADD_FAILURE() << item.GetObject().Name() << " is not on screen";
        return {640, 360};
    }
};

// The head sits on the chest and the forearm hangs from the upper arm.
void ExpectWhole(LevelItemCharacter& c, int frame) {
    float neck = glm::distance(Limb(c, "Head").Position(), Limb(c, "Chest").Position());
    float elbow = glm::distance(Limb(c, "LeftLowerArm").Position(), Limb(c, "LeftUpperArm").Position());
    EXPECT_NEAR(neck, 0.38f, 0.05f) << "frame " << frame;
    EXPECT_NEAR(elbow, 0.28f, 0.05f) << "frame " << frame;
}

TEST_F(EditCharacterPlayTest, ADraggedCharacterFollowsThePointerSmoothlyAndWhole) {
    // Away from the edit figure, which a placement at the centre may land against.
    Pan(-250);
    LevelItemCharacter* c = PlaceCharacter();
    ASSERT_NE(c, nullptr);
    engine::Ref<LevelItemCharacter> ref(*c);
    Wait(1);
    Shot("edit-character-placed");
    Tap(ChestOf(*c));
    Wait(0.6);
    Vec2 handle;
    ASSERT_TRUE(MoveHandle(handle)) << "a tap on the character shows no handles";

    MouseTo(handle);
    Button(true);
    constexpr int Frames = 45;
    std::vector<Vec3> path;
    for (int i = 1; i <= Frames; ++i) {
        MouseTo(handle + Vec2{8.0f * static_cast<float>(i), 2.0f * static_cast<float>(i)});
        ASSERT_NE(ref.Get(), nullptr);
        Vec3 p = Limb(*c, "Chest").Position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "frame " << i;
        path.push_back(p);
        ExpectWhole(*c, i);
        if (i == Frames / 2) Shot("edit-character-drag");
    }
    Button(false);

    // The pointer moves evenly: after the first frames, when the joint takes hold, the body moves every frame by
    // about the same step, neither stopping and leaping nor shaking back.
    std::vector<float> steps;
    Vec3 along = path.back() - path.front();
    along.y = 0;
    ASSERT_GT(glm::length(along), 1.0f) << "the character does not follow the pointer";
    along = glm::normalize(along);
    for (size_t i = 10; i < path.size(); ++i) {
        Vec3 d = path[i] - path[i - 1];
        steps.push_back(glm::dot(d, along));
        EXPECT_LT(std::abs(d.y), 0.15f) << "a jump up or down at frame " << i;
    }
    std::vector<float> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    float median = sorted[sorted.size() / 2];
    EXPECT_GT(median, 0.01f);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_GT(steps[i], -0.25f * median) << "shakes back at frame " << i + 10;
        EXPECT_LT(steps[i], 3.0f * median + 0.02f) << "leaps at frame " << i + 10;
    }

    // Let go, it is thrown a little and stands again, whole and near where it was let go.
    Vec3 released = Limb(*c, "Chest").Position();
    Wait(2);
    ASSERT_NE(ref.Get(), nullptr);
    ExpectWhole(*c, Frames + 120);
    EXPECT_LT(glm::distance(Limb(*c, "Chest").Position(), released), 5.0f) << "flung away on release";
    Shot("edit-character-released");
}

TEST_F(EditCharacterPlayTest, ACharacterIsPinnedAndRopedToACrateAndTheRopeParts) {
    // The view starts on the player's own figure: panned off it first, so that neither placed item stands on it
    // and a tap on them picks them, not the figure.
    Pan(-250);
    LevelItemCharacter* c = PlaceCharacter();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->Rigid.Get(), nullptr);
    Pan(-250);
    LevelItem* crate = Place("Props", "Crate");
    ASSERT_NE(crate, nullptr);
    // The catalogue slides away, so that no tap on the two lands on a tile.
    Click("<");
    Wait(1);
    Vec2 chest = ChestOf(*c);

    Click("Pin");
    Tap(chest);
    Wait(0.6);
    Tap(ScreenOfItem(*crate));
    Wait(0.6);
    auto* pin = c->GetObject().GetComponent<engine::FixedJoint>();
    ASSERT_NE(pin, nullptr) << "the character's pick is not joined";
    EXPECT_EQ(pin->ConnectedBody(), crate->Rigid.Get());
    // Lock takes the first fixed joint off again: the pin.
    Click("Lock");
    Tap(ChestOf(*c));
    Wait(0.6);
    EXPECT_EQ(c->GetObject().GetComponent<engine::FixedJoint>(), nullptr);

    Click("Rope");
    Tap(ChestOf(*c));
    Wait(0.6);
    Tap(ScreenOfItem(*crate));
    Wait(0.6);
    std::vector<Rope3D*> ropes;
    driver->World().FindAll(ropes, false);
    ASSERT_EQ(ropes.size(), 1u);
    const auto& segments = ropes[0]->Segments();
    ASSERT_GE(segments.size(), 4u);
    auto* first = segments.front()->GetObject().GetComponent<engine::FixedJoint>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ConnectedBody(), c->Rigid.Get()) << "the earlier pick holds the first segment";
    Shot("edit-character-roped");

    // The crate dragged far off pulls the rope apart.
    Click("Move");
    Tap(ScreenOfItem(*crate));
    Wait(0.6);
    Vec2 handle;
    ASSERT_TRUE(MoveHandle(handle));
    MouseTo(handle);
    Button(true);
    for (int i = 1; i <= 40; ++i) MouseTo(handle + Vec2{0, -12.0f * static_cast<float>(i)});
    Button(false);
    Wait(0.5);
    ropes.clear();
    driver->World().FindAll(ropes, false);
    EXPECT_GE(ropes.size(), 2u) << "the rope does not part";
    Shot("edit-character-rope-parted");
}

TEST_F(EditCharacterPlayTest, AGunPlacedOnACharacterGoesIntoItsHand) {
    Pan(-250);
    // An officer may hold a gun; the bystanders do not.
    auto* c = dynamic_cast<LevelItemCharacter*>(Place("People", "Police"));
    ASSERT_NE(c, nullptr);
    Wait(0.5);
    ASSERT_TRUE(c->Equip.Get() == nullptr || c->Equip->DataId() != "Pistol");
    // The pistol hangs at the screen centre, where the character stands, and is confirmed there.
    Click("Guns");
    Wait(0.3);
    Click("Pistol");
    Wait(0.5);
    Shot("edit-gun-over-character");
    engine::Ref<LevelItem> hanging;
    std::vector<LevelItem*> all;
    driver->World().FindAll(all, true);
    for (auto* i : all)
        if (i->DataId() == "Pistol" && i->SpawnedFromUi()) hanging = engine::Ref<LevelItem>(*i);
    ASSERT_NE(hanging.Get(), nullptr);
    Click("Place");
    Wait(0.3);
    Click("Cancel");
    Wait(1);
    Shot("edit-gun-in-hand");
    LevelItemEquip* held = c->Equip.Get();
    ASSERT_NE(held, nullptr) << "the character holds no pistol (not found as the target, or its gun thrown away)";
    EXPECT_EQ(held->DataId(), "Pistol");
    EXPECT_FALSE(held->IsDestroyed() || held->GetObject().IsDestroying()) << "the gun in hand was thrown away";
    EXPECT_EQ(held->GetObject().GetComponent<engine::HingeJoint>(), nullptr) << "the hand's gun hangs on a drag joint";
    EXPECT_NE(held, hanging.Get());
    EXPECT_TRUE(!hanging.Get() || hanging->GetObject().IsDestroying()) << "the hanging copy stays";
}

}  // namespace

namespace {

TEST_F(EditCharacterPlayTest, AGunPlacedOnAnOfficerIsHeldInItsHand) {
    auto* officer = dynamic_cast<LevelItemCharacter*>(Place("People", "Police"));
    ASSERT_NE(officer, nullptr);
    const int pistols = Count("Pistol");
    // The gun's placement starts at the screen centre, over the officer just placed there.
    Click("Guns");
    Wait(0.3);
    Click("Pistol");
    Wait(0.3);
    Shot("officer-gun-over");
    Click("Place");
    Wait(0.3);
    Click("Cancel");
    Wait(1);
    Shot("officer-gun-held");
    ASSERT_NE(officer->Equip.Get(), nullptr) << "the officer holds nothing";
    EXPECT_EQ(officer->Equip->DataId(), "Pistol");
    EXPECT_FALSE(officer->Equip->GetObject().IsDestroying());
    EXPECT_EQ(Count("Pistol"), pistols + 1);  // the one in the hand; the placement is gone
    EXPECT_EQ(driver->ErrorCount(), 0);
}

}  // namespace
