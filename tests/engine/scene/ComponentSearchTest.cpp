// The searches of an object's components answer as a cast would: an interface held as a second base comes back at
// its own address, a kind that is not one comes back as none, however often and in whatever order they are asked.
#include <utility>
#include <vector>

#include "tests/engine/scene/SceneFixture.h"

using namespace engine;
using enginetest::SceneTest;

namespace {

class Aimable {
public:
    virtual ~Aimable() = default;
    virtual int Aim() const = 0;
};
class Hurtable {
public:
    virtual ~Hurtable() = default;
    int hurt = 0;
};

class Plain : public Component {};
// The interfaces after the component base, so that each lies at an offset from it.
class Target : public Component, public Aimable, public Hurtable {
public:
    int Aim() const override { return 7; }
};
class Dummy final : public Target {};
class Walker : public Component, public Hurtable {};
// Many kinds, for many pairs of kinds asked about.
template <int N>
class Kind : public Component, public Hurtable {};

TEST_F(SceneTest, ComponentSearchesAnswerAsACastDoes) {
    Object& o = world->CreateObject("Thing");
    auto& plain = o.AddComponent<Plain>();
    auto& target = o.AddComponent<Target>();
    auto& dummy = o.AddComponent<Dummy>();
    auto& walker = o.AddComponent<Walker>();
    Object& empty = world->CreateObject("Empty");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(o.GetComponent<Aimable>(), static_cast<Aimable*>(&target));
        EXPECT_EQ(o.GetComponent<Aimable>()->Aim(), 7);
        EXPECT_EQ(o.GetComponent<Hurtable>(), static_cast<Hurtable*>(&target));
        EXPECT_EQ(o.GetComponent<Target>(), &target);
        EXPECT_EQ(o.GetComponent<Dummy>(), &dummy);
        EXPECT_EQ(o.GetComponent<Walker>(), &walker);
        EXPECT_EQ(o.GetComponent<Plain>(), &plain);
        EXPECT_EQ(empty.GetComponent<Hurtable>(), nullptr);
        std::vector<Hurtable*> hurtable;
        o.GetComponents(hurtable);
        const std::vector<Hurtable*> expected{static_cast<Hurtable*>(&target), static_cast<Hurtable*>(&dummy),
                                              static_cast<Hurtable*>(&walker)};
        EXPECT_EQ(hurtable, expected);
        std::vector<Aimable*> aimable;
        o.GetComponents(aimable);
        EXPECT_EQ(aimable.size(), 2u);
        // A component asked as another kind answers the same.
        EXPECT_EQ(As<Hurtable>(&walker), static_cast<Hurtable*>(&walker));
        EXPECT_EQ(As<Aimable>(&dummy), static_cast<Aimable*>(&dummy));
        EXPECT_EQ(As<Target>(&dummy), &dummy);
        EXPECT_EQ(As<Hurtable>(&plain), nullptr);
        EXPECT_EQ(As<Target>(&walker), nullptr);
        // Written through what the search gave, read through the component itself.
        o.GetComponent<Walker>()->hurt = round;
        EXPECT_EQ(static_cast<Hurtable&>(walker).hurt, round);
    }
    // A kind of component asked about for the first time after others were answered.
    Object& later = world->CreateObject("Later");
    later.AddComponent<Plain>();
    EXPECT_EQ(later.GetComponent<Aimable>(), nullptr);
    auto& late = later.AddComponent<Walker>();
    EXPECT_EQ(later.GetComponent<Hurtable>(), static_cast<Hurtable*>(&late));
    // Past the first few dozen pairs the answers are kept in a larger table; the earlier ones stay right.
    Object& many = world->CreateObject("Many");
    std::vector<Hurtable*> made;
    [&]<int... N>(std::integer_sequence<int, N...>) {
        (made.push_back(&many.AddComponent<Kind<N>>()), ...);
        EXPECT_TRUE(((many.GetComponent<Kind<N>>() == made[N]) && ...));
        EXPECT_EQ(many.GetComponent<Aimable>(), nullptr);
    }
    (std::make_integer_sequence<int, 80>{});
    std::vector<Hurtable*> all;
    many.GetComponents(all);
    EXPECT_EQ(all, made);
    EXPECT_EQ(o.GetComponent<Aimable>(), static_cast<Aimable*>(&target));
    EXPECT_EQ(o.GetComponent<Walker>(), &walker);
    // One not yet on an object is cast as it is.
    Target loose;
    EXPECT_EQ(As<Hurtable>(&loose), static_cast<Hurtable*>(&loose));
    EXPECT_EQ(As<Walker>(&loose), nullptr);
    // And none is none.
    EXPECT_EQ(As<Hurtable>(static_cast<Component*>(nullptr)), nullptr);
}

}  // namespace
