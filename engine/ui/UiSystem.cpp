/*
 * Keeps a Root with cached geometry for each registered canvas and serves drawing and hit tests
 * from it. BeginFrame lays out and then runs the pointers; Draw lays out again and draws.
 * UpdateLayout refreshes the roots that changed, and Order sorts their draw canvases into _order,
 * which DrawList walks forwards and Raycast backwards. _geometryChanged links them: layout and
 * canvas changes set it, and DrawList clears it once the merged list is rebuilt. ToClip and
 * ScreenToCanvas are inverse mappings and must change together.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/ui/UiRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiCanvasCache.h"
#include "engine/ui/UiLayout.h"

namespace engine {

// The cache holds the last layout's result for the canvas and those nested in it; structure is the
// StructureOf hash that layout was made for.
struct UiSystem::Root {
    Ref<Canvas> canvas;
    UiCanvasCache cache;
    std::uint64_t structure = 0;
};

namespace {

// Changes to which objects are under a canvas and in which order, which no hook reports (sibling order).
std::uint64_t StructureOf(const Object& object) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    std::vector<const Object*> stack{&object};
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        mix(o->GetHandle().slot);
        mix(o->GetHandle().generation);
        mix(o->ActiveSelf() ? 1 : 2);
        // An inactive object is hashed itself but not what lies below it, so changes there cause
        // no layout.
        if (!o->ActiveSelf()) continue;
        // Child counts tell apart shapes that visit the same objects: A with children B and C
        // mixes 2, 0, 0, while A over B over C mixes 1, 1, 0.
        mix(static_cast<std::uint64_t>(o->ChildCount()));
        for (int i = o->ChildCount(); i-- > 0;) stack.push_back(&o->Child(i));
    }
    return h;
}

}  // namespace

UiSystem::UiSystem(Input* input) : _input(input), _resources(std::make_unique<UiResources>()) {
    _resources->SetTheme(_theme);
}

// Defined here because Root and UiRenderer are incomplete in the header, and unique_ptr needs the
// full types to delete them.
UiSystem::~UiSystem() = default;

IVec2 UiSystem::ScreenSize() const {
    if (_input && _input->ScreenSize().x > 0 && _input->ScreenSize().y > 0) return _input->ScreenSize();
    return _screenSize;
}

void UiSystem::SetTheme(const Theme& theme) {
    _theme = theme;
    _resources->SetTheme(theme);
    // The early return in LayOut does not compare this number, so each canvas must be marked dirty
    // below as well.
    ++_look;
    for (auto& root : _roots)
        if (Canvas* c = root->canvas.Get()) c->SetDirty();
}

bool UiSystem::LoadTheme(World& world, std::string_view path) {
    auto theme = world.Resources().LoadRecord<Theme>(path);
    if (!theme) return false;
    SetTheme(*theme);
    return true;
}

void UiSystem::AddCanvas(Canvas& canvas) {
    // Adding twice changes nothing. A canvas that was removed and comes back gets a new serial, so
    // it draws after its equals in mode and sorting order.
    for (auto& root : _roots)
        if (root->canvas.Get() == &canvas) return;
    auto root = std::make_unique<Root>();
    root->canvas = canvas;
    canvas._serial = _nextSerial++;
    _roots.push_back(std::move(root));
    _geometryChanged = true;
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(_roots, [&](const std::unique_ptr<Root>& r) { return r->canvas.Get() == &canvas || !r->canvas; });
    // _order still holds raw pointers to the erased roots; this flag makes the next UpdateLayout
    // rebuild it before it is read.
    _geometryChanged = true;
}

UiCamera UiSystem::CameraFor(const Canvas& canvas) const {
    const Vec2 screen{ScreenSize()};
    auto from = [&](const Camera& camera) {
        const CameraView view = camera.View();
        const Vec2 target = camera.TargetSize();
        return UiCamera{view.ViewProjection(target), view.PixelRect(target)};
    };
    if (Object* object = canvas.Camera()) {
        if (_resolveCamera)
            if (std::optional<UiCamera> view = _resolveCamera(*object)) return *view;
        if (const auto* camera = object->GetComponent<Camera>(); camera && camera->Enabled()) return from(*camera);
    }
    if (_defaultCamera) return *_defaultCamera;
    if (_world)
        if (const Camera* main = Camera::Main(*_world)) return from(*main);
    // With no camera at all the rect covers the screen, so a camera canvas lies where an overlay
    // would.
    return UiCamera{Mat4{1}, Vec4{0, 0, screen}};
}

void UiSystem::LayOut(Root& root) {
    Canvas& canvas = *root.canvas;
    const Vec2 screen{ScreenSize()};
    Vec2 area = screen;
    if (canvas.Mode() == CanvasMode::Camera) {
        const Vec4 rect = CameraFor(canvas).pixelRect;
        if (rect.z > 0 && rect.w > 0) area = {rect.z, rect.w};
    }
    const float scale = canvas.ScaleFor(area);
    // The walk for sibling order runs once a phase; hooks report every other change at once.
    const std::uint64_t structure = _checkStructure ? StructureOf(canvas.GetObject()) : root.structure;
    // A world canvas takes its size from its RectTransform, so the area is not compared for it.
    if (!canvas._dirty && structure == root.structure && scale == canvas._appliedScale &&
        (canvas.Mode() == CanvasMode::World || area == canvas._appliedScreen))
        return;
    root.structure = structure;
    canvas._appliedScale = scale;
    canvas._appliedScreen = area;
    UiRect rect{Vec2{0}, area / scale};
    if (canvas.Mode() == CanvasMode::World) {
        const auto* rt = canvas.GetObject().GetComponent<RectTransform>();
        const Vec2 size = rt ? rt->SizeDelta() : Vec2{100};
        const Vec2 pivot = rt ? rt->Pivot() : Vec2{0.5f};
        // The pivot lands on the origin: a size of 200 by 100 with pivot (0, 1) gives a rect from
        // (0, -100) to (200, 0).
        rect = {-size * pivot, size * (Vec2{1} - pivot)};
    }
    // Both numbers only go up, so their sum changes when either does: with fonts already loaded, a
    // theme naming others takes it from 0 + 1 to 1 + 2.
    UiLayout(*_resources, _theme, _look + _resources->FontRevision(), root.cache).Run(canvas, rect);
    BatchCanvas(root.cache);
    // Nested canvases share the root's layout.
    for (const UiDrawCanvas& d : root.cache.draws)
        if (Canvas* c = d.canvas.Get()) {
            c->_dirty = false;
            c->_appliedScale = scale;
            ++c->_layoutCount;
        }
    ++_layoutPasses;
    _geometryChanged = true;
}

void UiSystem::Order() {
    _order.clear();
    for (auto& root : _roots)
        for (int i = 0; i < static_cast<int>(root->cache.draws.size()); ++i)
            if (root->cache.draws[static_cast<std::size_t>(i)].canvas) _order.emplace_back(root.get(), i);
    auto key = [](const std::pair<Root*, int>& e) {
        const Canvas& c = *e.first->cache.draws[static_cast<std::size_t>(e.second)].canvas;
        const Canvas& root = *e.first->canvas;
        // Overlay roots come after all others whatever the sorting order: (1, -5) sorts behind (0,
        // 10). A nested canvas uses its own sorting order but its root's mode; ties fall to the
        // root's serial, then to the place in the cache.
        return std::tuple(root.Mode() == CanvasMode::Overlay ? 1 : 0, c.SortingOrder(), root._serial, e.second);
    };
    std::stable_sort(_order.begin(), _order.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
}

void UiSystem::UpdateLayout() {
    std::erase_if(_roots, [](const std::unique_ptr<Root>& r) { return !r->canvas; });
    for (auto& root : _roots) {
        Canvas& canvas = *root->canvas;
        // Nested canvases are laid out with their root.
        if (!canvas.IsActiveAndEnabled() || !canvas.IsRoot()) {
            // Only a cache that had something to draw counts as a change; otherwise a disabled
            // canvas would have the draw list rebuilt every frame.
            if (!root->cache.draws.empty()) _geometryChanged = true;
            root->cache.Clear();
            continue;
        }
        LayOut(*root);
    }
    _checkStructure = false;
    // The flag stays set here, as DrawList still has to merge the new geometry; until then each
    // call sorts again.
    if (_geometryChanged) Order();
}

bool UiSystem::CoversScreen() const {
    const Vec2 screen{ScreenSize()};
    for (const auto& root : _roots) {
        const Canvas* canvas = root->canvas.Get();
        if (!canvas || !canvas->IsActiveAndEnabled() || canvas->Mode() != CanvasMode::Overlay) continue;
        const float scale = canvas->ScaleFactor();
        // One element must cover the screen alone; two opaque halves do not count. Bounds are in
        // canvas units of the last layout, hence the scale.
        for (const auto& e : root->cache.mesh.elements) {
            if (!e.opaque) continue;
            const UiRect pixels{e.bounds.min * scale, e.bounds.max * scale};
            if (pixels.min.x <= 0 && pixels.min.y <= 0 && pixels.max.x >= screen.x && pixels.max.y >= screen.y)
                return true;
        }
    }
    return false;
}

Mat4 UiSystem::ToClip(const Root& root) const {
    const Canvas& canvas = *root.canvas;
    const Vec2 screen{ScreenSize()};
    const Mat4 toScreen = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1000.0f, 1000.0f);
    const float scale = canvas.ScaleFactor();
    switch (canvas.Mode()) {
        case CanvasMode::Overlay:
            return toScreen * glm::scale(Mat4{1}, Vec3{scale, scale, 1});
        case CanvasMode::Camera: {
            const Vec4 rect = CameraFor(canvas).pixelRect;
            // Scale first, then shift: at scale 2 in a rect starting at (640, 0), the point (10,
            // 10) lands on pixel (660, 20).
            return toScreen * glm::translate(Mat4{1}, Vec3{rect.x, rect.y, 0}) *
                   glm::scale(Mat4{1}, Vec3{scale, scale, 1});
        }
        case CanvasMode::World:
            return CameraFor(canvas).viewProjection * canvas.GetObject().LocalToWorld();
    }
    return toScreen;
}

const UiDrawList& UiSystem::DrawList() {
    UpdateLayout();
    if (_geometryChanged) {
        _drawList.vertices.clear();
        _drawList.indices.clear();
        _drawList.batches.clear();
        Root* last = nullptr;
        std::uint32_t base = 0;
        std::vector<std::pair<Root*, std::uint32_t>> bases;
        // Each root's vertices are copied once, and base shifts its indices: after a first root
        // with 8 vertices, index 3 of the next becomes 11.
        for (auto& root : _roots) {
            bases.emplace_back(root.get(), static_cast<std::uint32_t>(_drawList.vertices.size()));
            _drawList.vertices.insert(_drawList.vertices.end(), root->cache.mesh.vertices.begin(),
                                      root->cache.mesh.vertices.end());
        }
        for (std::size_t n = 0; n < _order.size(); ++n) {
            Root* root = _order[n].first;
            const int drawIndex = _order[n].second;
            if (root != last) {
                base = std::find_if(bases.begin(), bases.end(), [&](const auto& b) { return b.first == root; })->second;
                last = root;
            }
            const UiDrawCanvas& draw = root->cache.draws[static_cast<std::size_t>(drawIndex)];
            for (int b = draw.firstBatch; b < draw.firstBatch + draw.batchCount; ++b) {
                const UiBatch& batch = root->cache.batches[static_cast<std::size_t>(b)];
                UiBatch out = batch;
                // A position in _order, and so in the canvases filled below in the same order.
                out.canvas = static_cast<int>(n);
                out.firstIndex = static_cast<std::uint32_t>(_drawList.indices.size());
                for (std::uint32_t i = 0; i < batch.indexCount; ++i)
                    _drawList.indices.push_back(base + root->cache.indices[batch.firstIndex + i]);
                _drawList.batches.push_back(out);
            }
        }
        ++_drawList.revision;
        _geometryChanged = false;
    }
    // Cameras and world canvases move without a new layout.
    _drawList.canvases.resize(_order.size());
    for (std::size_t n = 0; n < _order.size(); ++n) {
        _drawList.canvases[n].toClip = ToClip(*_order[n].first);
        _drawList.canvases[n].pixelsPerUnit = _order[n].first->canvas->ScaleFactor();
    }
    return _drawList;
}

int UiSystem::DrawCalls() const { return static_cast<int>(_drawList.batches.size()); }

bool UiSystem::ScreenToCanvas(const Root& root, Vec2 p, Vec2& canvasPoint) const {
    const Canvas& canvas = *root.canvas;
    const float scale = canvas.ScaleFactor() > 0 ? canvas.ScaleFactor() : 1.0f;
    switch (canvas.Mode()) {
        case CanvasMode::Overlay:
            canvasPoint = p / scale;
            return true;
        case CanvasMode::Camera: {
            const Vec4 rect = CameraFor(canvas).pixelRect;
            canvasPoint = (p - Vec2{rect.x, rect.y}) / scale;
            return true;
        }
        case CanvasMode::World: {
            const Vec2 screen{ScreenSize()};
            const Mat4 inverse = glm::inverse(CameraFor(canvas).viewProjection * canvas.GetObject().LocalToWorld());
            // Pixels to clip range: (640, 360) on a 1280 by 720 screen gives (0, 0). That point on
            // the near and on the far plane then spans the line of sight in canvas space.
            const Vec2 ndc = p / screen * 2.0f - Vec2{1};
            Vec4 nearPoint = inverse * Vec4(ndc, -1, 1), farPoint = inverse * Vec4(ndc, 1, 1);
            if (nearPoint.w == 0 || farPoint.w == 0) return false;
            const Vec3 a = Vec3(nearPoint) / nearPoint.w, b = Vec3(farPoint) / farPoint.w;
            // The canvas is the plane z = 0 of its own space.
            if (std::abs(b.z - a.z) < 1e-9f) return false;
            // With a.z = 5 and b.z = -15, t is 0.25, a quarter of the way from near to far.
            // Outside 0 to 1 the line meets the canvas plane before the near or beyond the far
            // plane, where it cannot be seen.
            const float t = -a.z / (b.z - a.z);
            if (t < 0 || t > 1) return false;
            canvasPoint = Vec2(a + (b - a) * t);
            return true;
        }
    }
    return false;
}

void UiSystem::Raycast(Vec2 screenPoint, std::vector<UiHit>& out) {
    out.clear();
    UpdateLayout();
    // Front to back: the last drawn canvas first, and within a canvas the last drawn element first.
    for (std::size_t n = _order.size(); n-- > 0;) {
        auto [root, drawIndex] = _order[n];
        Vec2 point;
        if (!ScreenToCanvas(*root, screenPoint, point)) continue;
        const auto& targets = root->cache.targets;
        for (std::size_t i = targets.size(); i-- > 0;) {
            const UiRaycastTarget& t = targets[i];
            // Targets cover the whole root, so those of other draw canvases are skipped here and
            // met at their own place in _order. The clip is in canvas space, the rect in the
            // element's own.
            if (t.drawCanvas != drawIndex || !t.clip.Contains(point)) continue;
            Object* object = t.object.Get();
            if (!object || !object->ActiveInHierarchy()) continue;
            const Vec2 local(t.canvasToLocal * Vec4(point, 0, 1));
            if (t.rect.Contains(local))
                out.push_back({object, root->cache.draws[static_cast<std::size_t>(drawIndex)].canvas.Get()});
        }
    }
}

Object* UiSystem::FrontMost(Vec2 screenPoint) {
    std::vector<UiHit> hits;
    Raycast(screenPoint, hits);
    return hits.empty() ? nullptr : hits.front().object;
}

bool UiSystem::ScreenToLocal(const RectTransform& rect, Vec2 screenPoint, Vec2& local) const {
    Canvas* canvas = rect.GetCanvas();
    if (!canvas) return false;
    Canvas& top = canvas->RootCanvas();
    for (const auto& root : _roots)
        if (root->canvas.Get() == &top) {
            Vec2 point;
            if (!ScreenToCanvas(*root, screenPoint, point)) return false;
            local = rect.CanvasToLocal(point);
            return true;
        }
    return false;
}

void UiSystem::BeginFrame(World& world) {
    _world = &world;
    _checkStructure = true;
    // Done on the first frame only. The theme is set before the canvases are added, so their first
    // layout has it; AddCanvas ignores those that registered themselves.
    if (!_contentBound) {
        _resources->SetContent(&world.Resources());
        _contentBound = true;
        if (world.Resources().Exists(ThemePath)) LoadTheme(world, ThemePath);
        // Canvases enabled before the system was added.
        std::vector<Canvas*> canvases;
        world.FindAll(canvases);
        for (Canvas* c : canvases)
            if (c->IsActiveAndEnabled()) AddCanvas(*c);
    }
    if (!_input) return;
    UpdateLayout();
    _pointers.Process(*this, *_input);
}

void UiSystem::Draw(World&, float) {
    // Siblings may have been reordered since BeginFrame, so the walk is allowed once more.
    _checkStructure = true;
    const UiDrawList& list = DrawList();
    if (!_drawing) return;
    try {
        if (!_renderer) _renderer = std::make_unique<detail::UiRenderer>();
        _renderer->Draw(list, *_resources, ScreenSize());
    } catch (const std::exception& e) {
        Log::Error("the interface cannot be drawn: {}", e.what());
        // Turned off after a failure, so the error is not logged each frame; SetDrawing(true)
        // tries again.
        _drawing = false;
    }
}

}  // namespace engine
