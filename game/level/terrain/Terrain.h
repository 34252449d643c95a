#pragma once
// The map's terrain as data: where it lies, how big it is, and the trees and rocks painted on it. The terrain draws
// its instances as they are, without colliders; the tree extractor turns the rocks among them into ground.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

struct TerrainTreeInstance {
    static void Describe(engine::Fields<TerrainTreeInstance>& f);
    // Each axis 0 to 1 across the terrain's size.
    engine::Vec3 position{0};
    float widthScale = 1;
    float heightScale = 1;
    // About the vertical axis, in radians.
    float rotation = 0;
    int prototypeIndex = 0;
};

struct TerrainData {
    static void Describe(engine::Fields<TerrainData>& f);
    engine::Vec3 position{0};
    engine::Vec3 size{1};
    // Object templates, by their paths.
    std::vector<std::string> treePrototypes;
    std::vector<TerrainTreeInstance> treeInstances;

    // Where an instance stands in the world.
    engine::Vec3 WorldPosition(const TerrainTreeInstance& tree) const { return position + tree.position * size; }
};

class Terrain : public engine::Component {
public:
    static void Describe(engine::Fields<Terrain>& f);
    void Awake() override;
    // Null when the data is missing.
    const TerrainData* Data() const { return _loaded.get(); }
    // Places a copy of the prototype's template for the instance, under parent; null when the index is out of
    // range or the template is missing.
    engine::Object* Place(const TerrainTreeInstance& tree, engine::Object& parent) const;

private:
    std::string _data;
    std::shared_ptr<const TerrainData> _loaded;
};

class TerrainTreeExtractor : public engine::Component {
public:
    static constexpr const char* DetailName = "TerrainDetailCollision";
    static constexpr const char* CollisionName = "TerrainCollision";
    static constexpr const char* RockWord = "Rock";
    static void Describe(engine::Fields<TerrainTreeExtractor>& f);

    void Start() override;
    // The rock copies under one new object; null without a terrain.
    engine::Object* Extract();
    // Merges the meshes under o into one ground collider, then destroys o.
    void Combine(engine::Object& o);

private:
    engine::Ref<Terrain> terrain;
};
