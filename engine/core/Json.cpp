/*
 * Wraps nlohmann::json calls in plain functions, so callers can work with the forward-declared
 * type, and turns parse failures into ContentError. Member and ForEachMember accept a value that
 * is not an object and find nothing in it, while SetMember and Append modify the value to make
 * room.
 */
#include "engine/core/Json.h"

#include <nlohmann/json.hpp>

namespace engine {

ContentError::ContentError(std::string file, std::string place, std::string message)
    : _file(std::move(file)), _place(std::move(place)), _message(std::move(message)) {
    // Built once here because what() is noexcept and returns a pointer into it. File a.json, place
    // /x and message bad give "a.json at /x: bad".
    _text = _file;
    if (!_place.empty()) _text += " at " + _place;
    _text += ": " + _message;
}

namespace json {

bool IsNull(const Json& j) { return j.is_null(); }
bool IsObject(const Json& j) { return j.is_object(); }
bool IsArray(const Json& j) { return j.is_array(); }
bool IsString(const Json& j) { return j.is_string(); }
bool IsNumber(const Json& j) { return j.is_number(); }
bool IsBool(const Json& j) { return j.is_boolean(); }
size_t Size(const Json& j) { return j.size(); }
const Json& At(const Json& j, size_t index) { return j.at(index); }

const Json* Member(const Json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

Json& SetMember(Json& j, std::string_view key) { return j[std::string(key)]; }

Json& Append(Json& j) {
    // Replaces any value that is not an array, a fresh null included. The returned reference lasts
    // only until the next append, which may move the elements.
    if (!j.is_array()) j = Json::array();
    j.push_back(nullptr);
    return j.back();
}

void MakeArray(Json& j) { j = Json::array(); }
void MakeObject(Json& j) { j = Json::object(); }

void ForEachMember(const Json& j, void (*visit)(void*, std::string_view, const Json&), void* context) {
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) visit(context, it.key(), it.value());
}

std::string TypeName(const Json& j) { return j.type_name(); }
std::string Dump(const Json& j) { return j.dump(); }

std::unique_ptr<Json> Parse(std::string_view text, const std::string& file) {
    try {
        // The last two flags keep exceptions on, which the catch below relies on, and skip
        // comments.
        return std::make_unique<Json>(Json::parse(text.begin(), text.end(), nullptr, true, true));
    } catch (const Json::parse_error& e) {
        // The parser's message names the line and column.
        throw ContentError(file, "", e.what());
    }
}

}  // namespace json
}  // namespace engine
