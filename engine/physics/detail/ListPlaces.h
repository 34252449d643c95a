#pragma once
// Where each item of one of Bullet's world lists sits, so that taking one out needs no search from the start.

#include <unordered_map>

#include <LinearMath/btAlignedObjectArray.h>

namespace engine::detail {

// Bullet takes an item out of such a list by moving the last one into its place; so does Remove, in the same order,
// once the item is found by its place rather than by a search of the whole list.
template <class T>
class ListPlaces {
public:
    // After an append that may have put item last.
    void Appended(const btAlignedObjectArray<T*>& list, T* item) {
        if (list.size() > 0 && list[list.size() - 1] == item) _places[item] = list.size() - 1;
    }
    // False when the item is not in the list.
    bool Remove(btAlignedObjectArray<T*>& list, T* item) {
        const auto found = _places.find(item);
        if (found == _places.end()) return false;
        const int place = found->second;
        _places.erase(found);
        const int last = list.size() - 1;
        if (place != last) {
            list[place] = list[last];
            _places[list[place]] = place;
        }
        list.pop_back();
        return true;
    }

private:
    std::unordered_map<const T*, int> _places;
};

}  // namespace engine::detail
