/*
 * Checks eases and keyed curves against known values, then reads curves from JSON and writes them
 * back. Read passes the text through FieldCodec under one set file name, which the last test
 * expects to find in each error. The keys in these tests list time, value, in tangent and out
 * tangent.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/math/Curve.h"
#include "engine/math/Easing.h"

using namespace engine;

namespace {

TEST(Easing, EveryEaseRunsFromZeroToOne) {
    // The loop counts through the enum's values, so a new ease is covered only if it is declared
    // between Linear and InOutBounce.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(math::Evaluate(static_cast<Ease>(e), 0), 0, 1e-5) << e;
        EXPECT_NEAR(math::Evaluate(static_cast<Ease>(e), 1), 1, 1e-5) << e;
        EXPECT_NEAR(math::Evaluate(static_cast<Ease>(e), 2), 1, 1e-5) << e;  // clamped
    }
    EXPECT_FLOAT_EQ(math::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(math::Evaluate(Ease::InOutSine, 0.5f), 0.5f);
    EXPECT_NEAR(math::Evaluate(Ease::OutSine, 0.5f), std::sqrt(0.5f), 1e-6);
    EXPECT_GT(math::Evaluate(Ease::OutBack, 0.7f), 1);  // overshoots
}

TEST(Curve, HermiteThroughKeysWithTangentsAndSteps) {
    Curve line = Curve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);  // clamped
    EXPECT_FLOAT_EQ(line.Evaluate(3), 4);

    // Flat tangents: a smooth step, half way at the middle.
    Curve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // With flat tangents the curve is 3t² - 2t³, which at 0.25 is 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);

    // An infinite out tangent holds the key's value right up to the next key, where the curve
    // jumps.
    Curve step({{0, 1, 0, INFINITY}, {1, 5, 0, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 5);

    // A curve without keys gives 0, and a lone key gives its value at times far from its own.
    EXPECT_EQ(Curve().Evaluate(3), 0);
    EXPECT_EQ(Curve({{2, 7, 0, 0}}).Evaluate(-5), 7);
    EXPECT_EQ(Curve::Constant(0, 1, 3).Evaluate(NAN), 3);
}

TEST(Curve, WrapModes) {
    struct Case {
        WrapMode mode;
        float at, expected;
    };
    for (Case c :
         {Case{WrapMode::Clamp, 2.5f, 2}, Case{WrapMode::Loop, 2.5f, 0.5f}, Case{WrapMode::PingPong, 2.5f, 1.5f},
          Case{WrapMode::Loop, -0.5f, 1.5f}, Case{WrapMode::PingPong, -0.5f, 0.5f}}) {
        Curve curve = Curve::Linear(0, 0, 2, 2);
        // Both ends are set because -0.5 lies before the first key and 2.5 past the last. Over a
        // length of 2, Loop turns 2.5 into 0.5, while PingPong walks back from the end to 2 - 0.5
        // = 1.5.
        curve.preWrap = curve.postWrap = c.mode;
        EXPECT_FLOAT_EQ(curve.Evaluate(c.at), c.expected) << static_cast<int>(c.mode) << " at " << c.at;
    }
}

TEST(Curve, KeysStayInTimeOrder) {
    Curve c({{1, 10, 0, 0}, {0, 0, 0, 0}});
    EXPECT_EQ(c.Keys().front().time, 0);
    // AddKey returns the index at which the key ended up, between the keys at 0 and 1.
    EXPECT_EQ(c.AddKey({0.5f, 3, 0, 0}), 1);
    EXPECT_EQ(c.AddKey({0.5f, 4, 0, 0}), 1);  // replaces
    EXPECT_EQ(c.Length(), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 4);
}

Curve Read(const char* text) {
    Json j = Json::parse(text);
    Curve c;
    LoadContext context("Data/Car.json", nullptr);
    FieldCodec<Curve>::Read(j, c, context);
    return c;
}

TEST(Curve, ReadsFromDataAndWritesBack) {
    Curve c = Read(R"({"keys": [[0, 0], [1, 2], [2, 0, 0, "step"]], "postWrap": "Loop"})");
    EXPECT_EQ(c.postWrap, WrapMode::Loop);
    EXPECT_FLOAT_EQ(c.Keys()[1].outTangent, 0);  // smooth: the neighbours' slope
    // An end key has a single neighbour and takes the slope toward it, (2 - 0) / (1 - 0) = 2.
    EXPECT_FLOAT_EQ(c.Keys()[0].outTangent, 2);
    EXPECT_TRUE(std::isinf(c.Keys()[2].outTangent));
    EXPECT_FLOAT_EQ(Read("[[0, 1], [1, 1]]").Evaluate(0.5f), 1);

    Json out;
    FieldCodec<Curve>::Write(out, c, SaveContext{});
    Curve again;
    LoadContext context("again", nullptr);
    FieldCodec<Curve>::Read(out, again, context);
    // 3.1 lies past the last key at 2, so it also shows that the Loop wrap survived the writing.
    for (float t : {0.2f, 0.9f, 1.7f, 3.1f}) EXPECT_FLOAT_EQ(again.Evaluate(t), c.Evaluate(t));
}

TEST(Curve, BadDataNamesTheFileAndPlace) {
    struct Case {
        const char* text;
        const char* place;
    };
    for (Case c : {Case{R"({"keys": [[0, 0], [0, 1]]})", "keys/1"}, Case{R"({"keys": [[0, "a"]]})", "keys/0"},
                   Case{R"({"keys": [], "postWrap": "Bounce"})", "postWrap"}, Case{R"({"keyz": []})", "keyz"},
                   Case{"[[0, 0, 1]]", "0"}}) {
        try {
            Read(c.text);
            // Reached only when Read did not throw; without it, bad text that was accepted would
            // pass unnoticed.
            ADD_FAILURE() << c.text;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "Data/Car.json");
            EXPECT_NE(e.Place().find(c.place), std::string::npos) << e.Place() << " for " << c.text;
        }
    }
}

}  // namespace
