#pragma once
// What a component of one kind is as another, worked out by a cast once for each pair of kinds.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace engine::detail {

// A cast that fails searches the component's whole class tree, comparing type names as it goes: a layout asking each
// element whether it has a layout group, or a look round asking each collider's object for an entity, asks the same
// question of the same kinds of component many times a frame. The answer depends on the two kinds alone, so it is
// kept, as the offset from the component to its part of the asked type.
class ComponentCasts {
public:
    template <class T, class C>
    T* As(C* component) {
        const std::type_info& from = typeid(*component);
        const std::ptrdiff_t offset = Offset(typeid(T), from, [component] {
            T* t = dynamic_cast<T*>(component);
            return t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(component) : NotA;
        });
        return offset == NotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
    }

private:
    static constexpr std::ptrdiff_t NotA = PTRDIFF_MIN;
    struct Entry {
        const std::type_info* to = nullptr;
        const std::type_info* from = nullptr;
        std::ptrdiff_t offset = NotA;
    };

    template <class Cast>
    std::ptrdiff_t Offset(const std::type_info& to, const std::type_info& from, Cast cast) {
        if (!_entries.empty()) {
            for (size_t i = Slot(to, from);; i = (i + 1) & (_entries.size() - 1)) {
                const Entry& e = _entries[i];
                if (!e.to) break;
                if (e.to == &to && e.from == &from) return e.offset;
            }
        }
        const std::ptrdiff_t offset = cast();
        Add({&to, &from, offset});
        return offset;
    }
    size_t Slot(const std::type_info& to, const std::type_info& from) const {
        const auto a = reinterpret_cast<uintptr_t>(&to), b = reinterpret_cast<uintptr_t>(&from);
        const uint64_t h = (a ^ (b * 0x9E3779B97F4A7C15ull)) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<size_t>(h >> 32) & (_entries.size() - 1);
    }
    // Open addressing, kept at most half full.
    void Add(const Entry& entry) {
        if (2 * (_count + 1) > _entries.size()) {
            std::vector<Entry> old(std::bit_ceil(std::max<size_t>(64, 4 * (_count + 1))));
            old.swap(_entries);
            _count = 0;
            for (const Entry& e : old)
                if (e.to) Put(e);
        }
        Put(entry);
    }
    void Put(const Entry& entry) {
        size_t i = Slot(*entry.to, *entry.from);
        while (_entries[i].to) i = (i + 1) & (_entries.size() - 1);
        _entries[i] = entry;
        ++_count;
    }

    std::vector<Entry> _entries;
    size_t _count = 0;
};

}  // namespace engine::detail
