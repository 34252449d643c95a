// The content's one table of layers: names in templates and records, which layers meet, and bad tables.
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/LayerTable.h"
#include "tests/engine/scene/SceneFixture.h"

using namespace engine;
using enginetest::SceneTest;

namespace {

// A record with a layer, as a town plan's kinds have.
struct Slab {
    LayerField layer;
    // Holds one bit per layer number, so Item at 11 is the bit 1u << 11.
    LayerMaskField reach;
    static void Describe(Fields<Slab>& f) { f.Add("layer", &Slab::layer).Add("reach", &Slab::reach); }
};

// Default and Item have no "meets", Handles has an empty one, and Companion and Zone name each
// other; these three kinds drive the pairs tested below. After the first entry no number equals
// its position in the list, so the one can't pass for the other.
constexpr const char* Table = R"({"$type": "LayerTable", "layers": [
    {"name": "Default", "number": 0},
    {"name": "Item", "number": 11},
    {"name": "Handles", "number": 5, "meets": []},
    {"name": "Companion", "number": 22, "meets": ["Zone"]},
    {"name": "Zone", "number": 23, "meets": ["Companion", "Item"]}
]})";

}  // namespace

TEST_F(SceneTest, TemplatesAndRecordsWriteLayersByTheTablesNames) {
    Write("Layers.json", Table);
    Write("Props/Box.json", R"({"layer": "Item", "children": [{"name": "Knob", "layer": "Handles"}]})");
    Write("Data/Slab.json", R"({"layer": "Zone"})");
    Object* box = world->Instantiate("Props/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Layer(), 11);
    // The child has the layer its own entry names, not its parent's 11.
    EXPECT_EQ(box->Find("Knob")->Layer(), 5);
    auto slab = world->Resources().LoadRecord<Slab>("Data/Slab");
    ASSERT_NE(slab, nullptr);
    EXPECT_EQ(slab->layer.number, 23);
}

TEST_F(SceneTest, MasksAreListsOfTheTablesNamesOrEverythingButSome) {
    Write("Layers.json", Table);
    Write("Data/Slab.json", R"({"layer": "Item", "reach": ["Default", "Zone", "Item"]})");
    Write("Props/Eye.json", R"({"components": {"Camera": {"layerMask": {"everythingBut": ["Handles", "Zone"]}}}})");
    auto slab = world->Resources().LoadRecord<Slab>("Data/Slab");
    ASSERT_NE(slab, nullptr);
    // The order of the names has no bearing: Default sets bit 0, Zone bit 23 and Item bit 11,
    // which makes 8390657.
    EXPECT_EQ(slab->reach.bits, 1u | 1u << 23 | 1u << 11);
    // The second comes from a copy of the first, which keeps the bits.
    for (int i = 0; i < 2; ++i) {
        Object* eye = world->Instantiate("Props/Eye");
        ASSERT_NE(eye, nullptr);
        // Starts from all 32 bits and clears those of Handles and Zone, so layers the table
        // doesn't name stay in the mask.
        EXPECT_EQ(eye->GetComponent<Camera>()->LayerMask(), ~(1u << 5 | 1u << 23));
    }
}

TEST_F(SceneTest, TheTableSaysWhichLayersTheirPhysicsLetMeet) {
    Write("Layers.json", Table);
    auto& physics = PhysicsSystem::Of(*world);
    struct Pair {
        int a, b;
        bool meet;
    };
    // Zone lists Item, and Item, having no list, objects to nothing, so 23 and 11 meet; Default
    // has no list either, but Zone's leaves it out, so 23 and 0 do not.
    const Pair pairs[] = {
        {0, 0, true},   {0, 11, true},  {0, 7, true},  // layers without a list meet everything, named or not
        {5, 0, false},  {5, 5, false},                 // an empty list meets nothing, itself included
        {22, 23, true}, {22, 0, false}, {22, 22, false},
        {23, 11, true}, {23, 0, false},  // a list lets in what it names, of what meets everything
    };
    for (const Pair& p : pairs) {
        // The physics answers whether a pair is ignored, hence the negation; both orders are asked
        // because meeting has to be the same from either side.
        EXPECT_EQ(!physics.GetIgnoreLayerCollision(p.a, p.b), p.meet) << p.a << " and " << p.b;
        EXPECT_EQ(!physics.GetIgnoreLayerCollision(p.b, p.a), p.meet) << p.b << " and " << p.a;
    }
}

TEST_F(SceneTest, ABadLayerOrTableIsOneErrorNamingFileAndPlace) {
    struct Case {
        const char* table;   // null: the good one
        const char* object;  // null: the table alone is read
        const char* expect;
    };
    // The expected text is searched for within the message, so a row may give just the end of the
    // path and the complaint, as those for the camera's mask do.
    const Case cases[] = {
        {nullptr, R"({"children": [{"name": "A", "layer": "Itme"}]})",
         "Bad/Object at /children/0/layer: unknown layer 'Itme'"},
        {nullptr, R"({"layer": 11})", "Bad/Object at /layer: a layer is written by its name"},
        {nullptr, R"({"components": {"Camera": {"layerMask": ["Default", "Itme"]}}})",
         "/layerMask/1: unknown layer 'Itme'"},
        {nullptr, R"({"components": {"Camera": {"layerMask": {"everythingBut": ["Item", "Nope"]}}}})",
         "/layerMask/everythingBut/1: unknown layer 'Nope'"},
        {nullptr, R"({"components": {"Camera": {"layerMask": 4096}}})",
         "/layerMask: a layer mask is written as a list of layer names"},
        {nullptr, R"({"components": {"Camera": {"layerMask": {"allBut": ["Item"]}}}})",
         "/layerMask: expected a list of layers or {\"everythingBut\": [...]}"},
        {R"({"layers": [{"name": "Item", "number": 11}, {"name": "Item", "number": 12}]})", nullptr,
         "Layers at layers/1/name: the layer 'Item' is named twice"},
        {R"({"layers": [{"name": "A", "number": 3}, {"name": "B", "number": 3}]})", nullptr,
         "Layers at layers/1/number: layer 3 is already named 'A'"},
        {R"({"layers": [{"name": "A", "number": 32}]})", nullptr,
         "Layers at layers/0/number: a layer's number is 0 to 31"},
        {R"({"layers": [{"name": "A", "number": 1, "meets": ["Nope"]}]})", nullptr,
         "Layers at layers/0/meets/0: unknown layer 'Nope'"},
    };
    for (const Case& c : cases) {
        // Each case on fresh content, as the table is read once.
        world.reset();
        // Clears the previous row's files, so that an earlier object or table can't leak into this
        // one.
        std::filesystem::remove_all(root);
        Write("Layers.json", c.table ? c.table : Table);
        if (c.object) Write("Bad/Object.json", c.object);
        world = std::make_unique<World>(WorldSettings{root.string(), 1});
        std::string message;
        // Each error is ended with a newline, which lets the count further down tell one error
        // from several.
        int id = Log::AddListener([&](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) message += std::string(m) + "\n";
        });
        // Both branches make the world read the table: instantiating needs it to resolve the
        // names, and a table-only row asks for it directly.
        if (c.object)
            EXPECT_EQ(world->Instantiate("Bad/Object"), nullptr);
        else
            EXPECT_FALSE(world->Resources().Layers().HasNames()) << "a broken table names nothing";
        // The listener refers to this pass's message, so it has to go before the pass ends.
        Log::RemoveListener(id);
        EXPECT_NE(message.find(c.expect), std::string::npos) << c.expect << ": " << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    }
}
