/*
 * Ties the members of the plan's structs to the names they go by in data, and finds a kind by its
 * name. The structs nest as the data does: a plan holds kinds, roads, blocks and outside lots, a
 * kind holds its boxes and a block its lots. Blocks and lots refer to kinds by name, not by
 * position in the list.
 */
#include "game/level/town/TownPlan.h"

namespace game {

void TownBox::Describe(engine::Fields<TownBox>& fields) {
    fields.Add("center", &TownBox::center);
    fields.Add("size", &TownBox::size);
    fields.Add("rotation", &TownBox::rotation);
    fields.Add("surface", &TownBox::surface);
    // Starts at -1 in the struct, which TownPieces takes as a box without a layer of its own.
    fields.Add("layer", &TownBox::layer);
}

void TownKind::Describe(engine::Fields<TownKind>& fields) {
    fields.Add("name", &TownKind::name);
    fields.Add("model", &TownKind::model);
    fields.Add("detail", &TownKind::detail);
    fields.Add("colliders", &TownKind::colliders);
    fields.Add("surface", &TownKind::surface);
    fields.Add("layer", &TownKind::layer);
    fields.Add("castShadows", &TownKind::castShadows);
}

void TownRoad::Describe(engine::Fields<TownRoad>& fields) {
    fields.Add("name", &TownRoad::name);
    fields.Add("from", &TownRoad::from);
    fields.Add("to", &TownRoad::to);
}

void TownLot::Describe(engine::Fields<TownLot>& fields) {
    fields.Add("kind", &TownLot::kind);
    fields.Add("at", &TownLot::at);
    fields.Add("yaw", &TownLot::yaw);
    fields.Add("height", &TownLot::height);
    fields.Add("count", &TownLot::count);
    fields.Add("step", &TownLot::step);
}

void TownBlock::Describe(engine::Fields<TownBlock>& fields) {
    fields.Add("name", &TownBlock::name);
    fields.Add("min", &TownBlock::min);
    fields.Add("max", &TownBlock::max);
    fields.Add("ground", &TownBlock::ground);
    fields.Add("lamps", &TownBlock::lamps);
    fields.Add("lots", &TownBlock::lots);
}

void TownPlan::Describe(engine::Fields<TownPlan>& fields) {
    fields.Add("halfSize", &TownPlan::halfSize);
    fields.Add("edgeHeight", &TownPlan::edgeHeight);
    fields.Add("outskirts", &TownPlan::outskirts);
    fields.Add("roadWidth", &TownPlan::roadWidth);
    fields.Add("pavementWidth", &TownPlan::pavementWidth);
    fields.Add("kerbHeight", &TownPlan::kerbHeight);
    fields.Add("lampSpacing", &TownPlan::lampSpacing);
    fields.Add("tileSize", &TownPlan::tileSize);
    fields.Add("kinds", &TownPlan::kinds);
    fields.Add("roads", &TownPlan::roads);
    fields.Add("blocks", &TownPlan::blocks);
    fields.Add("outside", &TownPlan::outside);
}

// Searches in stored order, so of two kinds with one name the first is found. An unknown name
// gives null, which the caller has to check. The pointer leads into the kinds vector, so it must
// not be kept while kinds are added or removed.
const TownKind* TownPlan::FindKind(const std::string& name) const {
    for (const TownKind& k : kinds) {
        if (k.name == name) return &k;
    }
    return nullptr;
}

}  // namespace game
