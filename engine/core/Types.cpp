/*
 * Holds the type registry and the code that moves values between JSON and C++ fields. ReadRecord
 * looks up each JSON key in a TypeInfo and calls that field's reader, which ends in one of the
 * codecs here or recurses into another record. LoadContext travels along, tracking the place for
 * error messages and queueing object references, so ResolveDeferred has to run once the whole tree
 * exists. Bad input leaves through LoadContext::Fail, which throws and never returns, so the code
 * after a failed check can rely on the check.
 */
#include "engine/core/Types.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

// ---- LoadContext ----

LoadContext::LoadContext(std::string file, Object* root) : _file(std::move(file)), _root(root), _current(root) {}

// Keys "body", "size" and "0" give "/body/size/0"; an empty path, meaning the root value, gives
// "/".
std::string LoadContext::Place() const {
    std::string p;
    for (const std::string& k : _path) p += "/" + k;
    return p.empty() ? "/" : p;
}

void LoadContext::Fail(std::string_view message) const { throw ContentError(_file, Place(), std::string(message)); }

void LoadContext::Defer(std::function<void(LoadContext&)> resolve) {
    // The path is copied because the Scopes that built it will have popped their keys by the time
    // the reference is resolved.
    _deferred.emplace_back(_path, std::move(resolve));
}

void LoadContext::ResolveDeferred() {
    // Moved out first, so a resolver that calls Defer again adds to the emptied queue and not to
    // the list being walked. Such entries wait for another call.
    auto pending = std::move(_deferred);
    _deferred.clear();
    for (auto& [path, resolve] : pending) {
        // Restores the place where the reference was read, so that a failure inside resolve names
        // it and not the end of the load.
        _path = path;
        resolve(*this);
    }
    _path.clear();
}

// The map is keyed by slot alone. A handle to something outside the cloned tree is not in it and
// passes through unchanged, so the copy refers to the same target as the source.
Handle LoadContext::Remap(Handle h) const {
    if (!_remap) return h;
    auto it = _remap->find(h.slot);
    return it == _remap->end() ? h : it->second;
}

// ---- TypeInfo and registry ----

const std::string* EnumInfo::NameOf(int64_t value) const {
    for (auto& [n, v] : members)
        if (v == value) return &n;
    return nullptr;
}

std::optional<int64_t> EnumInfo::ValueOf(std::string_view n) const {
    for (auto& [name, v] : members)
        if (name == n) return v;
    return std::nullopt;
}

// Walks up the base chain comparing addresses, which works because each type has one TypeInfo
// owned by the registry. A type counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    // Searched from the end, so a derived type's redefinition wins.
    for (size_t i = fields.size(); i-- > 0;)
        if (fields[i].name == n) return &fields[i];
    return nullptr;
}

const ActionInfo* TypeInfo::FindAction(std::string_view n) const {
    for (size_t i = actions.size(); i-- > 0;)
        if (actions[i].name == n) return &actions[i];
    return nullptr;
}

Types& Types::Global() {
    static Types types;
    return types;
}

TypeInfo& Types::Add(std::string name, std::type_index type, const TypeInfo* base) {
    // Allocated separately so that its address survives growth of _types: both lookup maps and the
    // base pointers of derived types refer to it.
    auto info = std::make_unique<TypeInfo>();
    info->cppType = type;
    info->base = base;
    TypeInfo* raw = info.get();
    // Naming comes before the other tables are touched, so a name clash throws while the registry
    // is still unchanged.
    if (!name.empty()) Name(*raw, std::move(name));
    _types.push_back(std::move(info));
    _byType[type] = raw;
    return *raw;
}

void Types::Name(TypeInfo& info, std::string name) {
    // Giving a type the name it already holds is allowed; only a different type under that name is
    // refused.
    if (auto it = _byName.find(name); it != _byName.end() && it->second != &info)
        throw std::logic_error("the type name '" + name + "' is registered twice");
    info.name = name;
    _byName[std::move(name)] = &info;
}

const TypeInfo* Types::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Types::Derived(const TypeInfo& base) const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : _types)
        if (t->IsA(base)) out.push_back(t.get());
    return out;
}

// ---- Built-in codecs ----

namespace {

double ReadNumber(const Json& j, LoadContext& c, const char* what) {
    if (!j.is_number()) c.Fail(fmt::format("expected {}, found {}", what, j.type_name()));
    return j.get<double>();
}

float ReadFinite(const Json& j, LoadContext& c) {
    double d = ReadNumber(j, c, "a number");
    // Checked as a double before narrowing: 1e39 is a valid double but does not fit in a float.
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) c.Fail("number out of range");
    return static_cast<float>(d);
}

// Accepts a float that has no fraction, so 3.0 reads as 3 while 3.5 is refused. Range is checked
// against the target type, so -1 fails for unsigned.
template <class I>
I ReadInteger(const Json& j, LoadContext& c) {
    if (!j.is_number_integer() && !(j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()))
        c.Fail(fmt::format("expected a whole number, found {}", j.type_name()));
    double d = j.get<double>();
    if (d < static_cast<double>(std::numeric_limits<I>::min()) ||
        d > static_cast<double>(std::numeric_limits<I>::max()))
        c.Fail("whole number out of range");
    // JSON integers are fetched directly, since a double cannot represent every int64_t beyond
    // 2^53 and would round it.
    return j.is_number_integer() ? j.get<I>() : static_cast<I>(d);
}

// Needs out to point at N floats in a row; the vector codecs pass the address of their first
// member. The length must match exactly, and elements read before a failing one have already been
// stored.
template <int N>
void ReadFloats(const Json& j, float* out, LoadContext& c) {
    if (!j.is_array() || j.size() != N) c.Fail(fmt::format("expected an array of {} numbers", N));
    for (int i = 0; i < N; ++i) {
        // Adds the index to the place, so a bad third element of "size" is reported at "/size/2".
        LoadContext::Scope s(c, std::to_string(i));
        out[i] = ReadFinite(j[static_cast<size_t>(i)], c);
    }
}

// A non-finite float would make the written file unreadable: it is written as null.
Json FiniteOrNull(float f) { return std::isfinite(f) ? Json(f) : Json(nullptr); }

}  // namespace

void FieldCodec<bool>::Read(const Json& j, bool& v, LoadContext& c) {
    if (!j.is_boolean()) c.Fail(fmt::format("expected true or false, found {}", j.type_name()));
    v = j.get<bool>();
}
void FieldCodec<bool>::Write(Json& j, const bool& v, const SaveContext&) { j = v; }

void FieldCodec<int>::Read(const Json& j, int& v, LoadContext& c) { v = ReadInteger<int>(j, c); }
void FieldCodec<int>::Write(Json& j, const int& v, const SaveContext&) { j = v; }

void FieldCodec<unsigned>::Read(const Json& j, unsigned& v, LoadContext& c) { v = ReadInteger<unsigned>(j, c); }
void FieldCodec<unsigned>::Write(Json& j, const unsigned& v, const SaveContext&) { j = v; }

void FieldCodec<int64_t>::Read(const Json& j, int64_t& v, LoadContext& c) { v = ReadInteger<int64_t>(j, c); }
void FieldCodec<int64_t>::Write(Json& j, const int64_t& v, const SaveContext&) { j = v; }

void FieldCodec<float>::Read(const Json& j, float& v, LoadContext& c) { v = ReadFinite(j, c); }
void FieldCodec<float>::Write(Json& j, const float& v, const SaveContext&) { j = FiniteOrNull(v); }

void FieldCodec<double>::Read(const Json& j, double& v, LoadContext& c) {
    v = ReadNumber(j, c, "a number");
    if (!std::isfinite(v)) c.Fail("number out of range");
}
void FieldCodec<double>::Write(Json& j, const double& v, const SaveContext&) {
    j = std::isfinite(v) ? Json(v) : Json(nullptr);
}

void FieldCodec<std::string>::Read(const Json& j, std::string& v, LoadContext& c) {
    // Null reads as empty text, where the number and bool codecs refuse it.
    if (j.is_null()) {
        v.clear();
        return;
    }
    if (!j.is_string()) c.Fail(fmt::format("expected a text, found {}", j.type_name()));
    v = j.get<std::string>();
}
void FieldCodec<std::string>::Write(Json& j, const std::string& v, const SaveContext&) { j = v; }

void FieldCodec<Vec2>::Read(const Json& j, Vec2& v, LoadContext& c) { ReadFloats<2>(j, &v.x, c); }
void FieldCodec<Vec2>::Write(Json& j, const Vec2& v, const SaveContext&) {
    j = Json::array({FiniteOrNull(v.x), FiniteOrNull(v.y)});
}

void FieldCodec<Vec3>::Read(const Json& j, Vec3& v, LoadContext& c) { ReadFloats<3>(j, &v.x, c); }
void FieldCodec<Vec3>::Write(Json& j, const Vec3& v, const SaveContext&) {
    j = Json::array({FiniteOrNull(v.x), FiniteOrNull(v.y), FiniteOrNull(v.z)});
}

void FieldCodec<Vec4>::Read(const Json& j, Vec4& v, LoadContext& c) { ReadFloats<4>(j, &v.x, c); }
void FieldCodec<Vec4>::Write(Json& j, const Vec4& v, const SaveContext&) {
    j = Json::array({FiniteOrNull(v.x), FiniteOrNull(v.y), FiniteOrNull(v.z), FiniteOrNull(v.w)});
}

void FieldCodec<IVec2>::Read(const Json& j, IVec2& v, LoadContext& c) {
    if (!j.is_array() || j.size() != 2) c.Fail("expected an array of 2 whole numbers");
    v.x = ReadInteger<int>(j[0], c);
    v.y = ReadInteger<int>(j[1], c);
}
void FieldCodec<IVec2>::Write(Json& j, const IVec2& v, const SaveContext&) { j = Json::array({v.x, v.y}); }

// Rotations in data are Euler angles in degrees; four numbers are a quaternion (x, y, z, w).
void FieldCodec<Quat>::Read(const Json& j, Quat& v, LoadContext& c) {
    if (j.is_array() && j.size() == 4) {
        float q[4];
        ReadFloats<4>(j, q, c);
        // The constructor takes w first while the data has it last, hence q[3] in front.
        // Normalizing lets hand-written values be slightly off unit length.
        v = glm::normalize(Quat{q[3], q[0], q[1], q[2]});
        return;
    }
    Vec3 e;
    // Whatever is not an array of four lands here, so a wrong shape is reported as needing 3
    // numbers.
    ReadFloats<3>(j, &e.x, c);
    v = math::Euler(e);
}
// Writes Euler angles even if the value was read from four numbers; Read takes the three-number
// form back through math::Euler.
void FieldCodec<Quat>::Write(Json& j, const Quat& v, const SaveContext&) {
    Vec3 e = math::EulerAngles(v);
    j = Json::array({FiniteOrNull(e.x), FiniteOrNull(e.y), FiniteOrNull(e.z)});
}

// Colours are "#rrggbb", "#rrggbbaa" (sRGB, stored linear) or an array of linear values.
void FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') c.Fail("expected a colour like \"#ff8800\"");
        // Turns the two hex digits at the given position into 0 to 1. In "#ff8000", channel(3)
        // reads "80", which is 128 / 255, about 0.502, and linear then makes it about 0.216.
        auto channel = [&](size_t at) {
            unsigned value = 0;
            for (size_t i = at; i < at + 2; ++i) {
                char ch = s[i];
                // 99 marks a character that is not a hex digit; real digits give at most 15.
                unsigned d = ch >= '0' && ch <= '9'   ? unsigned(ch - '0')
                             : ch >= 'a' && ch <= 'f' ? unsigned(ch - 'a' + 10)
                             : ch >= 'A' && ch <= 'F' ? unsigned(ch - 'A' + 10)
                                                      : 99u;
                if (d == 99u) c.Fail("bad hexadecimal digit in colour");
                value = value * 16 + d;
            }
            return static_cast<float>(value) / 255.0f;
        };
        auto linear = [](float s) { return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f); };
        // Alpha is coverage and not a light level, so it skips the sRGB curve; without the last
        // two digits it is 1.
        v = Color{linear(channel(1)), linear(channel(3)), linear(channel(5)), s.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    if (j.is_array() && j.size() == 3) {
        // Array values are taken as already linear. Three of them leave alpha unset, so it is set
        // to opaque below.
        ReadFloats<3>(j, &v.r, c);
        v.a = 1;
        return;
    }
    ReadFloats<4>(j, &v.r, c);
}
// Writes the stored linear values as four numbers and never as hex text, so reading them back does
// not apply the sRGB curve a second time.
void FieldCodec<Color>::Write(Json& j, const Color& v, const SaveContext&) {
    j = Json::array({FiniteOrNull(v.r), FiniteOrNull(v.g), FiniteOrNull(v.b), FiniteOrNull(v.a)});
}

namespace detail {

// Takes a member name or its number. For a registered enum the number must belong to a member; for
// an unregistered one any whole number passes, but a name cannot be looked up and fails.
int64_t ReadEnum(const Json& j, const EnumInfo* info, LoadContext& c) {
    if (j.is_string()) {
        if (!info) c.Fail("enumeration without names");
        auto v = info->ValueOf(j.get<std::string>());
        if (!v) c.Fail(fmt::format("'{}' is not a member of {}", j.get<std::string>(), info->name));
        return *v;
    }
    int64_t v = ReadInteger<int64_t>(j, c);
    if (info && !info->NameOf(v)) c.Fail(fmt::format("{} is not a value of {}", v, info->name));
    return v;
}

void WriteEnum(Json& j, int64_t value, const EnumInfo* info) {
    // A value without a name, or an enum that was never registered, falls back to its number.
    const std::string* n = info ? info->NameOf(value) : nullptr;
    if (n)
        j = *n;
    else
        j = value;
}

namespace {
struct RecordReader {
    void* self;
    const TypeInfo* info;
    LoadContext* c;
};
}  // namespace

// Only keys present in the JSON are applied, so absent fields keep what self already holds, such
// as its defaults. An unknown key is an error, which catches misspelled fields. self must point to
// the exact type info describes, because the field readers cast it back from void.
void ReadRecord(const Json& j, void* self, const TypeInfo& info, LoadContext& c) {
    if (!j.is_object()) c.Fail(fmt::format("expected an object for {}, found {}", info.name, j.type_name()));
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Not a field of the record, so without this skip it would be refused as unknown.
        if (it.key() == "$type") continue;
        LoadContext::Scope s(c, it.key());
        const FieldInfo* f = info.FindField(it.key());
        if (!f) c.Fail(fmt::format("{} has no field '{}'", info.name.empty() ? "this record" : info.name, it.key()));
        f->read(self, it.value(), c);
    }
}

void WriteRecord(Json& j, const void* self, const TypeInfo& info, const SaveContext& c) {
    j = Json::object();
    // Field writers take a non-const SaveContext, so they get a copy and the caller's stays
    // untouched.
    SaveContext copy = c;
    for (const FieldInfo& f : info.fields) {
        if (j.contains(f.name)) continue;
        f.write(self, j[f.name], copy);
    }
}

size_t ReadArray(const Json& j, LoadContext& c) {
    if (!j.is_array()) c.Fail(fmt::format("expected an array, found {}", j.type_name()));
    return j.size();
}

void WriteHandle(Json& j, Handle h, const SaveContext& c) {
    // A clone needs the exact handle, so slot and generation are both kept: {3, 1} becomes [3, 1],
    // which ReadReference then remaps.
    if (c.cloning) {
        j = Json::array({h.slot, h.generation});
        return;
    }
    // Otherwise a live handle to slot 3 shows as "#3" and a dead one as null. ReadReference does
    // not accept the "#" form.
    j = Tracked::Resolve(h) ? Json(fmt::format("#{}", h.slot)) : Json(nullptr);
}

// Null clears the reference and a raw pair is set at once while cloning, but a path is only
// queued, because its target may not be built yet. Until ResolveDeferred runs, the field keeps its
// previous value.
void ReadReference(const Json& j, LoadContext& c, const std::function<void(Handle)>& setRaw,
                   const std::function<bool(Object*)>& setFromObject, std::string_view expected) {
    if (j.is_null()) {
        setRaw(Handle{});
        return;
    }
    if (c.Cloning() && j.is_array() && j.size() == 2) {
        setRaw(c.Remap(Handle{j[0].get<uint32_t>(), j[1].get<uint32_t>()}));
        return;
    }
    if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '@')
        c.Fail("expected a reference like \"@Child/Path\" or null");
    std::string path = j.get<std::string>();
    Object* from = c.Current();
    std::string want(expected);
    // Captures are copies because this runs after the call has returned, when j and the text
    // behind expected may be gone. The object from is held by plain pointer and must still exist
    // then.
    c.Defer([path, from, want, setFromObject](LoadContext& ctx) {
        Object* saved = ctx.Current();
        // Paths are relative to the object that held the reference, so it is made current for the
        // lookup and the previous one is put back afterwards.
        ctx.SetCurrent(from);
        Object* target = ctx.ResolvePath(path);
        ctx.SetCurrent(saved);
        if (!target) ctx.Fail(fmt::format("dangling reference '{}'", path));
        // The path led to an object, but setFromObject could not take what it needs from it, so
        // the message names the expected type.
        if (!setFromObject(target)) ctx.Fail(fmt::format("'{}' has no {}", path, want));
    });
}

}  // namespace detail
}  // namespace engine
