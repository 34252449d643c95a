// Repeated props must share draw calls: 5,000 copies of one prop in at most 10 calls.
#include <cstdlib>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {
constexpr IVec2 ScreenSize{1280, 720};
constexpr int Props = 5000;
constexpr int DrawCallLimit = 10;

// A hidden window with a GL ES 3.0 context, made once; null when none can be had.
SDL_Window* Window() {
    static SDL_Window* window = [] {
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return static_cast<SDL_Window*>(nullptr);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_Window* w =
            SDL_CreateWindow("bench", 0, 0, ScreenSize.x, ScreenSize.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (w && !SDL_GL_CreateContext(w)) w = nullptr;
        return w;
    }();
    return window;
}

// A crate: a box of six faces, each with its own normal.
MeshData Crate() {
    MeshData m;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n{0}, u{0}, v{0};
            n[axis] = side;
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            auto base = static_cast<std::uint32_t>(m.positions.size());
            for (Vec2 c : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
                m.positions.push_back((n + u * c.x + v * c.y) * 0.5f);
                m.normals.push_back(n);
                m.colors.push_back({0.5f, 0.3f, 0.12f});
            }
            // Clockwise from the front.
            bool flip = glm::dot(glm::cross(u, v), n) > 0;
            std::uint32_t a = base, b = base + (flip ? 3 : 1), c = base + 2, d = base + (flip ? 1 : 3);
            m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        }
    }
    return m;
}
}  // namespace

static void RenderManyCopiesOfOneProp(benchmark::State& state) {
    if (!Window()) {
        state.SkipWithError("no GL ES 3.0 context");
        return;
    }
    Renderer renderer(RenderSettings{.quality = Quality::High});
    Mesh crate(Crate(), "crate");
    Material wood(Shading::Lit, "wood");
    RenderFrame frame;
    CameraView camera;
    camera.position = {0, 30, -70};
    camera.rotation = math::LookRotation(Vec3{0, -30, 70});
    frame.cameras.push_back(camera);
    for (int i = 0; i < Props; ++i) {
        DrawItem item;
        item.mesh = &crate;
        item.material = &wood;
        item.world = math::TRS({static_cast<float>(i % 100) * 1.6f - 80, 0.5f, static_cast<float>(i / 100) * 1.6f - 40},
                               math::Euler(0, static_cast<float>(i * 37 % 360), 0), Vec3{1});
        frame.items.push_back(item);
    }
    for (auto _ : state) {
        renderer.Render(frame, ScreenSize);
        // Waits for the GPU, so the time is the frame's.
        benchmark::DoNotOptimize(renderer.CaptureScreen({1, 1}));
    }
    state.counters["measured"] = renderer.Stats().drawCalls;
    state.counters["limit"] = DrawCallLimit;
}
BENCHMARK(RenderManyCopiesOfOneProp)->Unit(benchmark::kMillisecond)->Iterations(5);
