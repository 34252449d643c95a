#pragma once
// What one laid-out canvas keeps between frames: its triangles, batches and hit targets, rebuilt only when the
// canvas changed.

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class Object;

struct UiRaycastTarget {
    Ref<Object> object;
    Mat4 canvasToLocal{1};
    UiRect rect;
    // The clipping of the masks above it, in canvas space.
    UiRect clip;
    // Index into the cache's draw canvases.
    int drawCanvas = 0;
};

// A canvas that draws separately: the root, or a canvas nested in it with its own sorting order.
struct UiDrawCanvas {
    Ref<Canvas> canvas;
    // Batches of this canvas, as a range of the cache's batches.
    int firstBatch = 0, batchCount = 0;
};

struct UiCanvasCache {
    UiMeshBuilder mesh;
    // The draw canvas of each of the mesh's elements.
    std::vector<int> elementCanvas;
    std::vector<UiDrawCanvas> draws;
    // Indices in drawing order after batching, and the batches over them (canvas is a draw canvas index).
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;
    std::vector<UiRaycastTarget> targets;

    void Clear() {
        mesh.Clear();
        elementCanvas.clear();
        draws.clear();
        indices.clear();
        batches.clear();
        targets.clear();
    }
};

// Orders elements so that those sharing a texture draw together where nothing of another texture lies between
// them on the screen, then merges neighbours of one texture into batches.
void BatchCanvas(UiCanvasCache& cache);

}  // namespace engine
