/*
 * Regroups a laid-out canvas's elements by texture without changing how overlapping ones stack. It
 * gives each element a level from the earlier elements it overlaps, sorts by canvas, level and
 * texture, then copies index ranges in that order and merges neighbours into batches. It needs one
 * elementCanvas entry per mesh element and leaves the vertices in place.
 */
#include <algorithm>
#include <numeric>

#include "engine/ui/UiCanvasCache.h"

namespace engine {

void BatchCanvas(UiCanvasCache& cache) {
    const auto& elements = cache.mesh.elements;
    const std::size_t count = elements.size();
    // An element must draw after every earlier one it overlaps; with another texture that costs a level.
    std::vector<int> level(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (cache.elementCanvas[j] != cache.elementCanvas[i]) continue;
            if (!elements[i].bounds.Overlaps(elements[j].bounds)) continue;
            // With textures 1, 2, 1, where the second overlaps the first and the third overlaps
            // neither, the levels are 0, 1, 0. The order becomes first, third, second: two batches
            // instead of three.
            const int need = level[j] + (elements[j].texture == elements[i].texture ? 0 : 1);
            level[i] = std::max(level[i], need);
        }
    }
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Elements of one level and texture may overlap, so the sort has to be stable to keep their
    // order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (cache.elementCanvas[a] != cache.elementCanvas[b]) return cache.elementCanvas[a] < cache.elementCanvas[b];
        if (level[a] != level[b]) return level[a] < level[b];
        return elements[a].texture < elements[b].texture;
    });

    cache.indices.clear();
    cache.batches.clear();
    for (UiDrawCanvas& d : cache.draws) d.batchCount = 0;
    for (std::size_t k : order) {
        const auto& e = elements[k];
        const int canvas = cache.elementCanvas[k];
        if (cache.batches.empty() || cache.batches.back().canvas != canvas ||
            cache.batches.back().texture != e.texture) {
            UiBatch b;
            b.canvas = canvas;
            b.texture = e.texture;
            b.firstIndex = static_cast<std::uint32_t>(cache.indices.size());
            cache.batches.push_back(b);
            UiDrawCanvas& draw = cache.draws[static_cast<std::size_t>(canvas)];
            if (draw.batchCount == 0) draw.firstBatch = static_cast<int>(cache.batches.size()) - 1;
            ++draw.batchCount;
        }
        // These indices already count from the start of the whole vertex list, so they are copied
        // unshifted.
        cache.indices.insert(cache.indices.end(),
                             cache.mesh.indices.begin() + static_cast<std::ptrdiff_t>(e.firstIndex),
                             cache.mesh.indices.begin() + static_cast<std::ptrdiff_t>(e.firstIndex) +
                                 static_cast<std::ptrdiff_t>(e.indexCount));
        cache.batches.back().indexCount += e.indexCount;
    }
}

}  // namespace engine
