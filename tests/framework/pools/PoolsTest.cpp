/*
 * Checks object pools, which hand back returned objects in the order they came in, and the frame
 * rate meter, which averages over blocks of 30 samples. Frames are run with fixed lengths, so the
 * expected rates can be worked out exactly.
 */
#include <gtest/gtest.h>

#include "framework/managers/LogManager.h"
#include "framework/pools/Pools.h"
#include "tests/framework/FrameworkFixture.h"

using namespace Vexmor;

class PoolsTest : public fwtest::FrameworkTest {};

TEST_F(PoolsTest, HandsOutOldestReturnedFirstAndSkipsActiveAndDestroyedEntries) {
    auto& pool = PoolGameObject::CreatePool(*world, "Bullets");
    EXPECT_EQ(pool.GetObject().Name(), "Bullets_pool");
    EXPECT_EQ(pool.FromPool(), nullptr);
    engine::Object& a = world->CreateObject("a");
    engine::Object& b = world->CreateObject("b");
    engine::Object& c = world->CreateObject("c");
    pool.ToPool(a);
    // Returning an object that is already in the pool adds no second entry, so the size below is
    // 3.
    pool.ToPool(a);
    pool.ToPool(b);
    pool.ToPool(c);
    EXPECT_EQ(pool.PoolSize(), 3);
    // With a destroyed and b switched on from outside, c is the first entry fit to hand out.
    world->Destroy(a);
    b.SetActive(true);
    engine::Object* got = pool.FromPool();
    EXPECT_EQ(got, &c);
    EXPECT_TRUE(c.ActiveSelf());
    EXPECT_EQ(c.Parent(), &pool.GetObject());
    EXPECT_EQ(pool.FromPool(), nullptr);
    EXPECT_EQ(pool.PoolSize(), 1);

    // After the quit notice ToPool leaves an object as it was: still active and without a parent.
    pool.OnApplicationQuit();
    engine::Object& d = world->CreateObject("d");
    pool.ToPool(d);
    EXPECT_TRUE(d.ActiveSelf());
    EXPECT_EQ(d.Parent(), nullptr);
}

TEST_F(PoolsTest, FrameRateAverageIsABlockOf30AndOnlyAPositiveTargetCapsIt) {
    auto* meter = PerformanceManager::Of(*world);
    ASSERT_NE(meter, nullptr);
    world->Time().SetTargetFrameRate(-1);
    // The sample taken at creation opens the first block; the second is all 16 a second.
    Frames(59, 0.0625f);
    EXPECT_EQ(meter->AverageFps(), 16);
    EXPECT_EQ(meter->CurrentFps(), 16);
    // Each frame still measures 1 / 0.0625 = 16, which the target cuts to 10. Later 1 / 0.125 = 8
    // lies below the target and stands.
    world->Time().SetTargetFrameRate(10);
    Frames(30, 0.0625f);
    EXPECT_EQ(meter->AverageFps(), 10);
    EXPECT_TRUE(meter->IsFpsCritical());
    Frames(30, 0.125f);
    EXPECT_EQ(meter->AverageFps(), 8);
}
