#pragma once
// One layout pass over a root canvas: places every rectangle (anchors, layout groups, content fitters), then
// builds the triangles and hit targets of its graphics, with masks and canvas groups applied.

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/ui/UiCanvasCache.h"

namespace engine {

class Canvas;
class Object;
class RectTransform;
class UiResources;
struct Theme;
class LinearLayoutGroup;
class GridLayoutGroup;
class Graphic;

struct LayoutSizes {
    Vec2 min{0}, preferred{0}, flexible{0};
};

class UiLayout final {
public:
    // look goes up whenever the theme or fonts change, which every graphic's triangles depend on.
    UiLayout(UiResources& resources, const Theme& theme, std::uint64_t look, UiCanvasCache& cache)
        : _resources(resources), _theme(theme), _look(look), _cache(cache) {}

    // rootRect is the canvas's own rectangle in canvas space.
    void Run(Canvas& root, const UiRect& rootRect);

    // What an element asks of a layout group; widthHint is the width it will get, or negative when unknown.
    LayoutSizes Sizes(Object& object, float widthHint);

private:
    struct Frame {
        Mat4 matrix{1};
        UiRect rect;
        UiRect clip;
        float alpha = 1;
        bool blocks = true;
        int drawCanvas = 0;
    };
    // Places an element in its parent's frame, then goes on with its contents.
    void Node(Object& object, const Frame& parent);
    // Groups, layout, graphic and mask of a placed element, then its children.
    void Contents(Object& object, Frame frame);
    void Arrange(LinearLayoutGroup& group, Object& object, const UiRect& rect);
    void Arrange(GridLayoutGroup& group, Object& object, const UiRect& rect);
    // Builds a graphic's triangles, or reuses its last ones when nothing they depend on changed.
    void Build(Graphic& graphic, const Frame& frame);
    void Fit(Object& object, RectTransform& rt, const UiRect& parentRect);
    Vec2 LinearPreferred(LinearLayoutGroup& group, Object& object, float widthHint);
    Vec2 GridPreferred(GridLayoutGroup& group, Object& object, float widthHint);
    int GridColumns(GridLayoutGroup& group, int count, float width) const;

    UiResources& _resources;
    const Theme& _theme;
    std::uint64_t _look;
    UiCanvasCache& _cache;
};

}  // namespace engine
