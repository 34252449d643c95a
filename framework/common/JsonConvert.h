#pragma once
// The text form of every stored value: profile files, preferences and map saves. Compact JSON; records are objects
// of their fields; a list element whose run-time record type differs from the declared one carries a "$type" first
// member naming it. Reading checks types and ranges and refuses unknown or unrelated record types.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Types.h"

namespace Vexmor {

// Text that is not a value of the asked type, or a value that cannot be written.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The code module named after each record type in a "$type" tag.
inline constexpr const char* JsonModuleName = "Tervansk";
// Deeper text is refused rather than walked.
inline constexpr int JsonMaxDepth = 64;

// Scalar access, kept out of headers with the parser.
namespace jsonio {
void SetNull(engine::Json& j);
void SetBool(engine::Json& j, bool v);
void SetInt(engine::Json& j, int64_t v);
void SetUInt(engine::Json& j, uint64_t v);
// Throws JsonError for infinity and NaN, which JSON cannot hold.
void SetDouble(engine::Json& j, double v);
void SetString(engine::Json& j, std::string_view v);
bool GetBool(const engine::Json& j, bool& v);
bool GetInt(const engine::Json& j, int64_t& v);
bool GetUInt(const engine::Json& j, uint64_t& v);
bool GetDouble(const engine::Json& j, double& v);
bool GetString(const engine::Json& j, std::string& v);
// The first member's name and text value when it is "$type".
const engine::Json* TypeTag(const engine::Json& j);
struct JsonDeleter {
    void operator()(engine::Json* j) const;
};
using JsonPtr = std::unique_ptr<engine::Json, JsonDeleter>;
JsonPtr NewValue();
void Assign(engine::Json& to, const engine::Json& from);
std::string Dump(const engine::Json& j);
// Throws JsonError for malformed text and for nesting past JsonMaxDepth.
JsonPtr Parse(std::string_view text);
[[noreturn]] void Fail(const std::string& message);
}  // namespace jsonio

template <class T, class = void>
struct JsonCodec;

// A record lists its fields: template <class V> static void JsonFields(V& v) { v("Key", &T::Key); ... }
namespace detail {
struct FieldProbe {
    template <class C, class M>
    void operator()(const char*, M C::*) {}
};
template <class T>
concept HasJsonFields = requires(FieldProbe& p) {
    T::JsonFields(p);
};

template <class T>
struct FieldWriter {
    const T& self;
    engine::Json& j;
    template <class C, class M>
    void operator()(const char* name, M C::*member) {
        JsonCodec<M>::Write(self.*member, engine::json::SetMember(j, name));
    }
};
template <class T>
struct FieldReader {
    T& self;
    const engine::Json& j;
    int depth;
    template <class C, class M>
    void operator()(const char* name, M C::*member) {
        if (const engine::Json* m = engine::json::Member(j, name)) {
            try {
                JsonCodec<M>::Read(*m, self.*member, depth + 1);
            } catch (const JsonError& e) {
                jsonio::Fail(std::string(name) + ": " + e.what());
            }
        }
    }
};

template <class T>
void WriteFields(const T& v, engine::Json& j) {
    engine::json::MakeObject(j);
    FieldWriter<T> w{v, j};
    T::JsonFields(w);
}
template <class T>
void ReadFields(const engine::Json& j, T& v, int depth) {
    if (!engine::json::IsObject(j)) jsonio::Fail("expected an object");
    FieldReader<T> r{v, j, depth};
    T::JsonFields(r);
}
}  // namespace detail

// The record types that may stand where a Base is declared, by tag name.
template <class Base>
class JsonTypes {
public:
    struct Entry {
        std::string name;
        std::function<std::shared_ptr<Base>()> create;
        std::function<void(const Base&, engine::Json&)> write;
        std::function<void(const engine::Json&, Base&, int)> read;
    };
    static void Add(std::type_index type, Entry e) {
        auto& r = Registry();
        r.byName.insert_or_assign(e.name, type);
        r.byType.insert_or_assign(type, std::move(e));
    }
    static const Entry* ByType(std::type_index type) {
        auto& r = Registry();
        auto it = r.byType.find(type);
        return it == r.byType.end() ? nullptr : &it->second;
    }
    static const Entry* ByName(const std::string& name) {
        auto& r = Registry();
        auto it = r.byName.find(name);
        return it == r.byName.end() ? nullptr : ByType(it->second);
    }

private:
    struct Data {
        std::unordered_map<std::type_index, Entry> byType;
        std::unordered_map<std::string, std::type_index> byName;
    };
    static Data& Registry() {
        static Data d;
        return d;
    }
};

// Lets T stand where T itself or any of Bases is declared. The name is what its tag says.
template <class T, class... Bases>
void RegisterJsonRecord(const std::string& name) {
    auto add = [&name]<class B>() {
        typename JsonTypes<B>::Entry e;
        e.name = name;
        e.create = [] { return std::shared_ptr<B>(std::make_shared<T>()); };
        e.write = [](const B& b, engine::Json& j) { detail::WriteFields(static_cast<const T&>(b), j); };
        e.read = [](const engine::Json& j, B& b, int depth) { detail::ReadFields(j, static_cast<T&>(b), depth); };
        JsonTypes<B>::Add(typeid(T), std::move(e));
    };
    add.template operator()<T>();
    (add.template operator()<Bases>(), ...);
}

template <>
struct JsonCodec<bool> {
    static void Write(bool v, engine::Json& j) { jsonio::SetBool(j, v); }
    static void Read(const engine::Json& j, bool& v, int) {
        if (!jsonio::GetBool(j, v)) jsonio::Fail("expected true or false");
    }
};

template <class I>
struct JsonCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static void Write(I v, engine::Json& j) {
        if constexpr (std::is_signed_v<I>)
            jsonio::SetInt(j, v);
        else
            jsonio::SetUInt(j, v);
    }
    static void Read(const engine::Json& j, I& v, int) {
        if constexpr (std::is_signed_v<I>) {
            int64_t x;
            if (!jsonio::GetInt(j, x) || x < std::numeric_limits<I>::min() || x > std::numeric_limits<I>::max())
                jsonio::Fail("expected a whole number in range");
            v = static_cast<I>(x);
        } else {
            uint64_t x;
            if (!jsonio::GetUInt(j, x) || x > std::numeric_limits<I>::max())
                jsonio::Fail("expected a whole number in range");
            v = static_cast<I>(x);
        }
    }
};

// Enumerations are stored as their integers.
template <class E>
struct JsonCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static void Write(E v, engine::Json& j) { JsonCodec<U>::Write(static_cast<U>(v), j); }
    static void Read(const engine::Json& j, E& v, int depth) {
        U u{};
        JsonCodec<U>::Read(j, u, depth);
        if (const engine::EnumInfo* info = engine::Types::Global().EnumOf<E>(); info && !info->NameOf(u))
            jsonio::Fail("not a member of " + info->name);
        v = static_cast<E>(u);
    }
};

template <class F>
struct JsonCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static void Write(F v, engine::Json& j) { jsonio::SetDouble(j, static_cast<double>(v)); }
    static void Read(const engine::Json& j, F& v, int) {
        double x;
        if (!jsonio::GetDouble(j, x)) jsonio::Fail("expected a number");
        if (x > static_cast<double>(std::numeric_limits<F>::max()) ||
            x < -static_cast<double>(std::numeric_limits<F>::max()))
            jsonio::Fail("number out of range");
        v = static_cast<F>(x);
    }
};

template <>
struct JsonCodec<std::string> {
    static void Write(const std::string& v, engine::Json& j) { jsonio::SetString(j, v); }
    static void Read(const engine::Json& j, std::string& v, int) {
        // Stored strings may be null (a map save writes some as none); they read as empty.
        if (engine::json::IsNull(j)) return v.clear();
        if (!jsonio::GetString(j, v)) jsonio::Fail("expected a string");
    }
};

template <class V>
struct JsonCodec<std::vector<V>> {
    static void Write(const std::vector<V>& v, engine::Json& j) {
        engine::json::MakeArray(j);
        for (const V& e : v) JsonCodec<V>::Write(e, engine::json::Append(j));
    }
    static void Read(const engine::Json& j, std::vector<V>& v, int depth) {
        if (!engine::json::IsArray(j)) jsonio::Fail("expected an array");
        std::vector<V> out(engine::json::Size(j));
        for (size_t i = 0; i < out.size(); ++i) JsonCodec<V>::Read(engine::json::At(j, i), out[i], depth + 1);
        v = std::move(out);
    }
};

// A list of records that stand each on its own, as a map save's do: an element that cannot be read is left out
// and the reason noted, so that one damaged record does not cost the rest.
template <class V>
class RecordList : public std::vector<V> {
public:
    using std::vector<V>::vector;
    // Why each element left out on reading was, with its place in the list.
    std::vector<std::string> skipped;
};

template <class V>
struct JsonCodec<RecordList<V>> {
    static void Write(const RecordList<V>& v, engine::Json& j) { JsonCodec<std::vector<V>>::Write(v, j); }
    static void Read(const engine::Json& j, RecordList<V>& v, int depth) {
        if (!engine::json::IsArray(j)) jsonio::Fail("expected an array");
        RecordList<V> out;
        const size_t size = engine::json::Size(j);
        out.reserve(size);
        for (size_t i = 0; i < size; ++i) {
            V e{};
            try {
                JsonCodec<V>::Read(engine::json::At(j, i), e, depth + 1);
            } catch (const JsonError& error) {
                out.skipped.push_back("record " + std::to_string(i) + ": " + error.what());
                continue;
            }
            out.push_back(std::move(e));
        }
        v = std::move(out);
    }
};

template <class V>
struct JsonCodec<std::map<std::string, V>> {
    static void Write(const std::map<std::string, V>& v, engine::Json& j) {
        engine::json::MakeObject(j);
        for (const auto& [k, e] : v) JsonCodec<V>::Write(e, engine::json::SetMember(j, k));
    }
    static void Read(const engine::Json& j, std::map<std::string, V>& v, int depth) {
        if (!engine::json::IsObject(j)) jsonio::Fail("expected an object");
        struct Ctx {
            std::map<std::string, V> out;
            int depth;
        } ctx{{}, depth};
        engine::json::ForEachMember(
            j,
            [](void* c, std::string_view key, const engine::Json& value) {
                auto& x = *static_cast<Ctx*>(c);
                JsonCodec<V>::Read(value, x.out[std::string(key)], x.depth + 1);
            },
            &ctx);
        v = std::move(ctx.out);
    }
};

// An object whose members keep their order: written and read in the order stored.
template <class V>
struct JsonCodec<std::vector<std::pair<std::string, V>>> {
    static void Write(const std::vector<std::pair<std::string, V>>& v, engine::Json& j) {
        engine::json::MakeObject(j);
        for (const auto& [k, e] : v) JsonCodec<V>::Write(e, engine::json::SetMember(j, k));
    }
    static void Read(const engine::Json& j, std::vector<std::pair<std::string, V>>& v, int depth) {
        if (!engine::json::IsObject(j)) jsonio::Fail("expected an object");
        struct Ctx {
            std::vector<std::pair<std::string, V>> out;
            int depth;
        } ctx{{}, depth};
        engine::json::ForEachMember(
            j,
            [](void* c, std::string_view key, const engine::Json& value) {
                auto& x = *static_cast<Ctx*>(c);
                JsonCodec<V>::Read(value, x.out.emplace_back(std::string(key), V{}).second, x.depth + 1);
            },
            &ctx);
        v = std::move(ctx.out);
    }
};

// A record held by value: always of its declared type, no tag.
template <class T>
struct JsonCodec<T, std::enable_if_t<detail::HasJsonFields<T>>> {
    static void Write(const T& v, engine::Json& j) { detail::WriteFields(v, j); }
    static void Read(const engine::Json& j, T& v, int depth) {
        T out{};
        detail::ReadFields(j, out, depth);
        v = std::move(out);
    }
};

// A record held by pointer: null is none; a derived run-time type is tagged.
template <class T>
struct JsonCodec<std::shared_ptr<T>, std::enable_if_t<detail::HasJsonFields<T>>> {
    static void Write(const std::shared_ptr<T>& v, engine::Json& j) {
        if (!v) return jsonio::SetNull(j);
        std::type_index type = typeid(*v);
        if (type == typeid(T)) return detail::WriteFields(*v, j);
        const auto* e = JsonTypes<T>::ByType(type);
        if (!e) jsonio::Fail("record type not registered for its declared type");
        jsonio::JsonPtr fields = jsonio::NewValue();
        e->write(*v, *fields);
        engine::json::MakeObject(j);
        jsonio::SetString(engine::json::SetMember(j, "$type"), e->name + ", " + JsonModuleName);
        engine::json::ForEachMember(
            *fields,
            [](void* c, std::string_view k, const engine::Json& value) {
                jsonio::Assign(engine::json::SetMember(*static_cast<engine::Json*>(c), k), value);
            },
            &j);
    }
    static void Read(const engine::Json& j, std::shared_ptr<T>& v, int depth) {
        if (engine::json::IsNull(j)) return v.reset();
        if (!engine::json::IsObject(j)) jsonio::Fail("expected an object");
        if (const engine::Json* tag = jsonio::TypeTag(j)) {
            std::string text;
            jsonio::GetString(*tag, text);
            // Only the class name before the comma counts: a file written by a build with another module name
            // must still read.
            std::string name = text.substr(0, text.find(','));
            const auto* e = JsonTypes<T>::ByName(name);
            if (!e) jsonio::Fail("record type '" + text + "' cannot stand here");
            std::shared_ptr<T> made = e->create();
            e->read(j, *made, depth);
            v = std::move(made);
            return;
        }
        if constexpr (std::is_abstract_v<T>) {
            jsonio::Fail("an untagged record of an abstract type");
        } else {
            auto made = std::make_shared<T>();
            detail::ReadFields(j, *made, depth);
            v = std::move(made);
        }
    }
};

}  // namespace Vexmor
