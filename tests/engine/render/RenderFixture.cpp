/*
 * Gives render tests one hidden window with an OpenGL ES 3.0 context, and helpers to draw a frame
 * and read its pixels. The context is made once per process and shared, while each test gets its
 * own renderer on it. A test builds a frame from PlainFrame and LookAt, passes it to Draw, then
 * checks the returned image with PixelAt, LinearAt or Luma.
 */
#include "RenderFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <SDL2/SDL.h>

namespace rendertest {
using namespace engine;

namespace {
struct Context {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    // Empty means window and context are ready; otherwise SetUp stops the test with this text.
    std::string error;
};

// The static local runs its setup on the first call only, so a failure is kept and reported by
// every later test, not retried.
Context& Shared() {
    static Context context = [] {
        Context c;
        // No display is needed: the offscreen driver gives a GL ES context on its own.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            c.error = std::string("SDL_Init: ") + SDL_GetError();
            return c;
        }
        // SDL applies these when it creates the window and context, so they must be set before
        // both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        c.window =
            SDL_CreateWindow("render tests", 0, 0, WindowSize.x, WindowSize.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!c.window) {
            c.error = std::string("SDL_CreateWindow: ") + SDL_GetError();
            return c;
        }
        c.gl = SDL_GL_CreateContext(c.window);
        if (!c.gl) c.error = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
        return c;
    }();
    return context;
}
}  // namespace

void RenderTest::SetUpTestSuite() { Shared(); }

void RenderTest::SetUp() {
    Context& c = Shared();
    ASSERT_TRUE(c.error.empty()) << c.error;
    // GL calls go to the current context, so this comes before the renderer is built.
    SDL_GL_MakeCurrent(c.window, c.gl);
    RenderSettings settings;
    settings.quality = Quality::Low;
    renderer = std::make_unique<Renderer>(settings);
}

ImageData RenderTest::Draw(const RenderFrame& frame, IVec2 size) {
    renderer->Render(frame, size);
    return renderer->CaptureScreen(size);
}

CameraView LookAt(Vec3 from, Vec3 to, float fov) {
    CameraView c;
    c.position = from;
    c.rotation = math::LookRotation(to - from);
    c.fieldOfView = fov;
    return c;
}

RenderFrame PlainFrame() {
    RenderFrame f;
    f.environment.fog.enabled = false;
    f.environment.sky.clouds = 0;
    f.environment.sun.shadows = false;
    return f;
}

glm::u8vec4 PixelAt(const ImageData& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        // A non-fatal failure: the test goes on with transparent black instead of reading outside
        // the image.
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is outside the image of " << image.width << "x"
                      << image.height;
        return {0, 0, 0, 0};
    }
    const std::uint8_t* p = image.Pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

Color LinearAt(const ImageData& image, int x, int y) {
    auto linear = [](std::uint8_t v) {
        float c = static_cast<float>(v) / 255.0f;
        // Undoes the sRGB curve: byte 128 is 0.502 encoded and about 0.216 linear. Alpha is only
        // scaled.
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    glm::u8vec4 p = PixelAt(image, x, y);
    return {linear(p.x), linear(p.y), linear(p.z), static_cast<float>(p.w) / 255.0f};
}

float Luma(const ImageData& image, int x, int y) {
    glm::u8vec4 p = PixelAt(image, x, y);
    // Weighs the encoded bytes, so the result runs from 0 to 255; pure red gives about 54.
    return 0.2126f * p.x + 0.7152f * p.y + 0.0722f * p.z;
}

std::string ShotPath(const std::string& name) {
    const char* dir = std::getenv("TERVANSK_SHOTS");
    std::filesystem::path folder = dir ? dir : ::testing::TempDir();
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

}  // namespace rendertest
