#pragma once
// Placeable spawn points: one keeps up to a most count of characters alive near itself (or on the nearest
// walking path), the other lays weapons around itself and clears away those picked up and dropped again. Both
// wait for the level to start and then spawn once per cool-down.

#include <string>
#include <vector>

#include "game/level/items/LevelItem.h"

class LevelItemCharacter;
class LevelItemEquip;

class LevelItemCharacterSpawn : public LevelItem {
public:
    static void Describe(engine::Fields<LevelItemCharacterSpawn>& f);
    void Update() override;
    int Count() const { return static_cast<int>(_list.size()); }

protected:
    void OnStart() override;
    void OnChangeState(Vexmor::LevelMaster::LevelState state) override;

private:
    bool _spawnOnClosesPath = false;
    std::vector<std::string> _character;
    float _coolDown = 30;
    int _maxCount = 0;
    std::vector<engine::Ref<LevelItemCharacter>> _list;
    double _timer = 0;
    bool _started = false;
    bool _warnedEmpty = false;
};

class LevelItemItemSpawn : public LevelItem {
public:
    static void Describe(engine::Fields<LevelItemItemSpawn>& f);
    void Update() override;
    // Spawned and lying about, and spawned and held by someone.
    int Lying() const { return static_cast<int>(_list.size()); }
    int Owned() const { return static_cast<int>(_ownedItems.size()); }

protected:
    void OnStart() override;
    void OnChangeState(Vexmor::LevelMaster::LevelState state) override;

private:
    float _radius = 10;
    std::vector<std::string> _items;
    float _coolDown = 30;
    int _maxCount = 0;
    std::vector<engine::Ref<LevelItemEquip>> _list;
    std::vector<engine::Ref<LevelItemEquip>> _ownedItems;
    double _timer = 0;
    bool _started = false;
    bool _warnedEmpty = false;
};
