/*
 * Loads a JSON recipe and reads it through Field cursors, which check type and range on access and
 * throw a RecipeError naming the file and the JSON pointer. Each step into an object or array
 * returns a new Field with a longer pointer, and the typed readers build on those steps, so a bad
 * element is reported at its own place. Fields borrow the parsed tree and the RecipeFile, which
 * must therefore outlive them.
 */
#include "tools/bake/RecipeFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace bake {
namespace {

using Json = nlohmann::ordered_json;

// Escapes a key for a JSON pointer, where a slash separates steps and a tilde starts an escape:
// "a/b~c" becomes "a~1b~0c". Working character by character keeps a new tilde from being escaped
// again.
std::string Escaped(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Line and column of a byte offset, both counted from 1.
std::string LineAndColumn(const std::string& text, size_t offset) {
    int line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

}  // namespace

Field::Field(const Json& value, std::string pointer, const RecipeFile& file)
    : _value(&value), _pointer(std::move(pointer)), _file(&file) {}

void Field::Fail(std::string_view message) const {
    throw RecipeError(fmt::format("{}: {}: {}", _file->Path(), _pointer.empty() ? "/" : _pointer, message));
}

// False for anything but an object, so the optional readers return their fallback there instead of
// failing.
bool Field::Has(std::string_view key) const { return _value->is_object() && _value->contains(key); }

Field Field::operator[](std::string_view key) const {
    if (!_value->is_object()) Fail("expected an object");
    auto it = _value->find(key);
    if (it == _value->end()) Fail(fmt::format("missing \"{}\"", key));
    return Field(*it, _pointer + "/" + Escaped(key), *_file);
}

Field Field::operator[](size_t index) const {
    if (!_value->is_array()) Fail("expected an array");
    // The message gives the length needed: index 2 in a two-element array reports at least 3
    // elements.
    if (index >= _value->size()) Fail(fmt::format("expected at least {} elements", index + 1));
    return Field((*_value)[index], fmt::format("{}/{}", _pointer, index), *_file);
}

size_t Field::Size() const {
    if (!_value->is_array()) Fail("expected an array");
    return _value->size();
}

std::vector<std::string> Field::Keys(std::initializer_list<std::string_view> allowed) const {
    if (!_value->is_object()) Fail("expected an object");
    std::vector<std::string> keys;
    for (auto it = _value->begin(); it != _value->end(); ++it) {
        // An empty allowed list accepts every key, which suits files whose keys are free names. An
        // unknown key fails at its own pointer, not at the object's.
        if (allowed.size() > 0 && std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            Field(*it, _pointer + "/" + Escaped(it.key()), *_file).Fail("unknown field");
        }
        keys.push_back(it.key());
    }
    return keys;
}

bool Field::IsNumber() const { return _value->is_number(); }
bool Field::IsString() const { return _value->is_string(); }
bool Field::IsArray() const { return _value->is_array(); }
bool Field::IsObject() const { return _value->is_object(); }

float Field::Number(float min, float max) const {
    if (!_value->is_number()) Fail("expected a number");
    const auto v = _value->get<double>();
    // Written as a negated test so that NaN, which fails every comparison, is refused as well.
    if (!(v >= min && v <= max)) Fail(fmt::format("{} is outside {} to {}", v, min, max));
    return static_cast<float>(v);
}

int Field::Int(int min, int max) const {
    // A value written as 2.0 is stored as floating point and refused here, even though it is
    // whole.
    if (!_value->is_number_integer()) Fail("expected a whole number");
    // Read wide and narrowed after the range check, so 3000000000 is reported as written instead
    // of wrapping.
    const auto v = _value->get<long long>();
    if (v < min || v > max) Fail(fmt::format("{} is outside {} to {}", v, min, max));
    return static_cast<int>(v);
}

bool Field::Bool() const {
    if (!_value->is_boolean()) Fail("expected true or false");
    return _value->get<bool>();
}

std::string Field::String() const {
    if (!_value->is_string()) Fail("expected a string");
    return _value->get<std::string>();
}

engine::Vec2 Field::Vec2() const {
    if (!_value->is_array() || _value->size() != 2) Fail("expected 2 numbers");
    return {(*this)[0].Number(), (*this)[1].Number()};
}

engine::Vec3 Field::Vec3() const {
    if (!_value->is_array() || _value->size() != 3) Fail("expected 3 numbers");
    return {(*this)[0].Number(), (*this)[1].Number(), (*this)[2].Number()};
}

engine::Vec3 Field::Vec3OrNumber() const {
    if (_value->is_number()) return engine::Vec3(Number());
    return Vec3();
}

engine::Vec2 Field::Range(float min, float max) const {
    if (_value->is_number()) return engine::Vec2(Number(min, max));
    if (!_value->is_array() || _value->size() != 2) Fail("expected a number or [from, to]");
    // Both ends are held to the same limits and returned in the order written; a single number n
    // gives (n, n).
    return {(*this)[0].Number(min, max), (*this)[1].Number(min, max)};
}

float Field::Number(std::string_view key, float fallback, float min, float max) const {
    // The fallback covers only a missing key: a present value of the wrong type or range still
    // fails. The fallback itself is not range checked.
    return Has(key) ? (*this)[key].Number(min, max) : fallback;
}

int Field::Int(std::string_view key, int fallback, int min, int max) const {
    return Has(key) ? (*this)[key].Int(min, max) : fallback;
}

std::string Field::String(std::string_view key, std::string fallback) const {
    return Has(key) ? (*this)[key].String() : std::move(fallback);
}

RecipeFile::RecipeFile(const std::string& path) : _path(path) {
    // Binary mode keeps line endings untranslated, so the parser's byte offsets match the text
    // that LineAndColumn walks.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RecipeError(fmt::format("{}: cannot open", path));
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    try {
        // The arguments after the text are no callback, exceptions on, and comments ignored.
        _json = std::make_unique<Json>(Json::parse(s, nullptr, true, true));
    } catch (const Json::parse_error& e) {
        // The parser counts bytes from 1 and LineAndColumn takes an offset from 0; the test keeps
        // a count of 0 from wrapping round.
        throw RecipeError(fmt::format("{}: {}: {}", path, LineAndColumn(s, e.byte > 0 ? e.byte - 1 : 0), e.what()));
    }
}

// Defined here, where the JSON type is complete; the header only forward declares it, and the
// unique_ptr needs the full type to delete it.
RecipeFile::~RecipeFile() = default;

Field RecipeFile::Root() const { return Field(*_json, "", *this); }

std::string RecipeFile::Stem() const { return std::filesystem::path(_path).stem().string(); }

}  // namespace bake
