/*
 * Tests the JSON conversion of plain values, containers and records that are held by base pointer,
 * then the weighted draw and the small string and number helpers. Records describe their fields
 * once in JsonFields and are registered by name before the tests run. The list tests depend on
 * that registry to turn a type tag back into the right class. Besides round trips, they pin the
 * exact text, because stored data has to stay readable.
 */
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/common/Utils.h"

using namespace Vexmor;

namespace {
// The virtual destructor makes the type polymorphic, which lets typeid and dynamic_cast tell a
// SavedObject behind a Saved pointer.
struct Saved {
    virtual ~Saved() = default;
    std::string Id;
    template <class V>
    static void JsonFields(V& v) {
        v("Id", &Saved::Id);
    }
};
struct SavedObject : Saved {
    float Scale = 1;
    template <class V>
    static void JsonFields(V& v) {
        // The base fields are listed first, so Id comes before Scale in the written text.
        Saved::JsonFields(v);
        v("Scale", &SavedObject::Scale);
    }
};
// Registered, but for another family of records.
struct Stranger {
    virtual ~Stranger() = default;
    int X = 0;
    template <class V>
    static void JsonFields(V& v) {
        v("X", &Stranger::X);
    }
};

// The static object below runs this constructor at program start, so the names are known before
// the first test. SavedObject names Saved as its base; Stranger names none, which is why a list of
// Saved refuses it.
struct Registered {
    Registered() {
        RegisterJsonRecord<Saved>("Saved");
        RegisterJsonRecord<SavedObject, Saved>("SavedObject");
        RegisterJsonRecord<Stranger>("Stranger");
    }
} registered;

// The gap in the values shows that the number 5 is written, and not the position or the name.
enum class Kind : int { A = 0, B = 5 };
}  // namespace

TEST(JsonConvert, WritesTheStoredForms) {
    EXPECT_EQ(Utils::ToJson(1.0f), "1.0");
    EXPECT_EQ(Utils::ToJson(true), "true");
    // The largest 64-bit value would lose digits if it passed through a double.
    EXPECT_EQ(Utils::ToJson(uint64_t{18446744073709551615ull}), "18446744073709551615");
    EXPECT_EQ(Utils::ToJson(Kind::B), "5");
    EXPECT_EQ(Utils::ToJson(std::vector<int>{1, -2}), "[1,-2]");
    EXPECT_EQ(Utils::ToJson(std::map<std::string, int>{{"a", 1}}), R"({"a":1})");
    // An ordered object keeps the order it was stored in, both ways.
    using Ordered = std::vector<std::pair<std::string, int>>;
    // A std::map would sort the keys, so the pairs are kept in a vector.
    EXPECT_EQ(Utils::ToJson(Ordered{{"b", 1}, {"a", 2}}), R"({"b":1,"a":2})");
    EXPECT_EQ(Utils::FromJson<Ordered>(R"({"z":1,"m":2,"a":3})"), (Ordered{{"z", 1}, {"m", 2}, {"a", 3}}));
    EXPECT_EQ(Utils::FromJson<float>(Utils::ToJson(0.1f)), 0.1f);
    // JSON has no form for infinity or NaN, so writing them is an error.
    EXPECT_THROW(Utils::ToJson(std::numeric_limits<float>::infinity()), JsonError);
    EXPECT_THROW(Utils::ToJson(std::numeric_limits<double>::quiet_NaN()), JsonError);
}

TEST(JsonConvert, TagsDerivedListElementsAndReadsThemBack) {
    std::vector<std::shared_ptr<Saved>> list;
    list.push_back(std::make_shared<Saved>());
    auto derived = std::make_shared<SavedObject>();
    derived->Id = "crate";
    derived->Scale = 2;
    list.push_back(derived);
    std::string text = Utils::ToJson(list);
    // An element of exactly the declared type gets no tag; the derived one is tagged, since its
    // pointer type alone would not tell what to create.
    EXPECT_EQ(text, R"([{"Id":""},{"$type":"SavedObject, Tervansk","Id":"crate","Scale":2.0}])");
    auto back = Utils::FromJson<std::vector<std::shared_ptr<Saved>>>(text);
    ASSERT_EQ(back.size(), 2u);
    auto* obj = dynamic_cast<SavedObject*>(back[1].get());
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->Scale, 2);
    EXPECT_EQ(typeid(*back[0]), typeid(Saved));
    // The kind is the text before the comma: another build's module name still reads.
    auto other =
        Utils::FromJson<std::vector<std::shared_ptr<Saved>>>(R"([{"$type":"SavedObject, Elsewhere","Scale":3}])");
    ASSERT_EQ(other.size(), 1u);
    ASSERT_NE(dynamic_cast<SavedObject*>(other[0].get()), nullptr);
    EXPECT_EQ(dynamic_cast<SavedObject*>(other[0].get())->Scale, 3);
    // A string stored as null reads as empty.
    auto none =
        Utils::FromJson<std::vector<std::shared_ptr<Saved>>>(R"([{"$type":"SavedObject, Tervansk","Id":null}])");
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0]->Id, "");
}

TEST(JsonConvert, RefusesWhatDoesNotFitTheDeclaredType) {
    using List = std::vector<std::shared_ptr<Saved>>;
    struct Case {
        const char* what;
        std::string text;
    };
    // The brackets balance, so this case is not refused for being cut short.
    std::string deep(200, '[');
    deep += std::string(200, ']');
    const Case cases[] = {
        {"unknown type", R"([{"$type":"Nothing, Tervansk"}])"},
        {"unrelated registered type", R"([{"$type":"Stranger, Tervansk","X":1}])"},
        {"tag that is not text", R"([{"$type":5}])"},
        {"field of the wrong type", R"([{"Id":7}])"},
        {"not an array", R"({"Id":"x"})"},
        {"absurd nesting", deep},
        {"truncated", R"([{"Id":"x")"},
    };
    for (const Case& c : cases) EXPECT_THROW(Utils::FromJson<List>(c.text), JsonError) << c.what;
    // Numbers are refused instead of being wrapped, rounded or clamped: 3000000000 is past the int
    // limit of 2147483647, and 1e300 is past the float range.
    EXPECT_THROW(Utils::FromJson<int>("3000000000"), JsonError);
    EXPECT_THROW(Utils::FromJson<int>("1.5"), JsonError);
    EXPECT_THROW(Utils::FromJson<unsigned>("-1"), JsonError);
    EXPECT_THROW(Utils::FromJson<float>("1e300"), JsonError);
    EXPECT_THROW(Utils::FromJson<bool>("1"), JsonError);
    EXPECT_THROW(Utils::FromJson<int>(""), JsonError);
}

// Records that stand each on their own: one that does not read is left out with its reason, the others are kept;
// text that is no list at all still fails whole.
TEST(JsonConvert, ARecordListLeavesOutTheRecordsThatDoNotReadAndKeepsTheRest) {
    using List = RecordList<std::shared_ptr<Saved>>;
    // Records 0 and 3 can be read. Record 1 has a number as its Id, and record 2 names an unknown
    // type.
    const List back = Utils::FromJson<List>(
        R"([{"Id":"a"},{"Id":7},{"$type":"Nothing, Tervansk"},{"$type":"SavedObject, Tervansk","Id":"b","Scale":2}])");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->Id, "a");
    EXPECT_EQ(back[1]->Id, "b");
    ASSERT_EQ(back.skipped.size(), 2u);
    // Positions are counted from zero in the stored list, and the reason names the field at fault.
    EXPECT_NE(back.skipped[0].find("record 1: Id"), std::string::npos) << back.skipped[0];
    EXPECT_NE(back.skipped[1].find("record 2"), std::string::npos) << back.skipped[1];
    // The skipped records are not part of what is written back.
    EXPECT_EQ(Utils::ToJson(back), R"([{"Id":"a"},{"$type":"SavedObject, Tervansk","Id":"b","Scale":2.0}])");
    EXPECT_THROW(Utils::FromJson<List>(R"({"Id":"x"})"), JsonError);
    EXPECT_THROW(Utils::FromJson<List>(R"([{"Id":"x")"), JsonError);
}

TEST(MathHelper, WeightedDropWalksByWeightAndFallsBackToTheLastEntry) {
    std::vector<MathHelper::PercentDrop<int>> drops = {{50, 1}, {10, 2}, {40, 3}};
    // A fixed seed makes the draws repeatable. The weights add up to 100, so 2000 draws should
    // give about 1000 ones and 200 twos; the margins are several standard deviations wide.
    engine::Random random(7);
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[MathHelper::GetDrop(drops, random)];
    EXPECT_NEAR(seen[1], 1000, 120);
    EXPECT_NEAR(seen[2], 200, 80);
    // With no weight at all the walk selects nothing and the last entry is returned. An empty list
    // has no last entry, so it throws.
    std::vector<MathHelper::PercentDrop<int>> zeros = {{0, 1}, {0, 2}};
    EXPECT_EQ(MathHelper::GetDrop(zeros, random), 2);
    EXPECT_THROW(MathHelper::GetDrop(std::vector<MathHelper::PercentDrop<int>>{}, random), std::invalid_argument);
}

TEST(Utils, StringsBase64AndHalves) {
    // The number is the greatest length allowed: five characters pass at 5 and fail at 4. An
    // underscore is accepted, a space is not.
    EXPECT_TRUE(Utils::CheckStringForOnlyAlphabetSymbolsAndNumbers("aB_c1", 5));
    EXPECT_FALSE(Utils::CheckStringForOnlyAlphabetSymbolsAndNumbers("aB_c1", 4));
    EXPECT_FALSE(Utils::CheckStringForOnlyAlphabetSymbolsAndNumbers("a b", 5));
    EXPECT_FALSE(Utils::CheckStringForOnlyNumbers("12-3", 5));
    // Lengths from 0 to 4 cover the three padding cases, and the Cyrillic word adds bytes above
    // 127.
    for (const std::string& s : std::vector<std::string>{"", "f", "fo", "foo", "foob", "Привет"})
        EXPECT_EQ(Utils::Base64Decode(Utils::Base64Encode(s)), s);
    EXPECT_EQ(Utils::Base64Encode("foob"), "Zm9vYg==");
    // Three characters without padding do not make a full group of four.
    EXPECT_THROW(Utils::Base64Decode("Zm9"), std::invalid_argument);
    // Values midway between two halves go to the even count of halves: 1.25 is 2.5 halves and
    // becomes 2, or 1.0, while 1.75 is 3.5 halves and becomes 4, or 2.0.
    EXPECT_EQ(Utils::RoundToHalf(1.25), 1.0);
    EXPECT_EQ(Utils::RoundToHalf(1.75), 2.0);
    EXPECT_EQ(Utils::RoundToHalf(0.75), 1.0);
}
