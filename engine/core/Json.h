#pragma once
// JSON values pass through headers only by reference; the parser itself is included in .cpp files.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// A bad file: names the file and the place in it.
class ContentError : public std::exception {
public:
    ContentError(std::string file, std::string place, std::string message);
    const char* what() const noexcept override { return _text.c_str(); }
    const std::string& File() const { return _file; }
    const std::string& Place() const { return _place; }
    const std::string& Message() const { return _message; }

private:
    std::string _file, _place, _message, _text;
};

// Small accessors so templates can walk JSON without the parser's header.
namespace json {
bool IsNull(const Json& j);
bool IsObject(const Json& j);
bool IsArray(const Json& j);
bool IsString(const Json& j);
bool IsNumber(const Json& j);
bool IsBool(const Json& j);
size_t Size(const Json& j);
const Json& At(const Json& j, size_t index);
// Null when the member is absent.
const Json* Member(const Json& j, std::string_view key);
Json& SetMember(Json& j, std::string_view key);
Json& Append(Json& j);
void MakeArray(Json& j);
void MakeObject(Json& j);
// Visits each member of an object in file order.
void ForEachMember(const Json& j, void (*visit)(void* context, std::string_view key, const Json& value), void* context);
std::string TypeName(const Json& j);
std::string Dump(const Json& j);
// Parses text with comments allowed; throws ContentError naming the file.
std::unique_ptr<Json> Parse(std::string_view text, const std::string& file);
}  // namespace json

}  // namespace engine
