// Taking items out of a world list by their kept places leaves the list as Bullet's own search and removal does.

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/detail/ListPlaces.h"

namespace {

TEST(ListPlaces, LeavesTheListAsBulletsOwnRemovalDoesThroughAddsAndRemovals) {
    std::vector<int> items(300);
    btAlignedObjectArray<int*> ours, bullets;
    engine::detail::ListPlaces<int> places;
    std::mt19937 draw(7);
    for (int round = 0; round < 20000; ++round) {
        int* item = &items[draw() % items.size()];
        if (bullets.findLinearSearch(item) == bullets.size()) {
            bullets.push_back(item);
            ours.push_back(item);
            places.Appended(ours, item);
        } else {
            bullets.remove(item);
            ASSERT_TRUE(places.Remove(ours, item));
        }
        ASSERT_EQ(ours.size(), bullets.size());
        for (int i = 0; i < ours.size(); ++i) ASSERT_EQ(ours[i], bullets[i]) << "round " << round << ", place " << i;
    }
    int stranger = 0;
    EXPECT_FALSE(places.Remove(ours, &stranger)) << "an item never appended";
    EXPECT_EQ(ours.size(), bullets.size());
}

}  // namespace
