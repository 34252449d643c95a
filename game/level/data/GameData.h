#pragma once
// The catalogue: one record per spawnable item kind, shop pack and map, loaded once from the resource tree. A
// record's id is its asset name; for items it also names the object template, for maps the scene.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "framework/managers/DataBaseController.h"

namespace engine {
class World;
}
class LevelItem;

namespace Data {

class LevelItem {
public:
    enum class ItemCategory { Probs = 0, Characters, Weapons, Vehicles, Instruments, Explosive, CarParts };
    static constexpr const char* TemplateRoot = "Game/Prefabs/Level/Items/";

    static void Describe(engine::Fields<LevelItem>& f);

    const std::string& Id() const { return _id; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    bool WithoutPurchase() const { return _withoutPurchase; }
    int TicketCost() const { return _ticketsCost; }
    const std::string& Description() const { return _description; }
    const std::string& Picture() const { return _picture; }
    ItemCategory Category() const { return _category; }
    void SetCategory(ItemCategory c) { _category = c; }
    bool EditorOnly() const { return _editorOnly; }
    bool IsHidden() const { return _hidden; }
    bool FullIgnore() const { return _fullIgnore; }
    bool Restorable() const { return _restorable; }

    // The template path of the item kind: under its category's folder, else directly under the root; empty, with
    // two logged errors, when neither exists.
    std::string TemplatePath(engine::World& world) const;
    // A new object of the kind under parent; null when the template is missing or carries no level item.
    ::LevelItem* GetItem(engine::World& world, engine::Object* parent = nullptr) const;

    std::string _id;

private:
    std::string _name;
    bool _withoutPurchase = false;
    int _ticketsCost = 0;
    std::string _description;
    std::string _picture;
    ItemCategory _category = ItemCategory::Probs;
    bool _editorOnly = false;
    bool _hidden = false;
    bool _fullIgnore = false;
    bool _restorable = true;
};

}  // namespace Data

namespace Data {
// The kind of goods of a drop or a pack; joins the game's manager once that exists.
enum class ItemType { Tickets = 0, LevelItem = 4, Hp = 5, Armor = 6 };
}  // namespace Data

class Map {
public:
    enum class MapType { SandBox = 0, Scenario, Challanges };
    static void Describe(engine::Fields<Map>& f);

    const std::string& Id() const { return _id; }
    const std::string& Name() const { return _name; }
    bool IsEnable() const { return _isEnable; }
    const std::string& Description() const { return _description; }
    const std::string& Picture() const { return _picture; }
    MapType Type() const { return _type; }
    bool IsUnAvailable() const { return _isUnAvailable; }
    bool IsBlocked() const { return _isBlocked; }

    std::string _id;

private:
    std::string _name;
    bool _isEnable = false;
    std::string _description;
    std::string _picture;
    MapType _type = MapType::SandBox;
    bool _isUnAvailable = false;
    bool _isBlocked = false;
};

class ShopPack {
public:
    enum class CostCurrencyType { Ads = 1, Tickets = 2 };
    static void Describe(engine::Fields<ShopPack>& f);

    const std::string& Id() const { return _id; }
    const std::string& Name() const { return _name; }
    const std::string& Picture() const { return _picture; }
    Data::ItemType Type() const { return _type; }
    CostCurrencyType CostType() const { return _costType; }
    // The store's identifier of the pack: its asset name under the application's prefix.
    std::string GetProductId() const { return "tervansk." + _id; }
    bool IsEnable() const { return _isEnable; }
    // Catalogue ids of the items the pack grants.
    const std::vector<std::string>& Items() const { return _items; }
    int Tickets() const { return _tickets; }
    bool HasItem(const std::string& id) const;

    std::string _id;

private:
    std::string _name;
    std::string _description;
    std::string _picture;
    Data::ItemType _type = Data::ItemType::Tickets;
    CostCurrencyType _costType = CostCurrencyType::Ads;
    int _quantity = 0;
    bool _isEnable = true;
    std::vector<std::string> _items;
    int _tickets = 0;
};

// One possible loot of an airdrop chest.
class LevelDropItem {
public:
    static void Describe(engine::Fields<LevelDropItem>& f);
    std::string Id;
    Data::ItemType Type = Data::ItemType::Tickets;
    int Count = 0;
    std::string Picture;
    std::string Name;
};

class GameData : public Vexmor::DataContainer {
public:
    static void Describe(engine::Fields<GameData>&) {}
    // Reads the item, pack and map folders under the resource root, in the order the resources list them.
    void Initialize(engine::World& world, const std::string& root);

    // Exact, case-sensitive; the record loaded first wins.
    const Data::LevelItem* GetItemById(const std::string& id) const;
    const Map* GetMapById(const std::string& id) const;

    std::vector<std::shared_ptr<const Data::LevelItem>> LevelItems;
    std::vector<std::shared_ptr<const ShopPack>> Packs;
    std::vector<std::shared_ptr<const Map>> Maps;
};

void RegisterGameDataTypes();
