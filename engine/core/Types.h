#pragma once
// Type descriptions: one per type, serving loading, cloning, wiring actions by name and inspection.
// Class names and enum member names are data: they become keys, object names and resource paths.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Json.h"
#include "engine/math/Math.h"

namespace engine {

class Component;
class Object;
class Resources;
class TypeInfo;

// Reading fields from a file, or from a live object being cloned.
class LoadContext {
public:
    LoadContext(std::string file, Object* root);

    const std::string& File() const { return _file; }
    // JSON-pointer-like place of the value being read, for error messages.
    std::string Place() const;
    [[noreturn]] void Fail(std::string_view message) const;

    // The object whose component is being read: references resolve relative to it.
    Object* Current() const { return _current; }
    void SetCurrent(Object* o) { _current = o; }

    // Pushes a key or index onto the place while a value is read.
    class Scope {
    public:
        Scope(LoadContext& c, std::string key) : _c(c) { _c._path.push_back(std::move(key)); }
        ~Scope() { _c._path.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& _c;
    };

    // References are resolved after the whole tree is built; a failure names the place it was read at.
    void Defer(std::function<void(LoadContext&)> resolve);
    void ResolveDeferred();

    // Cloning: handles inside the cloned tree map to their copies.
    void SetRemap(const std::unordered_map<uint32_t, Handle>* remap) { _remap = remap; }
    Handle Remap(Handle h) const;
    bool Cloning() const { return _remap != nullptr; }

    // Finds the object at a reference path ("@Child/Grand", "@", "@../Sibling", "@/FromRoot").
    Object* ResolvePath(std::string_view path) const;

    // Where asset fields (sounds, models) find their files: the one set, else the world of the object being read.
    // Null when neither is known.
    Resources* Assets() const;
    void SetAssets(Resources* resources) { _assets = resources; }

private:
    std::string _file;
    Object* _root;
    Object* _current = nullptr;
    std::vector<std::string> _path;
    std::vector<std::pair<std::vector<std::string>, std::function<void(LoadContext&)>>> _deferred;
    const std::unordered_map<uint32_t, Handle>* _remap = nullptr;
    Resources* _assets = nullptr;
};

// Writing fields: for cloning (handles kept raw) or for inspection (paths and readable values).
struct SaveContext {
    bool cloning = false;
};

struct FieldInfo {
    std::string name;
    std::function<void(void* self, const Json& value, LoadContext& context)> read;
    std::function<void(const void* self, Json& value, SaveContext& context)> write;
};

struct ActionInfo {
    std::string name;
    // Arguments come as a JSON array; an action takes none or one.
    std::function<void(void* self, const Json& args, LoadContext& context)> call;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> members;
    const std::string* NameOf(int64_t value) const;
    std::optional<int64_t> ValueOf(std::string_view name) const;
};

class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    std::type_index cppType = typeid(void);
    // Own and inherited fields and actions; a derived type's entry of the same name wins.
    std::vector<FieldInfo> fields;
    std::vector<ActionInfo> actions;
    // Components only: null for abstract types.
    std::function<std::unique_ptr<Component>()> create;
    void* (*fromComponent)(Component*) = nullptr;
    // Records only: makes a fresh value of the type, for polymorphic lists.
    std::function<std::shared_ptr<void>()> createRecord;

    bool IsA(const TypeInfo& other) const;
    const FieldInfo* FindField(std::string_view n) const;
    const ActionInfo* FindAction(std::string_view n) const;
};

template <class T>
class Fields;

template <class T>
concept Describable = requires(Fields<T>& f) {
    T::Describe(f);
};

class Types {
public:
    // The registry of the process, filled by each subsystem's one registration function.
    static Types& Global();

    // Registers a component type and its base; calls T::Describe when it has one.
    template <class T, class Base = Component>
    TypeInfo& RegisterComponent(std::string name);
    // Registers a plain record type (settings, data assets, save records).
    template <class T, class Base = void>
    TypeInfo& RegisterRecord(std::string name);
    template <class E>
    void RegisterEnum(std::string name, std::initializer_list<std::pair<const char*, E>> members);

    const TypeInfo* Find(std::string_view name) const;
    template <class T>
    const TypeInfo* Of() const {
        auto it = _byType.find(typeid(T));
        return it == _byType.end() ? nullptr : it->second;
    }
    // The registered record type, registering it without a name on first use.
    template <class T>
    const TypeInfo& RecordOf();
    template <class E>
    const EnumInfo* EnumOf() const {
        auto it = _enums.find(typeid(E));
        return it == _enums.end() ? nullptr : it->second.get();
    }
    // Every registered type that is (or derives from) base, in registration order.
    std::vector<const TypeInfo*> Derived(const TypeInfo& base) const;

private:
    TypeInfo& Add(std::string name, std::type_index type, const TypeInfo* base);
    // Gives a type its name; a name another type holds is refused, since content that names it would silently get
    // whichever registered last.
    void Name(TypeInfo& info, std::string name);
    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
    std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> _enums;
};

template <class T>
const std::string& TypeName() {
    static const std::string unknown = "?";
    const TypeInfo* info = Types::Global().Of<T>();
    return info ? info->name : unknown;
}

template <class E>
requires std::is_enum_v<E> std::string EnumName(E value) {
    const EnumInfo* info = Types::Global().EnumOf<E>();
    const std::string* n = info ? info->NameOf(static_cast<int64_t>(value)) : nullptr;
    return n ? *n : std::to_string(static_cast<int64_t>(value));
}

template <class E>
requires std::is_enum_v<E> std::optional<E> ParseEnum(std::string_view name) {
    const EnumInfo* info = Types::Global().EnumOf<E>();
    if (!info) return std::nullopt;
    auto v = info->ValueOf(name);
    return v ? std::optional<E>(static_cast<E>(*v)) : std::nullopt;
}

// ---- Field codecs: how one C++ type reads from and writes to JSON ----

template <class V, class = void>
struct FieldCodec;

#define TERVANSK_DECLARE_CODEC(Type)                                     \
    template <>                                                          \
    struct FieldCodec<Type> {                                            \
        static void Read(const Json& j, Type& v, LoadContext& c);        \
        static void Write(Json& j, const Type& v, const SaveContext& c); \
    }
TERVANSK_DECLARE_CODEC(bool);
TERVANSK_DECLARE_CODEC(int);
TERVANSK_DECLARE_CODEC(unsigned);
TERVANSK_DECLARE_CODEC(int64_t);
TERVANSK_DECLARE_CODEC(float);
TERVANSK_DECLARE_CODEC(double);
TERVANSK_DECLARE_CODEC(std::string);
TERVANSK_DECLARE_CODEC(Vec2);
TERVANSK_DECLARE_CODEC(Vec3);
TERVANSK_DECLARE_CODEC(Vec4);
TERVANSK_DECLARE_CODEC(IVec2);
TERVANSK_DECLARE_CODEC(Quat);
TERVANSK_DECLARE_CODEC(Color);
#undef TERVANSK_DECLARE_CODEC

namespace detail {
int64_t ReadEnum(const Json& j, const EnumInfo* info, LoadContext& c);
void WriteEnum(Json& j, int64_t value, const EnumInfo* info);
void ReadRecord(const Json& j, void* self, const TypeInfo& info, LoadContext& c);
void WriteRecord(Json& j, const void* self, const TypeInfo& info, const SaveContext& c);
size_t ReadArray(const Json& j, LoadContext& c);  // checks for an array, returns its size
void WriteHandle(Json& j, Handle h, const SaveContext& c);
// Reads a reference: raw handle when cloning, else "@path" resolved later by resolve(object).
void ReadReference(const Json& j, LoadContext& c, const std::function<void(Handle)>& setRaw,
                   const std::function<bool(Object*)>& setFromObject, std::string_view expected);
}  // namespace detail

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, LoadContext& c) {
        v = static_cast<E>(detail::ReadEnum(j, Types::Global().EnumOf<E>(), c));
    }
    static void Write(Json& j, const E& v, const SaveContext&) {
        detail::WriteEnum(j, static_cast<int64_t>(v), Types::Global().EnumOf<E>());
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static void Read(const Json& j, std::vector<V>& v, LoadContext& c) {
        size_t n = detail::ReadArray(j, c);
        v.clear();
        v.resize(n);
        for (size_t i = 0; i < n; ++i) {
            LoadContext::Scope s(c, std::to_string(i));
            FieldCodec<V>::Read(json::At(j, i), v[i], c);
        }
    }
    static void Write(Json& j, const std::vector<V>& v, const SaveContext& c) {
        json::MakeArray(j);
        for (const V& e : v) FieldCodec<V>::Write(json::Append(j), e, c);
    }
};

template <class S>
struct FieldCodec<S, std::enable_if_t<Describable<S> && !std::is_base_of_v<Tracked, S>>> {
    static void Read(const Json& j, S& v, LoadContext& c) {
        detail::ReadRecord(j, &v, Types::Global().RecordOf<S>(), c);
    }
    static void Write(Json& j, const S& v, const SaveContext& c) {
        detail::WriteRecord(j, &v, Types::Global().RecordOf<S>(), c);
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& v, LoadContext& c);
    static void Write(Json& j, const Ref<T>& v, const SaveContext& c) { detail::WriteHandle(j, v.GetHandle(), c); }
};

// ---- Fields<T>: the builder a type's Describe receives ----

template <class T>
class Fields {
public:
    explicit Fields(TypeInfo& info) : _info(info) {}

    template <class V, class C>
    requires std::is_base_of_v<C, T> Fields& Add(std::string name, V C::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](void* self, const Json& j, LoadContext& c) {
            FieldCodec<V>::Read(j, static_cast<T*>(self)->*member, c);
        };
        f.write = [member](const void* self, Json& j, SaveContext& c) {
            FieldCodec<V>::Write(j, static_cast<const T*>(self)->*member, c);
        };
        Put(_info.fields, std::move(f));
        return *this;
    }

    // An action callable by name: from event lists in data, named messages and play tests.
    template <class C>
    requires std::is_base_of_v<C, T> Fields& Action(std::string name, void (C::*method)()) {
        ActionInfo a;
        a.name = name;
        a.call = [method](void* self, const Json&, LoadContext&) { (static_cast<T*>(self)->*method)(); };
        Put(_info.actions, std::move(a));
        return *this;
    }

    template <class C, class Arg>
    requires std::is_base_of_v<C, T> Fields& Action(std::string name, void (C::*method)(Arg)) {
        using V = std::remove_cvref_t<Arg>;
        ActionInfo a;
        a.name = name;
        a.call = [method](void* self, const Json& args, LoadContext& c) {
            V value{};
            if (json::IsArray(args) && json::Size(args) > 0)
                FieldCodec<V>::Read(json::At(args, 0), value, c);
            else if (!json::IsArray(args) && !json::IsNull(args))
                FieldCodec<V>::Read(args, value, c);
            (static_cast<T*>(self)->*method)(value);
        };
        Put(_info.actions, std::move(a));
        return *this;
    }

private:
    template <class I>
    static void Put(std::vector<I>& list, I item) {
        for (I& existing : list)
            if (existing.name == item.name) {
                existing = std::move(item);
                return;
            }
        list.push_back(std::move(item));
    }
    TypeInfo& _info;
};

// ---- Registration templates ----

namespace detail {
// Copies a base type's fields and actions into a derived type's description, adjusting the pointer.
template <class T, class B>
void InheritFrom(TypeInfo& derived, const TypeInfo& base) {
    for (const FieldInfo& f : base.fields) {
        FieldInfo copy;
        copy.name = f.name;
        copy.read = [r = f.read](void* self, const Json& j, LoadContext& c) {
            r(static_cast<B*>(static_cast<T*>(self)), j, c);
        };
        copy.write = [w = f.write](const void* self, Json& j, SaveContext& c) {
            w(static_cast<const B*>(static_cast<const T*>(self)), j, c);
        };
        derived.fields.push_back(std::move(copy));
    }
    for (const ActionInfo& a : base.actions) {
        ActionInfo copy;
        copy.name = a.name;
        copy.call = [f = a.call](void* self, const Json& args, LoadContext& c) {
            f(static_cast<B*>(static_cast<T*>(self)), args, c);
        };
        derived.actions.push_back(std::move(copy));
    }
}
}  // namespace detail

template <class T, class Base>
TypeInfo& Types::RegisterRecord(std::string name) {
    if (auto it = _byType.find(typeid(T)); it != _byType.end()) {
        // Registered on first use without a name: give it one now.
        if (it->second->name.empty() && !name.empty()) Name(*it->second, std::move(name));
        return *it->second;
    }
    const TypeInfo* base = nullptr;
    if constexpr (!std::is_void_v<Base>) base = &RecordOf<Base>();
    TypeInfo& info = Add(std::move(name), typeid(T), base);
    if constexpr (!std::is_void_v<Base>) detail::InheritFrom<T, Base>(info, *base);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.createRecord = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    if constexpr (Describable<T>) {
        Fields<T> f(info);
        T::Describe(f);
    }
    return info;
}

template <class T>
const TypeInfo& Types::RecordOf() {
    auto it = _byType.find(typeid(T));
    if (it != _byType.end()) return *it->second;
    return RegisterRecord<T>("");
}

template <class E>
void Types::RegisterEnum(std::string name, std::initializer_list<std::pair<const char*, E>> members) {
    auto info = std::make_unique<EnumInfo>();
    info->name = std::move(name);
    for (auto& [n, v] : members) info->members.emplace_back(n, static_cast<int64_t>(v));
    _enums[typeid(E)] = std::move(info);
}

}  // namespace engine
