#pragma once
// The short description a town is built from: streets as centre lines, blocks between them, and what stands on
// each block. Everything else (asphalt, pavements, kerbs, markings, lamps, the edge) follows from it.

#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/scene/LayerTable.h"

namespace game {

// A solid box of a kind, in the kind's own space.
struct TownBox {
    static void Describe(engine::Fields<TownBox>& fields);
    engine::Vec3 center{0.0f};
    engine::Vec3 size{1.0f};
    engine::Vec3 rotation{0.0f};
    // The kind's surface tag and layer unless these say otherwise: a forecourt of asphalt under a metal canopy.
    std::string surface;
    engine::LayerField layer{-1};
};

// Something that can stand in town: its model, its solid boxes, and how physics and sound treat them.
struct TownKind {
    static void Describe(engine::Fields<TownKind>& fields);
    std::string name;
    std::string model;
    // Fine detail drawn with it that casts no shadow (windows), so that shadows cost less.
    std::string detail;
    std::vector<TownBox> colliders;
    // The collider tag that picks impact sounds ("ConcreteSurface", "DirtSurface"...).
    std::string surface = "ConcreteSurface";
    // The physics layer of the colliders: Ground for what is walked on and for buildings, Default for props.
    engine::LayerField layer;
    bool castShadows = true;
};

// A street's centre line, along x or along z; its ends meet other streets.
struct TownRoad {
    static void Describe(engine::Fields<TownRoad>& fields);
    std::string name;
    engine::Vec2 from{0.0f};
    engine::Vec2 to{0.0f};
};

// One kind placed on a block, or a row of count copies stepped by step.
struct TownLot {
    static void Describe(engine::Fields<TownLot>& fields);
    std::string kind;
    engine::Vec2 at{0.0f};
    float yaw = 0;
    // Height above the block's ground, for things standing on others.
    float height = 0;
    int count = 1;
    engine::Vec2 step{0.0f};
};

// The ground between four streets, by their centre lines.
struct TownBlock {
    static void Describe(engine::Fields<TownBlock>& fields);
    std::string name;
    engine::Vec2 min{0.0f};
    engine::Vec2 max{0.0f};
    // The kind that covers the block inside its pavement.
    std::string ground;
    bool lamps = true;
    std::vector<TownLot> lots;
};

struct TownPlan {
    static void Describe(engine::Fields<TownPlan>& fields);
    // The closed edge runs round the square from -halfSize to halfSize on x and z.
    float halfSize = 200;
    float edgeHeight = 8;
    // How far the land beyond the edge is drawn.
    float outskirts = 300;
    float roadWidth = 10;
    float pavementWidth = 3;
    float kerbHeight = 0.15f;
    float lampSpacing = 30;
    // The largest side of one ground or wall box: big boxes make bodies hop at seams and casts err.
    float tileSize = 40;
    std::vector<TownKind> kinds;
    std::vector<TownRoad> roads;
    std::vector<TownBlock> blocks;
    // Lots outside every block: the land between the ring street and the edge, and beyond it.
    std::vector<TownLot> outside;

    const TownKind* FindKind(const std::string& name) const;
};

}  // namespace game
