#pragma once
// Records in slots reused in order: a record has `generation` and `alive`, and a handle is (slot, generation).

#include <cstdint>
#include <vector>

namespace engine::detail {

template <class Record>
class SlotArray {
public:
    // A slot for a new record, its generation already raised.
    uint32_t Acquire() {
        uint32_t index;
        if (!_free.empty()) {
            index = _free.back();
            _free.pop_back();
            _items[index] = Record{};
            _items[index].generation = _generations[index];
        } else {
            index = static_cast<uint32_t>(_items.size());
            _items.emplace_back();
            _generations.push_back(0);
        }
        _items[index].generation = ++_generations[index];
        _items[index].alive = true;
        ++_count;
        return index;
    }

    void Release(uint32_t index) {
        _items[index] = Record{};
        _items[index].generation = _generations[index];
        _free.push_back(index);
        --_count;
    }

    bool Holds(uint32_t index, uint32_t generation) const {
        return generation != 0 && index < _items.size() && _items[index].alive &&
               _items[index].generation == generation;
    }

    Record& operator[](uint32_t index) { return _items[index]; }
    const Record& operator[](uint32_t index) const { return _items[index]; }
    uint32_t Capacity() const { return static_cast<uint32_t>(_items.size()); }
    size_t Count() const { return _count; }

private:
    std::vector<Record> _items;
    std::vector<uint32_t> _generations;
    std::vector<uint32_t> _free;
    size_t _count = 0;
};

}  // namespace engine::detail
