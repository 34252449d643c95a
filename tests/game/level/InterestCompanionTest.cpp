// The distance companions' own layer: the zone sees them, the limbs of a crowd around them do not, and the zone,
// as wide as the view, sees nothing else, as the game's layer table has it.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "game/level/activation/LevelPlayerInterestItem.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::Object;
using enginetest::ContactLog;

namespace {
class InterestCompanionTest : public enginetest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        const char* content = std::getenv("TERVANSK_CONTENT");
        ASSERT_TRUE(content && *content) << "TERVANSK_CONTENT names the built content";
        std::ostringstream table;
        table << std::ifstream(std::string(content) + "/Layers.json").rdbuf();
        Write("Layers.json", table.str());
    }
    // A kinematic sphere at the origin that notes what it meets.
    ContactLog& Toucher(const std::string& name, int layer, bool trigger) {
        Object& o = world->CreateObject(name);
        o.SetLayer(layer);
        o.AddComponent<engine::Rigidbody>().SetKinematic(true);
        auto& sphere = o.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(0.5f);
        sphere.SetTrigger(trigger);
        return o.AddComponent<ContactLog>();
    }
    static bool Heard(const ContactLog& log, const std::string& other) {
        for (const auto& e : log.entries)
            if (e.other == other) return true;
        return false;
    }
};
}  // namespace

TEST_F(InterestCompanionTest, OnlyTheZoneAndTheCompanionsMeet) {
    Object& item = world->CreateObject("Item");
    world->CreateObject("ItemInterest").AddComponent<LevelPlayerInterestItem>().Init(item, false);
    ContactLog& zone = Toucher("Zone", LevelPlayerInterestZone::ZoneLayer, true);
    ContactLog& limb = Toucher("Limb", 9, false);
    ContactLog& receiver = Toucher("Receiver", 8, true);
    Steps(2);
    EXPECT_TRUE(Heard(zone, "ItemInterest"));
    EXPECT_FALSE(Heard(zone, "Limb")) << "a zone that met the rest tested every building in view each step";
    EXPECT_FALSE(Heard(limb, "ItemInterest"));
    EXPECT_FALSE(Heard(receiver, "ItemInterest"));
}
