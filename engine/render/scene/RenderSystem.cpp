/*
 * Builds a fresh RenderFrame for each Draw and has the renderer draw it. Draw walks the world
 * once, sorts the enabled render components into phases, lets them add to the frame, and puts the
 * static meshes in before the last phase. Those meshes live in batches kept between frames, which
 * GatherStatics rebuilds only when a signature over them changes. Captures are queued by
 * RequestCapture and taken in FinishFrame, which therefore has to follow the Draw it is to show.
 */
#include "engine/render/scene/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Texture.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderComponent.h"
#include "engine/render/scene/RenderContent.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
constexpr int SoftDiscSize = 64;
constexpr int GatherPhases = 3;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 1099511628211ull; }
}  // namespace

RenderSystem::RenderSystem(RenderSettings settings) : _renderer(std::make_unique<Renderer>(settings)) {}

// The window is not owned and is asked for its size at each use, so it must outlive this system.
RenderSystem::RenderSystem(Window& window, RenderSettings settings) : RenderSystem(settings) { _window = &window; }

RenderSystem::~RenderSystem() = default;

IVec2 RenderSystem::ScreenSize() const { return _window ? _window->DrawableSize() : _screenSize; }

void RenderSystem::SetQuality(Quality quality) {
    RenderSettings s = _renderer->Settings();
    s.quality = quality;
    _renderer->SetSettings(s);
}

void RenderSystem::SetResolutionScale(float scale) {
    RenderSettings s = _renderer->Settings();
    s.resolutionScale = std::clamp(scale, 0.25f, 1.0f);
    _renderer->SetSettings(s);
}

RenderContent& RenderSystem::Content(World& world) {
    if (!_content) _content = std::make_unique<RenderContent>(world.Resources());
    return *_content;
}

const std::shared_ptr<const Texture>& RenderSystem::SoftDisc() {
    if (!_softDisc) {
        std::vector<std::uint8_t> pixels(static_cast<size_t>(SoftDiscSize * SoftDiscSize * 4), 255);
        for (int y = 0; y < SoftDiscSize; ++y) {
            for (int x = 0; x < SoftDiscSize; ++x) {
                Vec2 p{(static_cast<float>(x) + 0.5f) / SoftDiscSize * 2 - 1,
                       (static_cast<float>(y) + 0.5f) / SoftDiscSize * 2 - 1};
                // Falls from 1 at the centre to 0 at the rim; the corners lie farther out than 1
                // and are clamped to 0. Halfway, 0.5 gives an alpha of 0.5, stored as 128.
                float edge = math::Clamp01(1 - glm::length(p));
                // Smooth to the rim, so that neither spots nor shadows show an edge.
                float alpha = edge * edge * (3 - 2 * edge);
                pixels[(static_cast<size_t>(y) * SoftDiscSize + static_cast<size_t>(x)) * 4 + 3] =
                    static_cast<std::uint8_t>(std::lround(alpha * 255));
            }
        }
        _softDisc = std::make_shared<Texture>(SoftDiscSize, SoftDiscSize, std::move(pixels));
    }
    return _softDisc;
}

// Resetting the signature makes the next Draw rebuild even if new objects happen to sit at the old
// addresses, which are part of what it is made from.
void RenderSystem::SceneUnloading(World&, Scene&) {
    _static.Clear();
    _staticSignature = 0;
}

void RenderSystem::Draw(World& world, float /*alpha*/) {
    // Last frame's sizes are this frame's best guess.
    const size_t items = _frame.items.size();
    _frame = RenderFrame{};
    _frame.items.reserve(items);
    _frame.time = static_cast<float>(world.Time().Time());
    Camera* main = Camera::Main(world);
    RenderGather gather{_frame, *this, Content(world), main ? main->View() : CameraView{}, {}, ++_frameNumber};

    // One walk over the scene; the components are then visited phase by phase in scene order.
    std::array<std::vector<RenderComponent*>, GatherPhases> phases;
    std::vector<MeshRenderer*> statics;
    world.ForEachObject(
        [&](Object& o) {
            if (o.IsDestroying()) return;
            for (int i = 0; i < o.ComponentCount(); ++i) {
                auto* c = dynamic_cast<RenderComponent*>(&o.ComponentAt(i));
                if (!c || !c->IsActiveAndEnabled()) continue;
                auto* mesh = dynamic_cast<MeshRenderer*>(c);
                // A skinned mesh is left out even when marked static, because its pose can change
                // without any of the values the signature looks at.
                if (mesh && mesh->IsStatic() && !dynamic_cast<SkinnedMeshRenderer*>(c)) {
                    statics.push_back(mesh);
                    continue;
                }
                // Clamping keeps the index inside the array: a phase of 5 is visited with 2, a
                // negative one with 0.
                phases[static_cast<size_t>(std::clamp(c->GatherPhase(), 0, GatherPhases - 1))].push_back(c);
            }
        },
        false);
    for (RenderComponent* c : phases[0]) Lifecycle::Guard(*c, "Gather", [&] { c->Gather(gather); });
    for (RenderComponent* c : phases[1]) Lifecycle::Guard(*c, "Gather", [&] { c->Gather(gather); });
    // Has to stand here: it adds the static decal receivers, and the decals of phase 2 need that
    // list complete.
    GatherStatics(gather, statics);
    for (RenderComponent* c : phases[2]) Lifecycle::Guard(*c, "Gather", [&] { c->Gather(gather); });

    _renderer->Render(_frame, ScreenSize());
}

// Goes over the pieces every frame, for the signature and for the receivers, which start empty
// with each gather; only Add and Build wait for a change.
void RenderSystem::GatherStatics(RenderGather& gather, const std::vector<MeshRenderer*>& statics) {
    // Rebuilt whenever a static renderer comes, goes, moves or changes mesh or material.
    std::uint64_t signature = 1469598103934665603ull;
    struct Entry {
        const Object* object;
        const Mesh* mesh;
        std::shared_ptr<Material> material;
        bool castShadows;
    };
    std::vector<Entry> entries;
    for (MeshRenderer* r : statics) {
        const Object& o = r->GetObject();
        r->ForEachPiece([&](const Mesh& mesh, const std::shared_ptr<Material>& material) {
            signature = Mix(signature, std::hash<const void*>{}(r));
            signature = Mix(signature, o.TransformVersion());
            signature = Mix(signature, std::hash<const void*>{}(&mesh));
            signature = Mix(signature, mesh.Version());
            signature = Mix(signature, std::hash<const void*>{}(material.get()));
            // Layer and shadow flag share one number without clashing: layer 3 gives 7 with
            // shadows and 6 without.
            signature = Mix(signature, static_cast<std::uint64_t>(o.Layer()) * 2 + (r->CastShadows() ? 1 : 0));
            entries.push_back({&o, &mesh, material, r->CastShadows()});
            if (r->ReceivesDecals() && !material->IsTransparent()) {
                const Mat4& world = o.LocalToWorld();
                gather.receivers.push_back({&mesh, &o, world, mesh.LocalBounds().Transformed(world)});
            }
        });
    }
    if (signature != _staticSignature) {
        _staticSignature = signature;
        _static.Clear();
        for (const Entry& e : entries) {
            // A mesh that cannot be added is logged and left out while the rest go on. As the
            // signature is already stored, the error comes once for each change, not each frame.
            try {
                _static.Add(*e.mesh, e.material, e.object->LocalToWorld(), e.object->Layer(), e.castShadows);
            } catch (const std::invalid_argument& error) {
                Log::Error("{}: {}", e.object->Path(), error.what());
            }
        }
        _static.Build();
    }
    _static.AppendTo(gather.frame.items);
}

ImageData RenderSystem::CaptureScreen() const { return _renderer->CaptureScreen(ScreenSize()); }

void RenderSystem::RequestCapture(std::string path, int jpegQuality) {
    _captures.emplace_back(std::move(path), jpegQuality);
}

bool RenderSystem::FinishFrame() {
    // A frame without captures reports zero, not the time of an earlier one.
    _lastCaptureSeconds = 0;
    if (_captures.empty()) return true;
    const auto start = std::chrono::steady_clock::now();
    ImageData image = CaptureScreen();
    bool ok = true;
    // SaveImage stands before the && so that one failed file does not stop the others. One picture
    // serves them all, and the queue is emptied even after a failure.
    for (auto& [path, quality] : _captures) ok = SaveImage(image, path, quality) && ok;
    _captures.clear();
    _lastCaptureSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ok;
}

}  // namespace engine
