/*
 * Turns the content's layer rows into a table of names and collision masks, and reads layers and
 * layer masks through it. The table is built in two passes, names first and then who meets whom,
 * so a row may name a layer that comes after it. Field codecs fetch the table from the load
 * context's resources and let it interpret the JSON. Once a table has names, numbers are accepted
 * only while cloning, since the codecs write plain numbers.
 */
#include "engine/scene/LayerTable.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/scene/Resources.h"

namespace engine {

void LayerRow::Describe(Fields<LayerRow>& f) {
    f.Add("name", &LayerRow::name).Add("number", &LayerRow::number).Add("meets", &LayerRow::meets);
}

void LayerRows::Describe(Fields<LayerRows>& f) { f.Add("layers", &LayerRows::layers); }

// All 32 bits set in each mask, so every layer also meets itself.
LayerTable::LayerTable() { _meets.fill(~0u); }

LayerTable LayerTable::From(const LayerRows& rows, const std::string& file) {
    LayerTable t;
    for (size_t i = 0; i < rows.layers.size(); ++i) {
        const LayerRow& row = rows.layers[i];
        const std::string place = fmt::format("layers/{}", i);
        if (row.name.empty()) throw ContentError(file, place + "/name", "a layer needs a name");
        if (row.number < 0 || row.number >= Count)
            throw ContentError(file, place + "/number", "a layer's number is 0 to 31");
        // The table holds only the rows before this one, so a hit means an earlier row took the
        // name.
        if (t.Number(row.name))
            throw ContentError(file, place + "/name", fmt::format("the layer '{}' is named twice", row.name));
        std::string& slot = t._names[static_cast<size_t>(row.number)];
        if (!slot.empty())
            throw ContentError(file, place + "/number",
                               fmt::format("layer {} is already named '{}'", row.number, slot));
        slot = row.name;
        t._hasNames = true;
    }
    // What each row lets in; both sides must let the other in, so the table cannot say two things of one pair.
    std::array<uint32_t, Count> lets;
    // Layers without a row keep all bits set, so whether they meet a named layer is up to that
    // layer's row alone.
    lets.fill(~0u);
    for (size_t i = 0; i < rows.layers.size(); ++i) {
        const LayerRow& row = rows.layers[i];
        // The wildcard counts only as the sole entry; in a longer list it is looked up like any
        // other layer name. An empty list gives a mask of 0, so that layer meets nothing.
        if (row.meets.size() == 1 && row.meets[0] == LayerRow::Everything) continue;
        uint32_t mask = 0;
        for (size_t m = 0; m < row.meets.size(); ++m) {
            std::optional<int> other = t.Number(row.meets[m]);
            if (!other)
                throw ContentError(file, fmt::format("layers/{}/meets/{}", i, m),
                                   fmt::format("unknown layer '{}'", row.meets[m]));
            mask |= 1u << *other;
        }
        lets[static_cast<size_t>(row.number)] = mask;
    }
    // A pair meets only if both bits are set, which makes the result symmetric. If layer 3 lists
    // only 5 (mask 32) and layer 5 lists only 3 (mask 8), they meet; if layer 5 lists only 4 (mask
    // 16), bit 3 is missing and they do not. A layer that leaves itself out of its list does not
    // meet itself.
    for (int a = 0; a < Count; ++a) {
        uint32_t meets = 0;
        for (int b = 0; b < Count; ++b)
            if (((lets[static_cast<size_t>(a)] >> b) & 1u) && ((lets[static_cast<size_t>(b)] >> a) & 1u))
                meets |= 1u << b;
        t._meets[static_cast<size_t>(a)] = meets;
    }
    return t;
}

std::optional<int> LayerTable::Number(std::string_view name) const {
    auto it = std::find(_names.begin(), _names.end(), name);
    // Unnamed slots hold empty strings, so a search for an empty name could find one; it is
    // refused here.
    if (name.empty() || it == _names.end()) return std::nullopt;
    return static_cast<int>(it - _names.begin());
}

int LayerTable::Read(const Json& value, LoadContext& context) const {
    if (value.is_string()) {
        const auto& name = value.get_ref<const std::string&>();
        if (auto n = Number(name)) return *n;
        context.Fail(_hasNames ? fmt::format("unknown layer '{}'", name)
                               : fmt::format("unknown layer '{}': the content has no layer table", name));
    }
    // A clone copies what was read, as numbers.
    if (_hasNames && !context.Cloning()) context.Fail("a layer is written by its name in the layer table");
    if (!value.is_number_integer()) context.Fail("expected a layer");
    // Checked in 64 bits before narrowing: 4294967297 cut to 32 bits would otherwise pass as layer
    // 1.
    const int64_t n = value.get<int64_t>();
    if (n < 0 || n >= Count) context.Fail("a layer is 0 to 31");
    return static_cast<int>(n);
}

uint32_t LayerTable::ReadMask(const Json& value, LoadContext& context) const {
    if (value.is_number_integer()) {
        // A clone copies what was read, as bits.
        if (_hasNames && !context.Cloning()) context.Fail("a layer mask is written as a list of layer names");
        // Held in 64 bits so that the full mask 4294967295 fits as a positive number and -1 is
        // refused.
        const int64_t n = value.get<int64_t>();
        if (n < 0 || n > int64_t{UINT32_MAX}) context.Fail("a layer mask is 0 to 4294967295");
        return static_cast<uint32_t>(n);
    }
    constexpr std::string_view AllBut = "everythingBut";
    const bool allBut = value.is_object() && value.size() == 1 && value.contains(AllBut);
    if (!allBut && !value.is_array())
        context.Fail(fmt::format("expected a list of layers or {{\"{}\": [...]}}", AllBut));
    // Adds the key to the reported place for the object form only, and must live until the names
    // are read.
    std::optional<LoadContext::Scope> inside;
    if (allBut) inside.emplace(context, std::string(AllBut));
    const Json& names = allBut ? value.at(AllBut) : value;
    if (!names.is_array()) context.Fail("expected a list of layers");
    uint32_t mask = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        LoadContext::Scope at(context, std::to_string(i));
        // Read limits a layer to 0 to 31, which keeps the shift within the mask. A layer listed
        // twice sets the same bit again.
        mask |= 1u << Read(names[i], context);
    }
    // For everythingBut with layer 2 alone, the mask 4 becomes 0xFFFFFFFB. An empty list gives no
    // layers in the plain form and all 32 in the other.
    return allBut ? ~mask : mask;
}

namespace {
// The table of the content being read; content read outside any has none.
template <class Read>
auto ThroughTable(LoadContext& c, Read read) {
    // Without resources a default table is used: it has no names, so only numbers are accepted.
    Resources* resources = c.Assets();
    return resources ? read(resources->Layers()) : read(LayerTable());
}
}  // namespace

void FieldCodec<LayerField>::Read(const Json& j, LayerField& v, LoadContext& c) {
    v.number = ThroughTable(c, [&](const LayerTable& t) { return t.Read(j, c); });
}

// Writes the number, not the name, so with a named table this value reads back only in a clone.
void FieldCodec<LayerField>::Write(Json& j, const LayerField& v, const SaveContext&) { j = v.number; }

void FieldCodec<LayerMaskField>::Read(const Json& j, LayerMaskField& v, LoadContext& c) {
    v.bits = ThroughTable(c, [&](const LayerTable& t) { return t.ReadMask(j, c); });
}

void FieldCodec<LayerMaskField>::Write(Json& j, const LayerMaskField& v, const SaveContext&) { j = v.bits; }

}  // namespace engine
