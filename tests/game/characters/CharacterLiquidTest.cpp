// A bottle's liquid: the surface sinks at 0.2 a second towards its target and stops within 0.05 of it, a target
// nearer than that is never approached, a stopped clock freezes the wobble, and only ten liquids move at once.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/characters/effects/CharacterLiquid.h"
#include "tests/game/characters/CharacterFixture.h"

namespace {

class CharacterLiquidTest : public chartest::CharacterTest {
protected:
    CharacterLiquid& Liquid(const char* name = "Liquid") {
        engine::Object& o = world->CreateObject(name);
        engine::MeshData box;
        for (float x : {-0.2f, 0.2f})
            for (float y : {0.0f, 0.56f})
                for (float z : {-0.2f, 0.2f}) box.positions.push_back({x, y, z});
        box.indices = {0, 1, 2, 1, 3, 2};
        o.AddComponent<engine::MeshFilter>().SetMesh(std::make_shared<engine::Mesh>(std::move(box), "box"));
        o.AddComponent<engine::MeshRenderer>();
        auto& l = o.AddComponent<CharacterLiquid>();
        l.FillMin = 0;
        l.FillAmountMax = 0.26f;
        l.SetFillPercent(1, true);
        return l;
    }
};

}  // namespace

TEST_F(CharacterLiquidTest, TheSurfaceSinksAtAFifthOfAUnitASecondAndStopsWithinTheDeadBand) {
    CharacterLiquid& l = Liquid();
    Frames(1);
    l.SetFillPercent(0.4f, false);
    EXPECT_FLOAT_EQ(l.fillAmount, 0.6f * 0.26f);
    Frames(15);
    EXPECT_NEAR(l.FillCurrent(), 0.05f, 0.005f) << "0.2 a second";
    Frames(120);
    EXPECT_GE(l.FillCurrent(), l.fillAmount - 0.05f);
    EXPECT_LT(l.FillCurrent(), l.fillAmount - 0.04f) << "stopped at the edge of the dead band";
    // The material's cut follows: a sixth of the way down from the full surface at the middle.
    auto& r = *l.GetObject().GetComponent<engine::MeshRenderer>();
    EXPECT_NEAR(r.GetMaterial().GetFloat(engine::Material::FillLevelName), 0.5f - l.FillCurrent() / 0.56f, 1e-3f);

    CharacterLiquid& near = Liquid("Near");
    Frames(1);
    near.SetFillPercent(0.85f, false);
    Frames(60);
    EXPECT_EQ(near.FillCurrent(), 0) << "a target within 0.05 is never approached";
}

TEST_F(CharacterLiquidTest, AStoppedClockFreezesTheWobbleAndOnlyTenLiquidsMove) {
    std::vector<CharacterLiquid*> all;
    for (int i = 0; i < 11; ++i) all.push_back(&Liquid());
    Frames(1);
    for (int i = 0; i < 20; ++i) {
        for (auto* l : all) l->GetObject().SetPosition({0.02f * static_cast<float>(i), 0, 0});
        Frames(1);
    }
    EXPECT_NE(all[0]->WobbleX(), 0) << "moving about, it wobbles";
    EXPECT_FALSE(all[10]->IsCanShow());
    EXPECT_EQ(all[10]->WobbleX(), 0) << "the eleventh stands still";

    world->Time().SetTimeScale(0);
    float frozen = all[0]->WobbleX();
    for (int i = 0; i < 10; ++i) {
        all[0]->GetObject().SetPosition({1.0f + 0.1f * static_cast<float>(i), 0, 0});
        Frames(1);
    }
    EXPECT_EQ(all[0]->WobbleX(), frozen);
    world->Time().SetTimeScale(1);
}
