#pragma once
// Icon names to the icon font's code points, so that text asks for "pause" and not for U+F3E4.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class IconMap final {
public:
    IconMap() = default;

    // Reads the style sheet shipped with the icon font: rules of the form `.set-NAME:before { content: "\F3E4"; }`,
    // where the selector's first dash-separated word names the set and is dropped. Other rules are skipped.
    // Throws std::runtime_error naming the file when it cannot be read or holds no icon.
    static IconMap Load(const std::string& path);
    // As Load, from text already read; sourceName is used in messages.
    static IconMap Parse(std::string_view text, std::string_view sourceName);

    void Add(std::string name, char32_t codepoint);
    std::optional<char32_t> Find(std::string_view name) const;
    std::size_t Size() const { return _icons.size(); }

private:
    // Ordered, so that anything listing icons lists them the same way each run.
    std::map<std::string, char32_t, std::less<>> _icons;
};

}  // namespace engine
