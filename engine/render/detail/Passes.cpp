/*
 * Draws a frame's passes: the sun's shadow map, each camera's scene, outlines, and the finished
 * picture onto the screen. BeginFrame comes first, as it sets the stats the draws count into and
 * the GL state they start from. For a view with shadows, Shadow runs before Scene and leaves it
 * the light's matrix, the shadow parameters and the map's texture. Items become batches by mesh
 * and material, and DrawBatches picks a shader variant, sets uniforms and state, and draws. Camera
 * uniforms are sent again only when _viewStamp has moved, so each new view must raise it.
 */
#include "engine/render/detail/Passes.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/Frustum.h"
#include "engine/render/detail/GpuResources.h"
#include "engine/render/detail/Shaders.h"
#include "engine/render/detail/Targets.h"

namespace engine::detail {
namespace {
// Length of the light arrays sent to the shaders; a higher setting is clamped to it.
constexpr int MaxPointLights = 8;
// Metres behind the shadowed part of the view in which casters still reach it (tall things, low sun).
constexpr float ShadowCasterReach = 120;
// A caster smaller than this across (metres), whose nearest point lies past SmallCasterFade of the shadowed
// distance, casts nothing: its shadow falls near it, where shadows are already more than half faded out.
constexpr float SmallCasterSize = 2;
constexpr float SmallCasterFade = 0.9f;

// Indexed by the Shading value, so the order must match that enum. The eight entries fill the
// three low bits of the key in Surface; a ninth would run into the skinned bit.
constexpr std::array<const char*, 8> ShadingDefines = {"LIT",    "UNLIT", "GLASS", "ADDITIVE",
                                                       "LIQUID", "DECAL", "FADE",  "BLENDED"};

Vec3 Rgb(Color c, float scale = 1) { return Vec3{c.r, c.g, c.b} * scale; }

void Uniform(Program& p, const char* name, Vec3 v) { glUniform3f(p.Location(name), v.x, v.y, v.z); }
void Uniform(Program& p, const char* name, Vec4 v) { glUniform4f(p.Location(name), v.x, v.y, v.z, v.w); }
void Uniform(Program& p, const char* name, const Mat4& m) {
    glUniformMatrix4fv(p.Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

// Holds plain pointers for the length of one MakeBatches call, so equal materials held as two
// objects are not merged.
struct BatchKey {
    const Mesh* mesh;
    const Material* material;
    bool operator==(const BatchKey&) const = default;
};
struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const {
        return std::hash<const void*>()(k.mesh) * 31 + std::hash<const void*>()(k.material);
    }
};

// The mesh an item shows to the camera: its far look once all of it lies that far away.
const Mesh* LookFor(const DrawItem& item, const Bounds& bounds, const CameraView& camera) {
    if (!item.farMesh || camera.orthographic) return item.mesh;
    // Clamping the camera into the box gives the box's nearest point, or the camera itself when it
    // is inside, for a distance of 0. Squares are compared to spare a root: 160 m against a far
    // distance of 150 is 25600 >= 22500, so the far look is used.
    const Vec3 d = glm::clamp(camera.position, bounds.min, bounds.max) - camera.position;
    return glm::dot(d, d) >= item.farDistance * item.farDistance ? item.farMesh : item.mesh;
}

// Items whose uniforms or bones are their own cannot share a call.
bool NeedsOwnCall(const DrawItem& item) {
    return !item.bones.empty() || item.material->GetShading() == Shading::Liquid;
}
}  // namespace

Passes::Passes()
    : _sky(std::make_unique<Program>("sky", FullscreenVertexSource(), SkyFragmentSource())),
      _present(std::make_unique<Program>("present", FullscreenVertexSource(), PresentFragmentSource())) {
    glGenBuffers(1, &_instanceBuffer);
    glGenVertexArrays(1, &_emptyVao);
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    // One white texel stands in where a material has no texture, so the shader can sample the same
    // way in both cases.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    SetSampling(GL_NEAREST, GL_NEAREST);
    glGenTextures(1, &_bones);
    glBindTexture(GL_TEXTURE_2D, _bones);
    // Float textures cannot be filtered in plain ES 3.0, and a blend of neighbouring matrix
    // columns would be meaningless anyway.
    SetSampling(GL_NEAREST, GL_NEAREST);
    // Build the common variants now, so a shader fault shows when the renderer is made.
    for (bool shadows : {false, true}) Surface(nullptr, false, shadows, Pass::Color);
    Surface(nullptr, false, false, Pass::ShadowDepth);
}

Passes::~Passes() {
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteVertexArrays(1, &_emptyVao);
    GLuint textures[] = {_white, _bones};
    glDeleteTextures(2, textures);
}

// Resets the state that code outside the passes, such as the interface, may have left changed. The
// stats are borrowed and must live until the frame's last draw.
void Passes::BeginFrame(RenderStats& stats) {
    _stats = &stats;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Clockwise triangles are the front ones, so meshes must be wound that way or they are culled
    // inside out.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
}

// Finds the shader variant for a material and pass, and builds it on first use. A variant not
// built by the constructor can therefore throw in the middle of a frame.
Program& Passes::Surface(const Material* material, bool skinned, bool shadows, Pass pass) {
    int shading = material ? static_cast<int>(material->GetShading()) : 0;
    bool depth = pass == Pass::ShadowDepth;
    bool outline = pass == Pass::OutlineMask || pass == Pass::OutlineShell;
    // Depth and outline passes do without the material's shading, so all materials share one
    // program there.
    if (depth || outline) shading = 0;
    if (outline) shadows = false;
    // Shading in bits 0 to 2, then a bit each for the other switches. Shading 4, skinned, with
    // shadows gives 4 | 8 | 16 = 28; a skinned mesh in the sun's pass gives 8 | 32 = 40.
    int key = shading | (skinned ? 8 : 0) | (shadows && !depth ? 16 : 0) | (depth ? 32 : 0) | (outline ? 64 : 0) |
              (pass == Pass::OutlineShell ? 128 : 0);
    auto it = _surfaces.find(key);
    if (it != _surfaces.end()) return *it->second;
    std::string defines = std::string("#define ") + ShadingDefines[static_cast<size_t>(shading)] + "\n";
    if (skinned) defines += "#define SKINNED\n";
    if (shadows && !depth) defines += "#define SHADOWS\n";
    if (depth) defines += "#define DEPTH_ONLY\n";
    if (outline) defines += "#define OUTLINE\n";
    if (pass == Pass::OutlineShell) defines += "#define OUTLINE_SHELL\n";
    std::string name = std::string("surface ") + ShadingDefines[static_cast<size_t>(shading)];
    auto program = std::make_unique<Program>(name, SurfaceVertexSource(defines), SurfaceFragmentSource(defines));
    // glUniform calls act on the program in use. Programs keep their uniform values, so the
    // sampler units need setting only here.
    glUseProgram(program->Id());
    glUniform1i(program->Location("uTexture"), AlbedoUnit);
    // A default for the depth and outline passes, which never set the material's uniforms.
    glUniform2f(program->Location("uTextureScale"), 1, 1);
    glUniform1i(program->Location("uShadowMap"), ShadowUnit);
    glUniform1i(program->Location("uBones"), BonesUnit);
    glUniform1i(program->Location("uEmissionTexture"), EmissionUnit);
    return *_surfaces.emplace(key, std::move(program)).first->second;
}

// Groups items by the mesh they show and their material. Without merge each item stays a batch of
// its own, in the order given, which blending relies on.
std::vector<Passes::Batch> Passes::MakeBatches(const FrameContext& frame, const CameraView& camera,
                                               const std::vector<int>& items, bool merge) const {
    std::vector<Batch> batches;
    std::unordered_map<BatchKey, size_t, BatchKeyHash> index;
    for (int i : items) {
        const DrawItem& item = frame.frame.items[static_cast<size_t>(i)];
        const Bounds& box = frame.worldBounds[static_cast<size_t>(i)];
        const Mesh* mesh = LookFor(item, box, camera);
        // Also drops a merged square whose far look is empty.
        if (mesh->TriangleCount() == 0) continue;
        const Vec3 d = glm::clamp(camera.position, box.min, box.max) - camera.position;
        const float nearest = glm::dot(d, d);
        if (!merge || NeedsOwnCall(item)) {
            batches.push_back({mesh, item.material, NeedsOwnCall(item) ? &item : nullptr, {item.world}, nearest});
            continue;
        }
        BatchKey key{mesh, item.material};
        // The index offered is the one the next batch will take; if the key is known, emplace
        // changes nothing and gives the earlier index.
        auto [it, fresh] = index.emplace(key, batches.size());
        if (fresh) batches.push_back({mesh, item.material, nullptr, {}, nearest});
        Batch& batch = batches[it->second];
        batch.worlds.push_back(item.world);
        // The batch sorts by its closest copy, even if the others lie far behind it.
        batch.nearest = std::min(batch.nearest, nearest);
    }
    return batches;
}

// Fits an orthographic light box round the near part of the camera's view, picks the items whose
// shadow can fall there, and draws their depth. It writes the light's matrix and the shadow
// parameters into the view and remembers the map's texture for Scene.
void Passes::Shadow(const FrameContext& frame, CameraContext& view, const ShadowTarget& target, float distance) {
    const CameraView& camera = *view.camera;
    Vec3 direction = math::Normalized(frame.frame.environment.sun.direction);
    if (direction == Vec3{0}) direction = -math::Up;
    float nearPlane = std::max(camera.nearClip, 0.0f);
    // Keeps the slice at least 1 cm deep and within the camera's own far plane: a distance of 60
    // with a far clip of 40 gives 40.
    float farPlane = std::clamp(distance, nearPlane + 0.01f, std::max(camera.farClip, nearPlane + 0.01f));

    // A sphere round the shadowed slice of the view keeps its size as the camera turns, so texels do not swim.
    Vec2 size(view.targetSize);
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose left or right, bottom or top, near or far: i = 5 is the bottom
        // right corner of the far plane.
        Vec3 corner{static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1), (i & 4) ? farPlane : nearPlane};
        corners[static_cast<size_t>(i)] = camera.ViewportToWorldPoint(corner, size);
    }
    Vec3 center = std::accumulate(corners.begin(), corners.end(), Vec3{0}) / 8.0f;
    float radius = 0;
    for (Vec3 c : corners) radius = std::max(radius, glm::length(c - center));
    // Rounded up to whole metres so that tiny float differences between frames do not change the
    // texel size.
    radius = std::ceil(radius);

    // Up cannot guide the rotation when the light runs almost straight up or down, so forward
    // takes its place.
    Quat rotation = math::LookRotation(direction, std::abs(direction.y) > 0.99f ? math::Forward : math::Up);
    // Metres one texel covers: radius 64 on a 2048 map gives 128 / 2048 = 0.0625.
    float texel = 2 * radius / static_cast<float>(target.Size());
    Vec3 local = glm::inverse(rotation) * center;
    // Moves the box in whole texels across the light's view, so shadow edges do not crawl as the
    // camera moves. With texels of 0.0625 m, 10.1 becomes 161 * 0.0625 = 10.0625.
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    center = rotation * local;
    // Set back so that casters behind the sphere fit in. With radius 64 the eye is 184 m before
    // the centre and the box 248 m deep, which ends just at the sphere's far side.
    Vec3 eye = center - direction * (radius + ShadowCasterReach);
    Mat4 lightView = glm::inverse(math::TRS(eye, rotation, Vec3{1}));
    Mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2 * radius + ShadowCasterReach);
    view.lightViewProjection = projection * lightView;
    // One texel in texture coordinates, the distances at 0.8 and 1 of the slice's far plane (48
    // and 60 m for 60), and one and a half texels in metres.
    view.shadowParameters = {1.0f / static_cast<float>(target.Size()), farPlane * 0.8f, farPlane, texel * 1.5f};

    // A caster counts when its shadow can fall on the shadowed slice: its box, stretched along the light down to the
    // lowest thing drawn in the slice (or the slice's lowest point, if that is higher), meets the slice. The light's
    // square box alone holds much that shadows only what is behind or beside the camera; and below the ground the
    // slice holds nothing to shadow, however deep it reaches.
    CameraView sliceView = camera;
    sliceView.nearClip = nearPlane;
    sliceView.farClip = farPlane;
    Frustum slice(sliceView.ViewProjection(size));
    float lowestCorner = corners[0].y;
    for (Vec3 c : corners) lowestCorner = std::min(lowestCorner, c.y);
    // The floor keeps the division below finite for a level sun or one that shines upwards.
    const float descent = std::max(-direction.y, 0.05f);
    const float longest = 2 * radius + ShadowCasterReach;
    const float smallCasterDistance = farPlane * SmallCasterFade;

    const auto& items = frame.frame.items;
    const auto seen = [&](size_t i) {
        // Transparent items neither cast nor count as ground that a shadow falls on.
        return frame.drawable[i] && (camera.layerMask & (1u << items[i].layer)) && !items[i].material->IsTransparent();
    };
    float lowest = std::numeric_limits<float>::max();
    for (size_t i = 0; i < items.size(); ++i) {
        if (seen(i) && slice.Intersects(frame.worldBounds[i])) lowest = std::min(lowest, frame.worldBounds[i].min.y);
    }
    // When nothing seen meets the slice, lowest stays at the largest float and every reach below
    // clamps to 0.
    lowest = std::max(lowest, lowestCorner);

    Frustum light(view.lightViewProjection);
    std::vector<int> casters;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!seen(i) || !items[i].castShadows) continue;
        // A merged mesh of which only a part casts is judged by that part: its ground may stretch far.
        const Mesh& mesh = *items[i].mesh;
        // Fewer shadow indices than the mesh has in all means that only its first part casts.
        const Bounds box = mesh.ShadowIndexCount() < mesh.TriangleCount() * 3
                               ? mesh.ShadowBounds().Transformed(items[i].world)
                               : frame.worldBounds[i];
        if (!light.Intersects(box)) continue;
        const Vec3 size = box.Size();
        // With shadows to 60 m the limit is 54: a 1 m box whose nearest point is 55 m off is
        // skipped, one at 50 m is kept.
        if (std::max({size.x, size.y, size.z}) < SmallCasterSize &&
            glm::length(glm::clamp(camera.position, box.min, box.max) - camera.position) > smallCasterDistance) {
            continue;
        }
        // Length along the light from the box's top down to the lowest receiver: a top 5 m above
        // it with direction.y = -0.5 needs 10 m. It is never more than the light box's depth.
        const float reach = std::clamp((box.max.y - lowest) / descent, 0.0f, longest);
        const Vec3 shift = direction * reach;
        // One box round both ends of the sweep; it is larger than the true sweep, so it may let
        // extra casters in but loses none.
        const Bounds swept{glm::min(box.min, box.min + shift), glm::max(box.max, box.max + shift)};
        if (slice.Intersects(swept)) casters.push_back(static_cast<int>(i));
    }

    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer());
    glViewport(0, 0, target.Size(), target.Size());
    glDisable(GL_SCISSOR_TEST);
    // glClear writes depth only while the depth mask is on.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth a little away from the light, more on steep slopes, so that lit
    // surfaces do not shadow themselves.
    glPolygonOffset(1.5f, 2.0f);
    // Without this, a depth program used for an earlier view would keep that view's light matrix.
    ++_viewStamp;
    CameraContext lightContext;
    lightContext.camera = view.camera;
    lightContext.viewProjection = view.lightViewProjection;
    // Batches are made with the real camera, not the light, so a thing far from the player casts
    // the shadow of the far look it shows.
    DrawBatches(MakeBatches(frame, camera, casters, true), frame, lightContext, Pass::ShadowDepth);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    _shadowTexture = target.Texture();
}

// Clears the camera's rectangle, then draws opaque items, the sky, transparent items and outlines,
// in that order. The framebuffer to draw into must be bound already, as this binds none.
void Passes::Scene(const FrameContext& frame, const CameraContext& view, const RenderSettings& settings) {
    const CameraView& camera = *view.camera;
    const glm::ivec4 r = view.rect;
    glViewport(r.x, r.y, r.z, r.w);
    // glClear ignores the viewport but obeys the scissor, so the scissor keeps the clear inside
    // this camera's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.z, r.w);
    // Both masks must be open, or the clear below would leave old depth or stencil values behind.
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    GLbitfield clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    Color background = camera.clear == ClearMode::Sky ? frame.frame.environment.sky.horizon : camera.clearColor;
    if (camera.clear == ClearMode::Sky || camera.clear == ClearMode::Color) {
        glClearColor(background.r, background.g, background.b, background.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    // A mode other than Sky, Color and Nothing clears depth and stencil but keeps the colours
    // already drawn.
    if (camera.clear != ClearMode::Nothing) glClear(clear);

    CameraContext lit = view;
    // A copy, because the view is const; the limit never goes past the uniform arrays.
    lit.pointLightLimit = std::clamp(settings.maxPointLights, 0, MaxPointLights);
    ++_viewStamp;
    if (view.shadows) {
        glActiveTexture(GL_TEXTURE0 + ShadowUnit);
        glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    }
    // Near to far: what is hidden behind a nearer thing fails the depth test before it is shaded.
    std::vector<Batch> opaque = MakeBatches(frame, camera, view.opaque, true);
    // Stable, so batches at equal distance keep their order from one frame to the next.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
    DrawBatches(opaque, frame, lit, Pass::Color);
    // Drawn after the opaque things, so the depth test can reject sky pixels that they cover.
    if (camera.clear == ClearMode::Sky) DrawSky(frame, view);

    // Far to near, so that each blends over what is behind it.
    std::vector<int> transparent = view.transparent;
    // Indexed by item number rather than by place in the list, since the sort moves the list's
    // entries.
    std::vector<float> distance(frame.frame.items.size(), 0.0f);
    for (int i : transparent) {
        distance[static_cast<size_t>(i)] =
            glm::length(frame.worldBounds[static_cast<size_t>(i)].Center() - camera.position);
    }
    std::stable_sort(transparent.begin(), transparent.end(), [&distance](int a, int b) {
        return distance[static_cast<size_t>(a)] > distance[static_cast<size_t>(b)];
    });
    // Not merged, since one call for several copies would draw them together and break the far to
    // near order.
    DrawBatches(MakeBatches(frame, camera, transparent, false), frame, lit, Pass::Color);
    DrawOutlines(frame, view);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
}

// Draws the batches in order from one instance buffer that holds all their world matrices one
// after another. Uniforms and state are set for each batch, so neighbours may differ in material
// or shading.
void Passes::DrawBatches(const std::vector<Batch>& batches, const FrameContext& frame, const CameraContext& view,
                         Pass pass) {
    if (batches.empty()) return;
    std::vector<Mat4> worlds;
    for (const Batch& b : batches) worlds.insert(worlds.end(), b.worlds.begin(), b.worlds.end());
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(worlds.size() * sizeof(Mat4)), worlds.data(), GL_STREAM_DRAW);
    // Where the current batch's matrices start in the shared buffer.
    size_t first = 0;
    for (const Batch& batch : batches) {
        bool skinned = batch.single && !batch.single->bones.empty();
        Program& program = Surface(batch.material, skinned, view.shadows, pass);
        glUseProgram(program.Id());
        SetCameraUniforms(program, frame, view, pass);
        if (pass == Pass::Color) SetMaterialUniforms(program, *batch.material, batch.single);
        if (pass == Pass::OutlineMask || pass == Pass::OutlineShell) {
            // Outline batches must carry their item in single, as DrawOutlines gives them; here it
            // is read without a test.
            SetOutlineUniforms(program, *batch.single, view);
        } else {
            SetSurfaceState(*batch.material, pass);
        }
        if (skinned) UploadBones(*batch.single);

        GpuMesh& gpu = batch.mesh->Gpu();
        // May leave no vertex array and another array buffer bound, so both are bound again after
        // it.
        gpu.Refresh(*batch.mesh);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        for (GLuint column = 0; column < 4; ++column) {
            GLuint slot = ModelAttribute + column;
            glEnableVertexAttribArray(slot);
            // The start is given through the pointer, as ES 3.0 has no base instance for a draw.
            // For a batch starting at matrix 3, column 2 lies at byte 3 * 64 + 2 * 16 = 224.
            glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                  // GL takes the offset into the bound buffer as a pointer.
                                  // NOLINTNEXTLINE(performance-no-int-to-ptr)
                                  reinterpret_cast<const void*>(first * sizeof(Mat4) + column * sizeof(Vec4)));
            // Steps once an instance instead of once a vertex, so all of a copy's vertices share
            // one matrix.
            glVertexAttribDivisor(slot, 1);
        }
        auto count = static_cast<GLsizei>(batch.worlds.size());
        // The sun's pass draws only the casters a merged mesh holds first.
        const GLsizei indices = pass == Pass::ShadowDepth
                                    ? std::min(static_cast<GLsizei>(batch.mesh->ShadowIndexCount()), gpu.indexCount)
                                    : gpu.indexCount;
        // A mesh with no casters is skipped in the sun's pass and does not count as a draw call.
        if (indices > 0) {
            glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr, count);
            ++_stats->drawCalls;
            _stats->triangles += indices / 3 * count;
            if (count > 1) ++_stats->instancedCalls;
        }
        // Must advance even when the draw was skipped, or later batches would take the wrong
        // matrices.
        first += batch.worlds.size();
    }
    glBindVertexArray(0);
}

void Passes::SetCameraUniforms(Program& program, const FrameContext& frame, const CameraContext& view, Pass pass) {
    // Programs keep their uniforms, so one that has already served this view needs nothing more.
    if (program.cameraStamp == _viewStamp) return;
    program.cameraStamp = _viewStamp;
    Uniform(program, "uViewProjection", view.viewProjection);
    if (pass == Pass::ShadowDepth) return;
    const Environment& env = frame.frame.environment;
    const CameraView& camera = *view.camera;
    Uniform(program, "uCameraPosition", camera.position);
    Vec3 toSun = -math::Normalized(env.sun.direction);
    // A sun with no direction is taken to stand straight overhead.
    Uniform(program, "uToSun", toSun == Vec3{0} ? math::Up : toSun);
    Uniform(program, "uSunColor", Rgb(env.sun.color, env.sun.intensity));
    Uniform(program, "uSkyAbove", Rgb(env.skyLight.above, env.skyLight.intensity));
    Uniform(program, "uSkyBelow", Rgb(env.skyLight.below, env.skyLight.intensity));
    Uniform(program, "uFogColor", Rgb(env.fog.color));
    // Fog that is off is sent as density 0, so no shader variant is needed for it.
    glUniform2f(program.Location("uFog"), env.fog.start, env.fog.enabled ? std::max(env.fog.density, 0.0f) : 0.0f);

    // The lights nearest the camera that reach into its view.
    std::vector<const PointLight*> lights;
    for (const PointLight& light : frame.frame.pointLights) {
        if (light.range > 0 && light.intensity > 0) lights.push_back(&light);
    }
    // Distance to the edge of the light's range, negative when the camera is within it. A light 30
    // m off with range 10 scores 20 and goes before one 25 m off with range 2, which scores 23.
    auto reach = [&camera](const PointLight* l) { return glm::length(l->position - camera.position) - l->range; };
    std::stable_sort(lights.begin(), lights.end(),
                     [&reach](const PointLight* a, const PointLight* b) { return reach(a) < reach(b); });
    int count = std::min(static_cast<int>(lights.size()), view.pointLightLimit);
    std::array<Vec4, MaxPointLights> positions{};
    std::array<Vec3, MaxPointLights> colors{};
    for (int i = 0; i < count; ++i) {
        const PointLight& l = *lights[static_cast<size_t>(i)];
        positions[static_cast<size_t>(i)] = Vec4(l.position, l.range);
        colors[static_cast<size_t>(i)] = Rgb(l.color, l.intensity);
    }
    glUniform1i(program.Location("uPointCount"), count);
    // The whole arrays are sent, with zeros past count, so no light of an earlier view lingers.
    glUniform4fv(program.Location("uPointPositionRange"), MaxPointLights, glm::value_ptr(positions[0]));
    glUniform3fv(program.Location("uPointColor"), MaxPointLights, glm::value_ptr(colors[0]));
    if (view.shadows) {
        Uniform(program, "uLightViewProjection", view.lightViewProjection);
        Uniform(program, "uShadow", view.shadowParameters);
    }
}

void Passes::SetMaterialUniforms(Program& program, const Material& material, const DrawItem* single) {
    Color color = material.GetColor(Material::ColorName);
    Uniform(program, "uColor", Vec4{color.r, color.g, color.b, color.a});
    Uniform(program, "uEmission", Rgb(material.GetColor(Material::EmissionName, Color{0, 0, 0, 0})));
    const Vec4 scale = material.GetVector(Material::TextureScaleName, Vec4{1, 1, 0, 0});
    glUniform2f(program.Location("uTextureScale"), scale.x, scale.y);
    glUniform1f(program.Location("uAlphaCutoff"), material.GetFloat(Material::AlphaCutoffName, 0));
    const bool scaled = scale.x != 1 || scale.y != 1;
    // A scale other than 1 carries uvs past the texture's edge, so both textures are made to
    // repeat whatever their own wrap says.
    BindTexture(AlbedoUnit, material.GetTexture(Material::TextureName), scaled);
    BindTexture(EmissionUnit, material.GetTexture(Material::EmissionTextureName), scaled);
    if (material.GetShading() == Shading::Liquid && single) {
        // World bounds, so the fill level stays measured straight up when the container is tilted.
        Bounds b = single->mesh->LocalBounds().Transformed(single->world);
        float fill = math::Clamp01(material.GetFloat(Material::FillLevelName, 0.5f));
        Vec4 wobble = material.GetVector(Material::WobbleName);
        Vec3 center = b.Center();
        // Bounds from y = 1 to 3 with a fill of 0.25 put the surface at 1.5.
        float height = math::Lerp(b.min.y, b.max.y, fill);
        // The surface rises by wobble.x a metre along x and wobble.y along z, through the fill height at the centre.
        Vec3 normal{-wobble.x, 1, -wobble.y};
        // A point p is on the surface where dot(normal, p) equals w. The normal is not unit
        // length, so the difference is a height above the surface, not a true distance.
        Uniform(program, "uFillPlane", Vec4{normal, glm::dot(normal, Vec3{center.x, height, center.z})});
        // Without a surface colour the top is the liquid's own colour a quarter brighter, capped
        // at 1: 0.4 becomes 0.5 and 0.9 becomes 1.
        Color fallback{std::min(color.r * 1.25f, 1.0f), std::min(color.g * 1.25f, 1.0f),
                       std::min(color.b * 1.25f, 1.0f)};
        Uniform(program, "uSurfaceColor", Rgb(material.GetColor(Material::SurfaceColorName, fallback)));
    }
}

void Passes::BindTexture(int unit, const Texture* texture, bool repeat) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (!texture) {
        glBindTexture(GL_TEXTURE_2D, _white);
    } else {
        GpuTexture& gpu = texture->Gpu();
        gpu.Refresh(*texture);
        // Needed even after Refresh, which returns without binding when the texture is up to date;
        // SetWrap then acts on this binding.
        glBindTexture(GL_TEXTURE_2D, gpu.texture);
        auto wrap = [repeat](TextureWrap w) -> GLint {
            if (repeat || w == TextureWrap::Repeat) return GL_REPEAT;
            return w == TextureWrap::Mirror ? GL_MIRRORED_REPEAT : GL_CLAMP_TO_EDGE;
        };
        gpu.SetWrap(wrap(texture->WrapU()), wrap(texture->WrapV()));
    }
    // Goes back to the albedo unit so that later binds do not land on another unit by chance.
    glActiveTexture(GL_TEXTURE0 + AlbedoUnit);
}

void Passes::SetSurfaceState(const Material& material, Pass pass) {
    Shading shading = material.GetShading();
    bool twoSided = material.DoubleSided() || shading == Shading::Liquid;
    if (twoSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    // Leaves before the polygon offset is touched, so the one Shadow set holds for all its
    // batches.
    if (pass == Pass::ShadowDepth) return;
    bool blended = material.IsTransparent();
    // Blended surfaces test depth but do not write it, so they cannot hide things drawn after
    // them.
    glDepthMask(blended ? GL_FALSE : GL_TRUE);
    if (blended) {
        glEnable(GL_BLEND);
        if (shading == Shading::Additive) {
            glBlendFunc(GL_ONE, GL_ONE);
        } else {
            // Alpha has factors of its own so that the target's alpha builds up as coverage: 0.5
            // over an opaque 1 stays 1, where the colour factors would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
    } else {
        glDisable(GL_BLEND);
    }
    if (shading == Shading::Decal) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative, so towards the camera: a decal lying on a surface wins the depth test against
        // it.
        glPolygonOffset(-1.0f, -4.0f);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

// Writes the item's bones into the one shared texture, four RGBA texels a bone in a single row, so
// 20 bones make it 80 x 1. The next skinned item overwrites it, which is why skinned items are
// drawn one a call.
void Passes::UploadBones(const DrawItem& item) {
    glActiveTexture(GL_TEXTURE0 + BonesUnit);
    glBindTexture(GL_TEXTURE_2D, _bones);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, static_cast<GLsizei>(item.bones.size() * 4), 1, 0, GL_RGBA, GL_FLOAT,
                 item.bones.data());
    glActiveTexture(GL_TEXTURE0 + AlbedoUnit);
}

void Passes::DrawSky(const FrameContext& frame, const CameraContext& view) {
    const Environment& env = frame.frame.environment;
    Program& p = *_sky;
    glUseProgram(p.Id());
    // Lets the shader turn a screen position back into a direction in the world.
    Uniform(p, "uInverseViewProjection", glm::inverse(view.viewProjection));
    Uniform(p, "uZenith", Rgb(env.sky.zenith));
    Uniform(p, "uHorizon", Rgb(env.sky.horizon));
    Uniform(p, "uGround", Rgb(env.sky.ground));
    Vec3 toSun = -math::Normalized(env.sun.direction);
    Uniform(p, "uToSun", toSun);
    Uniform(p, "uSunColor", Rgb(env.sun.color));
    float sunSize = std::clamp(env.sky.sunSize, 0.0f, 30.0f);
    // The size is clamped to 30 degrees, so a real cosine is at least about 0.866 and cannot be
    // mistaken for the -1 sent for no sun disc.
    glUniform1f(p.Location("uSunCos"), sunSize > 0 ? std::cos(sunSize * math::Deg2Rad) : -1.0f);
    glUniform1f(p.Location("uClouds"), math::Clamp01(env.sky.clouds));
    Uniform(p, "uCloudColor", Rgb(env.sky.cloudColor));
    glUniform1f(p.Location("uTime"), frame.frame.time);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // The sky tests depth but leaves it alone, so transparent things drawn next are not hidden by
    // it.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(_emptyVao);
    // Three corners with no vertex buffers; the vertex shader makes them, but GL still wants a
    // vertex array bound.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats->drawCalls;
    ++_stats->triangles;
    glDepthMask(GL_TRUE);
}

void Passes::SetOutlineUniforms(Program& program, const DrawItem& item, const CameraContext& view) {
    Color c = item.outline.value_or(Color{});
    Uniform(program, "uOutlineColor", Vec4{c.r, c.g, c.b, c.a});
    const CameraView& camera = *view.camera;
    // A pixel is this many metres across, a metre in front of a perspective camera or anywhere for an orthographic one.
    float pixel = camera.orthographic
                      ? 2 * camera.orthographicSize / static_cast<float>(view.rect.w)
                      : 2 * std::tan(camera.fieldOfView * 0.5f * math::Deg2Rad) / static_cast<float>(view.rect.w);
    // Outline pixels become metres. A 60 degree view 1080 pixels high has 2 * tan(30) / 1080,
    // about 0.00107 m a pixel at 1 m, so a 3 pixel outline is about 0.0032 at a pixel scale of 1.
    float width = std::max(item.outlineWidth, 0.0f) * view.pixelScale * pixel;
    // The first number is a width for each metre of distance, the second a fixed width; the kind
    // of camera decides which one is not 0.
    glUniform2f(program.Location("uOutlineWidth"), camera.orthographic ? 0.0f : width,
                camera.orthographic ? width : 0.0f);
    Uniform(program, "uOutlineEye", camera.position);
    Uniform(program, "uOutlineCenter", item.mesh->LocalBounds().Transformed(item.world).Center());
}

// Marks the outlined items' shapes in the stencil, then draws widened shells in colour only where
// no mark is. Shells therefore show as a rim, and not inside another outlined item of this view.
void Passes::DrawOutlines(const FrameContext& frame, const CameraContext& view) {
    std::vector<Batch> outlined;
    for (const std::vector<int>* list : {&view.opaque, &view.transparent}) {
        for (int i : *list) {
            const DrawItem& item = frame.frame.items[static_cast<size_t>(i)];
            if (item.outline) outlined.push_back({item.mesh, item.material, &item, {item.world}});
        }
    }
    if (outlined.empty()) return;
    // With no depth test, outlines show through whatever stands in front. DrawBatches sets no
    // surface state for the outline passes, so what is set here holds for both.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xff);
    // Scene's scissor is still on, so only this camera's rectangle is cleared.
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    // With the depth test off every fragment counts as passing, so each one writes the mark.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_BLEND);
    ++_viewStamp;
    DrawBatches(outlined, frame, view, Pass::OutlineMask);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 1, 0xff);
    // The shell leaves the marks as they are, so one item's rim does not cut into the next one's.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ++_viewStamp;
    DrawBatches(outlined, frame, view, Pass::OutlineShell);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// Fills the screen with the finished picture and leaves the default framebuffer bound. Blending,
// culling and the scissor stay off afterwards; only the depth test is turned on again.
void Passes::Present(GLuint picture, IVec2 screenSize) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenSize.x, screenSize.y);
    glDisable(GL_SCISSOR_TEST);
    // A full-screen copy must not be rejected by depth left in the default framebuffer.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(_present->Id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    glUniform1i(_present->Location("uPicture"), 0);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats->drawCalls;
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine::detail
