#include "tools/pictures/Studio.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/level/LevelMaster.h"
#include "framework/managers/GameManager.h"
#include "game/Game.h"
#include "game/level/activation/LevelPlayerInterestItem.h"
#include "game/level/data/GameData.h"
#include "tools/bake/Palette.h"

namespace pictures {
using engine::ImageData;
using engine::IVec2;
using engine::Quat;
using engine::Vec3;

namespace {

constexpr float FrameTime = 1.0f / 60;
// Frames before the picture, so that starts have run and bodies hold their first pose.
constexpr int SettleFrames = 3;
// Of the narrower side of the picture that an item fills.
constexpr float ItemFill = 0.86f;
// Metres up from a map's first view, and degrees more down: more of the ground in view.
constexpr float MapLift = 2.5f, MapTilt = 8;

float Linear(std::uint8_t v) { return bake::SrgbToLinear(static_cast<float>(v) / 255.0f); }

std::uint8_t Encoded(float c) {
    return static_cast<std::uint8_t>(std::lround(bake::LinearToSrgb(std::clamp(c, 0.0f, 1.0f)) * 255.0f));
}

// Every drawn point of the object and its children: the corners of mesh triangles where they are known, else the
// corners of what the renderer reports as drawn.
std::vector<Vec3> DrawnPoints(engine::Object& root) {
    std::vector<engine::MeshRenderer*> renderers;
    root.GetComponentsInChildren<engine::MeshRenderer>(renderers);
    std::vector<Vec3> points;
    for (engine::MeshRenderer* r : renderers) {
        if (!r->IsActiveAndEnabled()) continue;
        const engine::Mat4& world = r->GetObject().LocalToWorld();
        bool posed = false;
        r->ForEachPiece([&](const engine::Mesh& mesh, const auto&) {
            if (mesh.Data().IsSkinned()) {
                posed = true;
                return;
            }
            for (const Vec3& p : mesh.Data().positions) points.emplace_back(world * engine::Vec4(p, 1));
        });
        if (!posed) continue;
        const engine::Bounds b = r->WorldBounds();
        if (b.IsEmpty()) continue;
        for (int corner = 0; corner < 8; ++corner)
            points.push_back(
                {corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y, corner & 4 ? b.max.z : b.min.z});
    }
    return points;
}

// Items far from a player are switched off in a map; a picture has no player, and shows them all.
void ShowLevelItems(engine::World& world) {
    std::vector<LevelPlayerInterestItem*> companions;
    world.FindAll(companions);
    for (LevelPlayerInterestItem* c : companions)
        if (engine::Object* o = c->Tracked()) o->SetActive(true);
}

}  // namespace

Vec3 FitCamera(const std::vector<Vec3>& points, Quat rotation, float fieldOfView, float aspect, float fill) {
    const Vec3 right = rotation * engine::math::Right, up = rotation * engine::math::Up,
               forward = rotation * engine::math::Forward;
    const float tanV = std::tan(glm::radians(fieldOfView) * 0.5f) * fill;
    const float tanH = tanV * aspect;
    // A point at x across and z deep is inside the right edge when x - t z <= cx - t cz, inside the left edge when
    // x + t z >= cx + t cz: the tightest camera meets both, and the farther of the two axes' cameras sees all.
    constexpr float Big = std::numeric_limits<float>::max();
    float lowX = Big, highX = -Big, lowY = Big, highY = -Big;
    for (const Vec3& p : points) {
        const float x = glm::dot(p, right), y = glm::dot(p, up), z = glm::dot(p, forward);
        lowX = std::min(lowX, x + tanH * z), highX = std::max(highX, x - tanH * z);
        lowY = std::min(lowY, y + tanV * z), highY = std::max(highY, y - tanV * z);
    }
    if (points.empty()) return Vec3{0};
    const float depth = std::min((lowX - highX) / (2 * tanH), (lowY - highY) / (2 * tanV));
    // The looser axis keeps its slack even on both sides, which in perspective is not quite centred in the
    // picture: find the offset whose nearest and farthest edges are even, by halving (their sum falls with it).
    auto centred = [&](Vec3 axis, float guess) {
        float lo = guess, hi = guess;
        for (const Vec3& p : points) lo = std::min(lo, glm::dot(p, axis)), hi = std::max(hi, glm::dot(p, axis));
        for (int i = 0; i < 40; ++i) {
            const float c = (lo + hi) * 0.5f;
            float least = Big, most = -Big;
            for (const Vec3& p : points) {
                const float at = (glm::dot(p, axis) - c) / (glm::dot(p, forward) - depth);
                least = std::min(least, at), most = std::max(most, at);
            }
            (least + most > 0 ? lo : hi) = c;
        }
        return (lo + hi) * 0.5f;
    };
    return right * centred(right, (lowX + highX) * 0.5f) + up * centred(up, (lowY + highY) * 0.5f) + forward * depth;
}

ImageData Shrink(const ImageData& image, int factor) {
    if (factor <= 1) return image;
    ImageData out;
    out.width = image.width / factor;
    out.height = image.height / factor;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    const float count = static_cast<float>(factor * factor);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const std::uint8_t* p = image.Pixel(x * factor + dx, y * factor + dy);
                    const float alpha = static_cast<float>(p[3]) / 255.0f;
                    r += Linear(p[0]) * alpha, g += Linear(p[1]) * alpha, b += Linear(p[2]) * alpha;
                    a += alpha;
                }
            }
            std::uint8_t* o = &out.pixels[(static_cast<size_t>(y) * out.width + x) * 4];
            const float cover = a > 0 ? a : 1;
            o[0] = Encoded(r / cover), o[1] = Encoded(g / cover), o[2] = Encoded(b / cover);
            o[3] = static_cast<std::uint8_t>(std::lround(a / count * 255.0f));
        }
    }
    return out;
}

Studio::Studio(const StudioOptions& options) : _options(options) {
    _listener = engine::Log::AddListener([this](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error) _errors.emplace_back(message);
    });
    game::RegisterGameTypes();
    engine::RuntimeOptions r;
    r.contentRoot = options.contentRoot;
    r.fullScreen = false;
    r.size = {64, 64};
    r.vsync = false;
    r.drawEveryFrame = false;
    r.sound = false;
    // Pictures are drawn once, ahead of play: they get the full look on any driver, however slow.
    r.startQuality = engine::Quality::High;
    _runtime = std::make_unique<engine::Runtime>(r);
}

Studio::~Studio() {
    _runtime.reset();
    engine::Log::RemoveListener(_listener);
}

engine::World& Studio::World() { return _runtime->World(); }

ImageData Studio::DrawItem(const std::string& id, IVec2 size) {
    engine::World& world = World();
    const std::string recordPath = "Game/Data/Items/" + id;
    auto record =
        world.Resources().Exists(recordPath) ? world.Resources().LoadRecord<Data::LevelItem>(recordPath) : nullptr;
    if (!record) throw std::runtime_error(fmt::format("there is no catalogue item '{}'", id));
    Data::LevelItem named = *record;
    named._id = id;
    const std::string templatePath = named.TemplatePath(world);
    if (templatePath.empty()) throw std::runtime_error(fmt::format("the catalogue item '{}' has no template", id));

    engine::Object* studio = world.Instantiate(_options.studio);
    engine::Camera* look = studio ? studio->GetComponentInChildren<engine::Camera>() : nullptr;
    if (!look) throw std::runtime_error(fmt::format("the studio '{}' has no camera", _options.studio));
    // Level items live under a level root, which registers with the game's manager.
    world.CreateObject("Manager").AddComponent<Vexmor::GameManager>();
    engine::Object& level = world.CreateObject("Level");
    level.AddComponent<Vexmor::LevelMaster>();
    engine::Object* item = world.Instantiate(templatePath, &level);
    if (!item) throw std::runtime_error(fmt::format("the template '{}' could not be made", templatePath));
    // Still: nothing falls or drifts before the picture.
    world.Time().SetTimeScale(0);
    for (int i = 0; i < SettleFrames; ++i) {
        ShowLevelItems(world);
        _runtime->Frame(FrameTime);
    }

    const std::vector<Vec3> points = DrawnPoints(*item);
    if (points.empty()) throw std::runtime_error(fmt::format("nothing of '{}' is drawn", templatePath));
    engine::CameraView view = look->View();
    look->SetEnabled(false);
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    view.position = FitCamera(points, view.rotation, view.fieldOfView, aspect, ItemFill);
    float nearest = std::numeric_limits<float>::max(), farthest = 0;
    for (const Vec3& p : points) {
        const float depth = glm::dot(p - view.position, view.Forward());
        nearest = std::min(nearest, depth), farthest = std::max(farthest, depth);
    }
    view.nearClip = std::max(0.01f, nearest * 0.5f);
    view.farClip = farthest * 1.5f + 1;
    return Capture(view, size);
}

ImageData Studio::DrawMap(const std::string& id, IVec2 size) {
    engine::World& world = World();
    if (!world.SceneExists(id) || !world.LoadSceneNow(id))
        throw std::runtime_error(fmt::format("the map '{}' has no scene that loads", id));
    for (int i = 0; i < SettleFrames; ++i) {
        ShowLevelItems(world);
        _runtime->Frame(FrameTime);
    }
    engine::Camera* main = engine::Camera::Main(world);
    if (!main) throw std::runtime_error(fmt::format("the map '{}' has no camera", id));
    engine::CameraView view = main->View();
    view.position += engine::math::Up * MapLift;
    view.rotation = glm::angleAxis(glm::radians(MapTilt), view.rotation * engine::math::Right) * view.rotation;
    return Capture(view, size);
}

ImageData Studio::Capture(const engine::CameraView& view, IVec2 size) {
    engine::World& world = World();
    const int factor = std::max(1, _options.supersample);
    auto texture = std::make_shared<engine::RenderTexture>(size.x * factor, size.y * factor);
    engine::Object& eye = world.CreateObject("Picture Camera");
    eye.SetPositionAndRotation(view.position, view.rotation);
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.SetFieldOfView(view.fieldOfView);
    camera.SetClipPlanes(view.nearClip, view.farClip);
    camera.SetClear(view.clear, view.clearColor);
    camera.SetLayerMask(view.layerMask);
    camera.SetTargetTexture(texture);
    world.SetDrawing(true);
    _runtime->Frame(FrameTime);
    world.SetDrawing(false);
    auto* render = world.GetSystem<engine::RenderSystem>();
    ImageData big = render->GetRenderer().CaptureTexture(*texture);
    world.DestroyImmediate(eye);
    return Shrink(big, factor);
}

std::vector<std::string> Studio::ReadPaths() const {
    engine::World& world = _runtime->World();
    std::vector<std::string> paths = world.Resources().LoadedJsonPaths();
    if (auto* render = world.GetSystem<engine::RenderSystem>()) {
        std::vector<std::string> assets = render->Content(world).LoadedAssetPaths();
        paths.insert(paths.end(), assets.begin(), assets.end());
    }
    return paths;
}

}  // namespace pictures
