#pragma once
// A recipe: JSON with comments, read once, and a cursor into it that names its place in every error.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Math.h"

namespace bake {

// A fault in a recipe; the message starts with the file and the place in it.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class RecipeFile;

// One value in a recipe, with its JSON pointer.
class Field {
public:
    Field(const nlohmann::ordered_json& value, std::string pointer, const RecipeFile& file);

    bool Has(std::string_view key) const;
    Field operator[](std::string_view key) const;  // fails when the key is missing
    Field operator[](size_t index) const;
    size_t Size() const;  // elements of an array; fails for anything else
    // The keys of an object; fails for anything else or for a key not in allowed.
    std::vector<std::string> Keys(std::initializer_list<std::string_view> allowed) const;

    bool IsNumber() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    float Number(float min = -1e30f, float max = 1e30f) const;
    int Int(int min, int max) const;
    bool Bool() const;
    std::string String() const;
    engine::Vec2 Vec2() const;
    engine::Vec3 Vec3() const;
    // A number n reads as (n, n, n).
    engine::Vec3 Vec3OrNumber() const;
    // One number or a pair [from, to].
    engine::Vec2 Range(float min = -1e30f, float max = 1e30f) const;

    // Optional fields: the default when the key is missing.
    float Number(std::string_view key, float fallback, float min = -1e30f, float max = 1e30f) const;
    int Int(std::string_view key, int fallback, int min, int max) const;
    std::string String(std::string_view key, std::string fallback) const;

    const std::string& Pointer() const { return _pointer; }
    [[noreturn]] void Fail(std::string_view message) const;

private:
    const nlohmann::ordered_json* _value;
    std::string _pointer;
    const RecipeFile* _file;
};

class RecipeFile {
public:
    // Reads and parses the file; a syntax error names the line and column.
    explicit RecipeFile(const std::string& path);
    ~RecipeFile();

    Field Root() const;
    const std::string& Path() const { return _path; }
    std::string Stem() const;

private:
    std::string _path;
    std::unique_ptr<nlohmann::ordered_json> _json;
};

}  // namespace bake
