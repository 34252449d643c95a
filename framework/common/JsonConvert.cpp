/*
 * Wraps the JSON library in typed setters, getters that report a mismatch by returning false, and
 * a depth-limited parser. The codecs in the header call these and turn a false into an error; Fail
 * is the one place that throws JsonError.
 */
#include "framework/common/JsonConvert.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace Vexmor::jsonio {

void SetNull(engine::Json& j) { j = nullptr; }
void SetBool(engine::Json& j, bool v) { j = v; }
void SetInt(engine::Json& j, int64_t v) { j = v; }
void SetUInt(engine::Json& j, uint64_t v) { j = v; }
void SetDouble(engine::Json& j, double v) {
    // The library would dump infinity or NaN as null, losing the value silently.
    if (!std::isfinite(v)) Fail("a number that is not finite cannot be stored");
    j = v;
}
void SetString(engine::Json& j, std::string_view v) { j = std::string(v); }

bool GetBool(const engine::Json& j, bool& v) {
    if (!j.is_boolean()) return false;
    v = j.get<bool>();
    return true;
}
bool GetInt(const engine::Json& j, int64_t& v) {
    // The library's parser stores non-negative whole numbers as unsigned, so 5 comes through here;
    // 9223372036854775808, one past the int64_t maximum, is refused instead of wrapping negative.
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        v = static_cast<int64_t>(u);
        return true;
    }
    if (!j.is_number_integer()) return false;
    v = j.get<int64_t>();
    return true;
}
bool GetUInt(const engine::Json& j, uint64_t& v) {
    if (j.is_number_unsigned()) {
        v = j.get<uint64_t>();
        return true;
    }
    if (!j.is_number_integer() || j.get<int64_t>() < 0) return false;
    v = static_cast<uint64_t>(j.get<int64_t>());
    return true;
}
// Whole numbers pass too, so 3 reads as 3.0. On a non-finite result v has already been overwritten
// when false is returned.
bool GetDouble(const engine::Json& j, double& v) {
    if (!j.is_number()) return false;
    v = j.get<double>();
    return std::isfinite(v);
}
bool GetString(const engine::Json& j, std::string& v) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
}

const engine::Json* TypeTag(const engine::Json& j) {
    if (!j.is_object() || j.empty()) return nullptr;
    auto it = j.begin();
    if (it.key() != "$type") return nullptr;
    if (!it.value().is_string()) Fail("a record type tag that is not text");
    return &it.value();
}

void JsonDeleter::operator()(engine::Json* j) const { delete j; }
JsonPtr NewValue() { return JsonPtr(new engine::Json()); }
void Assign(engine::Json& to, const engine::Json& from) { to = from; }

std::string Dump(const engine::Json& j) { return j.dump(); }

JsonPtr Parse(std::string_view text) {
    auto limit = [](int depth, engine::Json::parse_event_t, engine::Json&) {
        // The check runs during parsing, so over-deep text stops early. JsonError does not derive
        // from the library's exception type, so it passes the catch below unchanged.
        if (depth > JsonMaxDepth) Fail("nested too deeply");
        return true;
    };
    try {
        return JsonPtr(new engine::Json(engine::Json::parse(text.begin(), text.end(), limit)));
    } catch (const engine::Json::exception& e) {
        Fail(e.what());
    }
}

void Fail(const std::string& message) { throw JsonError(message); }

}  // namespace Vexmor::jsonio
