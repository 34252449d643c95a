/*
 * Walks the object tree from the root canvas, parents before children, and appends draw canvases,
 * mesh elements and hit targets to the shared cache. Run seeds a Frame and enters Contents, which
 * arranges the children, builds the graphic and calls Node for each active child; Node computes
 * that child's rectangle and matrix and enters Contents again. Sizes travel the other way: a group
 * or fitter asks Sizes, which recurses through nested groups before those children are placed.
 * Arrange writes only anchors, position and size into the children, so it has to run before Node
 * reads them.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"

namespace engine {
namespace {

// A disabled component counts as absent, so callers need only a null check.
template <class T>
T* EnabledComponent(const Object& o) {
    T* c = o.GetComponent<T>();
    return c && c->Enabled() ? c : nullptr;
}

// Children a layout group places: active, with a rectangle, and not opted out.
std::vector<Object*> LaidOutChildren(Object& object) {
    std::vector<Object*> out;
    for (int i = 0; i < object.ChildCount(); ++i) {
        Object& child = object.Child(i);
        if (!child.ActiveSelf() || !child.GetComponent<RectTransform>()) continue;
        // A disabled LayoutElement does not opt its child out.
        if (auto* e = EnabledComponent<LayoutElement>(child); e && e->IgnoreLayout()) continue;
        out.push_back(&child);
    }
    return out;
}

// Where spare room goes: 0 before, 0.5 around, 1 after, along x and along y (y counted downward).
Vec2 AlignmentShare(ChildAlignment a) {
    // Relies on the enumerators running row by row, three to a row: value 5 gives column 2, row 1,
    // and so a share of (1, 0.5).
    const int i = static_cast<int>(a);
    const int column = i % 3, row = i / 3;
    return {static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f};
}

// The size an element has now on one axis, before this pass places it.
float CurrentSize(const RectTransform& rt, int axis) {
    // With equal anchors the size delta is the whole size. Otherwise the size also depends on the
    // parent, so the rectangle from the last layout stands in.
    return rt.AnchorMin()[axis] == rt.AnchorMax()[axis] ? rt.SizeDelta()[axis] : rt.Rect().Size()[axis];
}

}  // namespace

// Places a child of a layout group by its top-left corner, measured from the parent's top left, y down.
class LayoutPlacer {
public:
    // Both anchors go to the parent's top left, which is (0, 1) because anchors count y upward,
    // and the position is that of the pivot. A top left of (10, 20), size (100, 40) and pivot
    // (0.5, 0.5) give the position (60, -40). The child's earlier anchors, position and size are
    // overwritten.
    static void Place(RectTransform& rt, Vec2 topLeft, Vec2 size) {
        rt._anchorMin = rt._anchorMax = Vec2{0, 1};
        rt._anchoredPosition = {topLeft.x + size.x * rt._pivot.x, -(topLeft.y + size.y * (1 - rt._pivot.y))};
        rt._sizeDelta = size;
    }
};

void UiLayout::Run(Canvas& root, const UiRect& rootRect) {
    _cache.Clear();
    auto& rt = root.GetObject().GetComponent<RectTransform>() ? *root.GetObject().GetComponent<RectTransform>()
                                                              : root.GetObject().AddComponent<RectTransform>();
    rt._rect = rootRect;
    rt._canvasMatrix = Mat4{1};
    // The root takes index 0, which is also the default drawCanvas of a Frame.
    _cache.draws.push_back({Ref<Canvas>(root), 0, 0});
    Frame frame;
    frame.rect = rootRect;
    frame.clip = {Vec2{-1e9f}, Vec2{1e9f}};
    // The root skips Node: its rectangle is given rather than anchored, and Node would add a
    // second draw canvas for it.
    Contents(root.GetObject(), frame);
}

void UiLayout::Fit(Object& object, RectTransform& rt, const UiRect& parentRect) {
    auto* fitter = EnabledComponent<ContentSizeFitter>(object);
    if (!fitter) return;
    // The part of the size that comes from the anchors. Since the final size is span plus size
    // delta, a preferred size is stored less the span: a parent 400 wide with anchors 0 to 0.5
    // spans 200, so a preferred width of 260 leaves a delta of 60.
    const Vec2 span = parentRect.Size() * (rt._anchorMax - rt._anchorMin);
    const float width = span.x + rt._sizeDelta.x;
    // If the width is not fitted, the element is measured at the width it keeps, so that a height
    // depending on width comes out right. If it is fitted, the width counts as unknown.
    const Vec2 preferred = Sizes(object, fitter->Horizontal() == FitMode::PreferredSize ? -1.0f : width).preferred;
    if (fitter->Horizontal() == FitMode::PreferredSize) rt._sizeDelta.x = preferred.x - span.x;
    if (fitter->Vertical() == FitMode::PreferredSize) rt._sizeDelta.y = preferred.y - span.y;
}

void UiLayout::Node(Object& object, const Frame& parent) {
    Frame frame = parent;
    if (auto* rt = object.GetComponent<RectTransform>(); rt && rt->Enabled()) {
        // Fit may change _sizeDelta, so it has to come before the size is computed.
        Fit(object, *rt, parent.rect);
        const Vec2 parentSize = parent.rect.Size();
        const Vec2 anchorLow = parent.rect.min + parentSize * rt->_anchorMin;
        const Vec2 anchorHigh = parent.rect.min + parentSize * rt->_anchorMax;
        const Vec2 size = anchorHigh - anchorLow + rt->_sizeDelta;
        const Vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * rt->_pivot + rt->_anchoredPosition;
        const Vec3 offset = object.LocalPosition();
        // The object's own position is added to the anchored place, so it shifts the element
        // without touching its layout values.
        const Mat4 local = glm::translate(Mat4{1}, Vec3(pivotAt + Vec2(offset), offset.z)) *
                           glm::mat4_cast(object.LocalRotation()) * glm::scale(Mat4{1}, object.LocalScale());
        // The rectangle is relative to the pivot, which makes rotation and scale turn about it. A
        // size of (100, 40) with pivot (0.5, 0) runs from (-50, 0) to (50, 40).
        rt->_rect = {-size * rt->_pivot, size * (Vec2{1} - rt->_pivot)};
        rt->_laidPosition = object.LocalPosition();
        rt->_laidRotation = object.LocalRotation();
        rt->_laidScale = object.LocalScale();
        rt->_canvasMatrix = parent.matrix * local;
        frame.matrix = rt->_canvasMatrix;
        frame.rect = rt->_rect;
    } else {
        // A plain object groups its children in its parent's rectangle, moved by its own transform.
        frame.matrix = parent.matrix * glm::translate(Mat4{1}, object.LocalPosition()) *
                       glm::mat4_cast(object.LocalRotation()) * glm::scale(Mat4{1}, object.LocalScale());
    }

    if (auto* canvas = EnabledComponent<Canvas>(object)) {
        // The index is taken before the push, so it names the entry added next. Descendants
        // inherit it until another enabled Canvas replaces it.
        frame.drawCanvas = static_cast<int>(_cache.draws.size());
        _cache.draws.push_back({Ref<Canvas>(canvas), 0, 0});
    }
    Contents(object, frame);
}

// The frame is a copy: changes made here reach the children but not the siblings.
void UiLayout::Contents(Object& object, Frame frame) {
    if (auto* group = EnabledComponent<CanvasGroup>(object)) {
        // Alpha multiplies down the tree, 0.5 inside 0.5 giving 0.25, and once a group stops
        // blocking raycasts nothing below it can block again.
        frame.alpha *= group->Alpha();
        frame.blocks = frame.blocks && group->BlocksRaycasts();
    }
    if (LinearLayoutGroup* g = EnabledComponent<LinearLayoutGroup>(object)) Arrange(*g, object, frame.rect);
    if (GridLayoutGroup* g = EnabledComponent<GridLayoutGroup>(object)) Arrange(*g, object, frame.rect);

    Mask* mask = EnabledComponent<Mask>(object);
    if (Graphic* graphic = EnabledComponent<Graphic>(object)) {
        // A graphic that is fully transparent or hidden by its mask adds no triangles, yet it can
        // still become a hit target below.
        if (frame.alpha > 0 && (!mask || mask->ShowGraphic())) Build(*graphic, frame);
        // Only the elements just built get this canvas, as resize leaves existing entries alone.
        // It must run before any child builds, or the child's elements would be given the wrong
        // one.
        _cache.elementCanvas.resize(_cache.mesh.elements.size(), frame.drawCanvas);
        if (graphic->RaycastTarget() && frame.blocks)
            _cache.targets.push_back(
                {Ref<Object>(object), glm::inverse(frame.matrix), frame.rect, frame.clip, frame.drawCanvas});
    }
    // The mask narrows the clip only after its own graphic and hit target are done, so it affects
    // just the children. A rotated mask clips to the upright box around its four corners, not to
    // its exact outline.
    if (mask) {
        UiRect bounds{Vec2{1e30f}, Vec2{-1e30f}};
        const Vec2 corners[4] = {
            frame.rect.min, {frame.rect.min.x, frame.rect.max.y}, frame.rect.max, {frame.rect.max.x, frame.rect.min.y}};
        for (const Vec2& c : corners) {
            const Vec2 p(frame.matrix * Vec4(c, 0, 1));
            bounds.min = glm::min(bounds.min, p);
            bounds.max = glm::max(bounds.max, p);
        }
        frame.clip = frame.clip.Intersect(bounds);
    }
    for (int i = 0; i < object.ChildCount(); ++i) {
        Object& child = object.Child(i);
        if (child.ActiveSelf()) Node(child, frame);
    }
}

void UiLayout::Build(Graphic& graphic, const Frame& frame) {
    UiMeshBuilder& mesh = _cache.mesh;
    UiGeometry& kept = graphic.Geometry();
    const Vec4 clip{frame.clip.min, frame.clip.max};
    const auto firstVertex = static_cast<std::uint32_t>(mesh.vertices.size());
    const auto firstIndex = static_cast<std::uint32_t>(mesh.indices.size());
    // The kept vertices are already in canvas space with clip and colour applied, so all of these
    // inputs must match exactly before they can be reused.
    const bool same = kept.version == graphic.Version() && kept.look == _look && kept.alpha == frame.alpha &&
                      kept.matrix == frame.matrix && kept.rect.min == frame.rect.min &&
                      kept.rect.max == frame.rect.max && kept.clip == clip;
    if (same) {
        mesh.vertices.insert(mesh.vertices.end(), kept.vertices.begin(), kept.vertices.end());
        // Kept indices count from the graphic's own first vertex: with 1000 vertices already in
        // the mesh, kept index 2 becomes 1002.
        for (std::uint32_t i : kept.indices) mesh.indices.push_back(firstVertex + i);
        for (UiMeshBuilder::Element e : kept.elements) {
            e.firstVertex += firstVertex;
            e.firstIndex += firstIndex;
            mesh.elements.push_back(e);
        }
        return;
    }
    const std::size_t firstElement = mesh.elements.size();
    graphic.Populate(UiBuildContext{_theme, _resources, mesh, frame.matrix, clip, frame.alpha}, frame.rect);
    // Populate only appends, so everything from the marks taken above to the end belongs to this
    // graphic. It is stored with the offsets subtracted, as its place in the mesh can differ next
    // time.
    kept.vertices.assign(mesh.vertices.begin() + firstVertex, mesh.vertices.end());
    kept.indices.clear();
    for (std::size_t i = firstIndex; i < mesh.indices.size(); ++i)
        kept.indices.push_back(mesh.indices[i] - firstVertex);
    kept.elements.clear();
    for (std::size_t i = firstElement; i < mesh.elements.size(); ++i) {
        UiMeshBuilder::Element e = mesh.elements[i];
        e.firstVertex -= firstVertex;
        e.firstIndex -= firstIndex;
        kept.elements.push_back(e);
    }
    // Every value compared in same has to be recorded here; a new input to the triangles needs
    // adding in both places.
    kept.version = graphic.Version();
    kept.look = _look;
    kept.alpha = frame.alpha;
    kept.matrix = frame.matrix;
    kept.rect = frame.rect;
    kept.clip = clip;
}

LayoutSizes UiLayout::Sizes(Object& object, float widthHint) {
    LayoutSizes sizes;
    // The first match decides, so a group's content outranks a graphic on the same object. With
    // none of them the preferred size stays 0.
    if (auto* g = EnabledComponent<LinearLayoutGroup>(object))
        sizes.preferred = LinearPreferred(*g, object, widthHint);
    else if (auto* grid = EnabledComponent<GridLayoutGroup>(object))
        sizes.preferred = GridPreferred(*grid, object, widthHint);
    else if (auto* graphic = EnabledComponent<Graphic>(object))
        sizes.preferred = glm::max(graphic->PreferredSize(_resources, _theme, widthHint), Vec2{0});
    if (auto* e = EnabledComponent<LayoutElement>(object)) {
        for (int axis = 0; axis < 2; ++axis) {
            // A negative value means unset and keeps what was measured; 0 is a real override.
            if (e->MinSize()[axis] >= 0) sizes.min[axis] = e->MinSize()[axis];
            if (e->PreferredSize()[axis] >= 0) sizes.preferred[axis] = e->PreferredSize()[axis];
            if (e->FlexibleSize()[axis] >= 0) sizes.flexible[axis] = e->FlexibleSize()[axis];
        }
    }
    // The minimum lifts the preferred size: preferred 30 with minimum 50 gives 50.
    sizes.preferred = glm::max(sizes.preferred, sizes.min);
    return sizes;
}

Vec2 UiLayout::LinearPreferred(LinearLayoutGroup& group, Object& object, float widthHint) {
    const int main = group.Vertical() ? 1 : 0, cross = 1 - main;
    const Vec4 pad = group.Padding();
    const Vec2 padding{pad.x + pad.y, pad.z + pad.w};
    const std::vector<Object*> children = LaidOutChildren(object);
    const bool control[2] = {group.ControlWidth(), group.ControlHeight()};
    Vec2 total{0};
    for (Object* child : children) {
        const auto& rt = *child->GetComponent<RectTransform>();
        // Only a vertical group can pass its width on, since children side by side share it.
        const float childWidth = group.Vertical() && widthHint >= 0 ? widthHint - padding.x : -1.0f;
        const LayoutSizes s = Sizes(*child, control[0] ? childWidth : CurrentSize(rt, 0));
        Vec2 size{control[0] ? s.preferred.x : CurrentSize(rt, 0), control[1] ? s.preferred.y : CurrentSize(rt, 1)};
        // Sizes add up along the main axis and the largest wins across it. A vertical group with
        // children 80x20 and 100x30, spacing 5 and padding 10 on each side asks for 120x75.
        total[main] += size[main];
        total[cross] = std::max(total[cross], size[cross]);
    }
    if (!children.empty()) total[main] += group.Spacing() * static_cast<float>(children.size() - 1);
    return total + padding;
}

void UiLayout::Arrange(LinearLayoutGroup& group, Object& object, const UiRect& rect) {
    const int main = group.Vertical() ? 1 : 0, cross = 1 - main;
    const Vec4 pad = group.Padding();
    const Vec2 inner = rect.Size() - Vec2{pad.x + pad.y, pad.z + pad.w};
    const bool control[2] = {group.ControlWidth(), group.ControlHeight()};
    const bool expand[2] = {group.ExpandWidth(), group.ExpandHeight()};
    const std::vector<Object*> children = LaidOutChildren(object);
    struct Item {
        RectTransform* rt;
        Vec2 size;
        float flexible;
        float crossPreferred;
        bool crossFlexible;
    };
    std::vector<Item> items;
    float used = 0, flexibleSum = 0;
    for (Object* child : children) {
        auto& rt = *child->GetComponent<RectTransform>();
        const LayoutSizes s = Sizes(*child, control[0] ? inner.x : CurrentSize(rt, 0));
        Item item{&rt,
                  {CurrentSize(rt, 0), CurrentSize(rt, 1)},
                  0,
                  s.preferred[cross],
                  s.flexible[cross] > 0 || expand[cross]};
        if (control[main]) item.size[main] = s.preferred[main];
        // An explicit flexible weight beats the weight of 1 that expanding gives.
        item.flexible = s.flexible[main] > 0 ? s.flexible[main] : (expand[main] ? 1.0f : 0.0f);
        used += item.size[main];
        flexibleSum += item.flexible;
        items.push_back(item);
    }
    if (items.empty()) return;
    used += group.Spacing() * static_cast<float>(items.size() - 1);
    float spare = inner[main] - used;
    // Spare room is shared by weight. With 300 inside, preferred sizes 50 and 100 and spacing 10,
    // 140 is spare; weights 1 and 3 add 35 and 105, giving 85 and 205. If the group does not
    // control this axis, the room goes to alignment instead.
    if (control[main] && spare > 0 && flexibleSum > 0) {
        for (Item& item : items) item.size[main] += spare * item.flexible / flexibleSum;
        spare = 0;
    }
    const Vec2 share = AlignmentShare(group.Alignment());
    // Items that do not fit are not shrunk: negative spare counts as 0, so they start at the
    // padding and run past the far end.
    float pen = (main == 0 ? pad.x : pad.z) + std::max(spare, 0.0f) * share[main];
    for (Item& item : items) {
        if (control[cross])
            item.size[cross] = item.crossFlexible ? inner[cross] : std::min(item.crossPreferred, inner[cross]);
        Vec2 topLeft;
        topLeft[main] = pen;
        // Unlike the main axis this may go negative: a size of 120 in 100, centred, starts 10
        // before the padding.
        topLeft[cross] = (cross == 0 ? pad.x : pad.z) + (inner[cross] - item.size[cross]) * share[cross];
        LayoutPlacer::Place(*item.rt, topLeft, item.size);
        pen += item.size[main] + group.Spacing();
    }
}

int UiLayout::GridColumns(GridLayoutGroup& group, int count, float width) const {
    // Every path returns at least 1, because callers divide by the result.
    if (group.Constraint() == GridConstraint::FixedColumns) return std::max(1, group.ConstraintCount());
    if (group.Constraint() == GridConstraint::FixedRows) {
        const int rows = std::max(1, group.ConstraintCount());
        // Rounds up, so 7 children in 3 rows need 3 columns.
        return std::max(1, (count + rows - 1) / rows);
    }
    const Vec4 pad = group.Padding();
    // One extra spacing is added because n cells have only n - 1 gaps. A width of 320 without
    // padding, cells of 100 and spacing 10 give 330 / 110 = 3 columns; the small term below keeps
    // rounding from losing the last one.
    const float room = width - pad.x - pad.y + group.Spacing().x;
    const float step = group.CellSize().x + group.Spacing().x;
    // Without a known width or a positive step the grid is made roughly square: 10 children get 4
    // columns.
    if (width < 0 || step <= 0) return std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
    return std::max(1, static_cast<int>(std::floor(room / step + 1e-4f)));
}

Vec2 UiLayout::GridPreferred(GridLayoutGroup& group, Object& object, float widthHint) {
    const int count = static_cast<int>(LaidOutChildren(object).size());
    // An empty grid still counts one column but no rows, so it asks for one cell's width and only
    // its vertical padding.
    const int columns = std::min(std::max(count, 1), GridColumns(group, count, widthHint));
    const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    const Vec4 pad = group.Padding();
    auto extent = [](int n, float cell, float spacing) {
        return n <= 0 ? 0.0f : static_cast<float>(n) * cell + static_cast<float>(n - 1) * spacing;
    };
    return {pad.x + pad.y + extent(columns, group.CellSize().x, group.Spacing().x),
            pad.z + pad.w + extent(rows, group.CellSize().y, group.Spacing().y)};
}

void UiLayout::Arrange(GridLayoutGroup& group, Object& object, const UiRect& rect) {
    const std::vector<Object*> children = LaidOutChildren(object);
    if (children.empty()) return;
    const int count = static_cast<int>(children.size());
    // Capped at the child count so that alignment moves only the columns in use.
    const int columns = std::min(count, GridColumns(group, count, rect.Size().x));
    const int rows = (count + columns - 1) / columns;
    const Vec4 pad = group.Padding();
    const Vec2 cell = group.CellSize(), spacing = group.Spacing();
    const Vec2 block{static_cast<float>(columns) * cell.x + static_cast<float>(columns - 1) * spacing.x,
                     static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * spacing.y};
    const Vec2 inner = rect.Size() - Vec2{pad.x + pad.y, pad.z + pad.w};
    // The block is aligned as a whole, so a part-filled last row stays at its left. A block larger
    // than the room starts at the padding.
    const Vec2 start = Vec2{pad.x, pad.z} + glm::max(inner - block, Vec2{0}) * AlignmentShare(group.Alignment());
    for (int i = 0; i < count; ++i) {
        const int column = i % columns, row = i / columns;
        const Vec2 at{static_cast<float>(column), static_cast<float>(row)};
        LayoutPlacer::Place(*children[static_cast<std::size_t>(i)]->GetComponent<RectTransform>(),
                            start + at * (cell + spacing), cell);
    }
}

}  // namespace engine
