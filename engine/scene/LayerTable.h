#pragma once
// The physics layers by name, and which of them meet, as the content's one table states them: the record
// "Layers" at the content's root. Templates and records write a layer by its name; the physics sets which layers
// collide from the table when it starts. Content without a table writes numbers, and every layer meets every other.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

// One layer as the table's file writes it.
struct LayerRow {
    // What "meets" holds when the row leaves it out: every layer whose own row does not leave this one out.
    static constexpr std::string_view Everything = "Everything";

    std::string name;
    int number = 0;
    std::vector<std::string> meets{std::string(Everything)};
    static void Describe(Fields<LayerRow>& f);
};

// The table's file.
struct LayerRows {
    std::vector<LayerRow> layers;
    static void Describe(Fields<LayerRows>& f);
};

class LayerTable {
public:
    static constexpr int Count = 32;
    static constexpr std::string_view Path = "Layers";

    // No names, and every layer meets every other.
    LayerTable();
    // Names unique and not empty, numbers 0 to 31 and unique, each layer a row meets named in the table: else a
    // ContentError naming the file and the row.
    static LayerTable From(const LayerRows& rows, const std::string& file);

    bool HasNames() const { return _hasNames; }
    std::optional<int> Number(std::string_view name) const;
    // Empty for a layer the table does not name.
    const std::string& Name(int number) const { return _names.at(static_cast<size_t>(number)); }
    // Two layers meet when each one's row lets the other in.
    bool Meet(int a, int b) const { return (_meets.at(static_cast<size_t>(a)) >> b) & 1u; }

    // A layer as content writes it: its name where the table has one, else a number 0 to 31 for content without a
    // table. Fails on the context, naming the file and the place.
    int Read(const Json& value, LoadContext& context) const;
    // A layer mask as content writes it: a list of layers, each as Read takes it, or {"everythingBut": [...]} for
    // every layer but those, unnamed ones included. A bare number only for content without a table.
    uint32_t ReadMask(const Json& value, LoadContext& context) const;

private:
    bool _hasNames = false;
    std::array<std::string, Count> _names;
    std::array<uint32_t, Count> _meets;
};

// A record's layer field, read by name through the table of the content it comes from.
struct LayerField {
    int number = 0;
};

template <>
struct FieldCodec<LayerField> {
    static void Read(const Json& j, LayerField& v, LoadContext& c);
    static void Write(Json& j, const LayerField& v, const SaveContext& c);
};

// A component's or record's layer mask, read by names through the same table.
struct LayerMaskField {
    uint32_t bits = 0;
};

template <>
struct FieldCodec<LayerMaskField> {
    static void Read(const Json& j, LayerMaskField& v, LoadContext& c);
    static void Write(Json& j, const LayerMaskField& v, const SaveContext& c);
};

}  // namespace engine
