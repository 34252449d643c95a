#pragma once
// Keeps a map populated: up to a most count of characters (or other items) alive, placed on the walking mesh
// around the spawner or on the points of a path, in small groups when asked, some of them armed. The fill at
// the start is done within a frame; after it the spawner looks once a second and spawns on its cool-down.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Routine.h"
#include "framework/common/Utils.h"
#include "framework/level/LevelMaster.h"

class LevelItemCharacter;
class WaypointPath;

class LevelSpawner : public Vexmor::LevelBehaviour {
public:
    struct SpawnItem {
        static void Describe(engine::Fields<SpawnItem>& f);
        // The weight, 100 for one share.
        float SpawnPercent = 100;
        // The object's template.
        std::string Item;
    };
    struct SpawnItemCharacter : SpawnItem {
        // Its fields are the base's, inherited at registration.
        static void Describe(engine::Fields<SpawnItemCharacter>&) {}
    };

    static void Describe(engine::Fields<LevelSpawner>& f);

    // Raised for each character spawned, once it is equipped and listed.
    engine::Event<LevelItemCharacter&> OnSpawnCharacterEvent;

    bool HasItem(const LevelItemCharacter* character) const;
    // Every spawner of the world stops and the characters it made go: a still town, for what must not be walked
    // into.
    static void QuietAll(engine::World& world);
    // Spawned objects still existing, and the most the spawner keeps.
    int Count() const;
    int MaxCount() const { return _maxCount; }
    // Up to 30 tries on the walking mesh around the centre (horizontally, at its height); the zero vector and
    // false after them.
    bool GetRandomPlaceAround(engine::Vec3 center, float range, engine::Vec3& place) const;
    // A pick weighted by SpawnPercent; the last entry when every weight is 0. The list must not be empty.
    template <class T>
    static const T& GetRandomItem(const std::vector<T>& items, engine::Random& random) {
        std::vector<Vexmor::MathHelper::PercentDrop<const T*>> drops;
        drops.reserve(items.size());
        for (const T& item : items) drops.push_back({item.SpawnPercent / 100, &item});
        return *Vexmor::MathHelper::GetDrop(drops, random);
    }
    // Whether the walking mesh has a complete path from the target to the spawner.
    bool CanReachArea(engine::Vec3 target) const;

    void OnEnable() override;

private:
    engine::Routine Run();
    // One pass of the routine; whether it added an entry.
    bool Pass();
    bool SpawnOne();
    void DropDestroyed();
    std::vector<engine::Vec3> PathPoints() const;

    engine::Ref<WaypointPath> _path;
    float _radius = 10;
    std::vector<SpawnItemCharacter> _items;
    std::vector<SpawnItem> _equip;
    std::vector<SpawnItem> _cars;
    float _coolDown = 30;
    int _spread = 0;
    float _spreadRange = 1;
    int _maxCount = 0;
    float _mustEquipChance = 50;

    std::vector<engine::Ref<engine::Object>> _list;
    double _timer = 0;
    bool _firstSpawn = false;
    // The group counter: members still to place in the current group.
    int _group = 0;
    bool _warnedEmpty = false;
    engine::RoutineHandle _routine;
};
