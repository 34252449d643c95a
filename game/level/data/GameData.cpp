/*
 * Loads the catalogue and turns its entries into level objects. Initialize fills the three lists
 * from their folders through LoadNamed, which gives each record its asset name as id. The lookups
 * then search those lists by id, and a found item record can build its object: GetItem asks
 * TemplatePath for the template and instantiates it. The Describe methods bind field names to
 * members, and RegisterGameDataTypes gives the enums and records their names.
 */
#include "game/level/data/GameData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/level/items/LevelItem.h"

namespace Data {

// _id is not among the fields, because LoadNamed sets it from the asset name; the same holds for
// Map and ShopPack.
void LevelItem::Describe(engine::Fields<LevelItem>& f) {
    f.Add("_name", &LevelItem::_name)
        .Add("_withoutPurchase", &LevelItem::_withoutPurchase)
        .Add("_ticketsCost", &LevelItem::_ticketsCost)
        .Add("_description", &LevelItem::_description)
        .Add("_picture", &LevelItem::_picture)
        .Add("_category", &LevelItem::_category)
        .Add("_editorOnly", &LevelItem::_editorOnly)
        .Add("_hidden", &LevelItem::_hidden)
        .Add("_fullIgnore", &LevelItem::_fullIgnore)
        .Add("_restorable", &LevelItem::_restorable);
}

// The category folder wins over the root: id Box in Weapons is sought as
// Game/Prefabs/Level/Items/Weapons/Box, then as Game/Prefabs/Level/Items/Box. Changing a record's
// category therefore also changes where its template is looked for first.
std::string LevelItem::TemplatePath(engine::World& world) const {
    std::string categorised = std::string(TemplateRoot) + engine::EnumName(_category) + "/" + _id;
    // The id becomes part of a resource path, so one that fails this check is refused before any
    // lookup.
    if (!engine::Resources::IsSafePath(_id)) {
        engine::Log::Error("cant find item {}", _id);
        return {};
    }
    if (world.Resources().Exists(categorised)) return categorised;
    std::string direct = std::string(TemplateRoot) + _id;
    if (world.Resources().Exists(direct)) return direct;
    engine::Log::Error("cant find item {}", _id);
    engine::Log::Error("no template at {}", categorised);
    return {};
}

::LevelItem* LevelItem::GetItem(engine::World& world, engine::Object* parent) const {
    std::string path = TemplatePath(world);
    // TemplatePath has already logged the reason, so nothing is added here.
    if (path.empty()) return nullptr;
    engine::Object* o = world.Instantiate(path, parent);
    if (!o) return nullptr;
    if (auto* item = o->GetComponent<::LevelItem>()) return item;
    engine::Log::Error("the template {} carries no level item", path);
    // The object already exists in the world at this point; returning null without destroying it
    // would leave it there with no one holding it.
    world.Destroy(*o);
    return nullptr;
}

}  // namespace Data

void Map::Describe(engine::Fields<Map>& f) {
    f.Add("_name", &Map::_name)
        .Add("_isEnable", &Map::_isEnable)
        .Add("_description", &Map::_description)
        .Add("_picture", &Map::_picture)
        .Add("_type", &Map::_type)
        .Add("_isUnAvailable", &Map::_isUnAvailable)
        .Add("_isBlocked", &Map::_isBlocked);
}

void ShopPack::Describe(engine::Fields<ShopPack>& f) {
    f.Add("_name", &ShopPack::_name)
        .Add("_description", &ShopPack::_description)
        .Add("_picture", &ShopPack::_picture)
        .Add("_type", &ShopPack::_type)
        .Add("_costType", &ShopPack::_costType)
        .Add("_quantity", &ShopPack::_quantity)
        .Add("_isEnable", &ShopPack::_isEnable)
        .Add("_items", &ShopPack::_items)
        .Add("_tickets", &ShopPack::_tickets);
}

bool ShopPack::HasItem(const std::string& id) const {
    return std::find(_items.begin(), _items.end(), id) != _items.end();
}

void LevelDropItem::Describe(engine::Fields<LevelDropItem>& f) {
    f.Add("Id", &LevelDropItem::Id)
        .Add("Type", &LevelDropItem::Type)
        .Add("Count", &LevelDropItem::Count)
        .Add("Picture", &LevelDropItem::Picture)
        .Add("Name", &LevelDropItem::Name);
}

namespace {
// Each record learns its id from its asset name.
template <class T>
std::vector<std::shared_ptr<const T>> LoadNamed(engine::Resources& resources, const std::string& folder) {
    std::vector<std::shared_ptr<const T>> out;
    for (const std::string& name : resources.List(folder))
        if (auto r = resources.LoadRecord<T>(folder + name)) {
            // The id is written to a copy, so the record that the resources handed out stays
            // unchanged. A name whose record does not load is left out, so the list can be shorter
            // than the folder.
            auto named = std::make_shared<T>(*r);
            named->_id = name;
            out.push_back(std::move(named));
        }
    return out;
}
}  // namespace

// The root is joined as it stands and must bring its own trailing slash: "res/" gives
// "res/Data/Items/", but "res" would give "resData/Items/". A second call replaces the lists, and
// raw pointers obtained from the lookups earlier then dangle unless someone else shares the
// records.
void GameData::Initialize(engine::World& world, const std::string& root) {
    engine::Resources& r = world.Resources();
    LevelItems = LoadNamed<Data::LevelItem>(r, root + "Data/Items/");
    Packs = LoadNamed<ShopPack>(r, root + "Data/ShopPacks/");
    Maps = LoadNamed<Map>(r, root + "Data/Maps/");
}

// Searches the list from the front, so the cost grows with the catalogue. The pointer is borrowed
// from LevelItems, and an unknown id gives null, which callers must check.
const Data::LevelItem* GameData::GetItemById(const std::string& id) const {
    for (const auto& item : LevelItems)
        if (item->Id() == id) return item.get();
    return nullptr;
}

const Map* GameData::GetMapById(const std::string& id) const {
    for (const auto& map : Maps)
        if (map->Id() == id) return map.get();
    return nullptr;
}

void RegisterGameDataTypes() {
    auto& types = engine::Types::Global();
    using C = Data::LevelItem::ItemCategory;
    types.RegisterEnum<C>("ItemCategory", {{"Probs", C::Probs},
                                           {"Characters", C::Characters},
                                           {"Weapons", C::Weapons},
                                           {"Vehicles", C::Vehicles},
                                           {"Instruments", C::Instruments},
                                           {"Explosive", C::Explosive},
                                           {"CarParts", C::CarParts}});
    using I = Data::ItemType;
    // The values have a gap, Tickets being 0 and LevelItem 4, so each name is paired with its
    // enumerator and not with a position.
    types.RegisterEnum<I>("ItemType",
                          {{"Tickets", I::Tickets}, {"LevelItem", I::LevelItem}, {"Hp", I::Hp}, {"Armor", I::Armor}});
    using M = Map::MapType;
    types.RegisterEnum<M>("MapType",
                          {{"SandBox", M::SandBox}, {"Scenario", M::Scenario}, {"Challanges", M::Challanges}});
    using P = ShopPack::CostCurrencyType;
    types.RegisterEnum<P>("CostCurrencyType", {{"Ads", P::Ads}, {"Tickets", P::Tickets}});
    // Registered under a name other than its class name, which the level component ::LevelItem
    // also bears.
    types.RegisterRecord<Data::LevelItem>("LevelItemData");
    types.RegisterRecord<Map>("Map");
    types.RegisterRecord<GameData>("GameData");
    types.RegisterRecord<ShopPack>("ShopPack");
    types.RegisterRecord<LevelDropItem>("LevelDropItem");
}
