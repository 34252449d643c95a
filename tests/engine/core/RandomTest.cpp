#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
std::vector<uint64_t> Draws(Random& r, int n) {
    std::vector<uint64_t> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(r.Next());
    return out;
}
}  // namespace

// A named stream repeats with its seed and name, and however much one stream draws, the world's own sequence and
// the other streams go on as they would have: content that draws elsewhere shifts no staged run.
TEST(Random, NamedStreamsRepeatAndLeaveEveryOtherSequenceAsItWas) {
    World quiet(WorldSettings{"", 7});
    World busy(WorldSettings{"", 7});
    const auto before = Draws(busy.Random("walkers"), 3);
    EXPECT_EQ(before, Draws(quiet.Random("walkers"), 3));
    Draws(busy.Random("walkers"), 500);
    EXPECT_EQ(Draws(busy.Random(), 20), Draws(quiet.Random(), 20));
    EXPECT_EQ(Draws(busy.Random("rope"), 20), Draws(quiet.Random("rope"), 20));

    // Names and seeds each make a sequence of their own, and a stream is not the world's.
    World other(WorldSettings{"", 8});
    World fresh(WorldSettings{"", 7});
    EXPECT_NE(Draws(other.Random("walkers"), 3), before);
    EXPECT_NE(Draws(fresh.Random("rope"), 3), before);
    EXPECT_NE(Draws(fresh.Random(), 3), before);
    EXPECT_EQ(&fresh.Random("walkers"), &fresh.Random("walkers"));
}

// The unseeded source differs between worlds that share a seed and leaves the seeded sequences as they were.
TEST(Random, TheUnseededSourceDiffersBetweenWorldsOfOneSeed) {
    World a(WorldSettings{"", 7});
    World b(WorldSettings{"", 7});
    EXPECT_NE(Draws(a.Unseeded(), 4), Draws(b.Unseeded(), 4));
    EXPECT_EQ(&a.Unseeded(), &a.Unseeded());
    EXPECT_EQ(Draws(a.Random(), 20), Draws(b.Random(), 20));
    EXPECT_EQ(Draws(a.Random("walkers"), 20), Draws(b.Random("walkers"), 20));
}
