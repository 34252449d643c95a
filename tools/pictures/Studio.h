#pragma once
// Pictures of the game's own things drawn by the game's own renderer: a catalogue item alone on a clear
// background in the studio's light, or a map from where its camera first looks. The catalogue and the lobby show
// them, so they change with the models they show.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/math/Math.h"
#include "engine/render/CameraView.h"

namespace engine {
class Runtime;
class World;
}  // namespace engine

namespace pictures {

// Where a camera of that rotation stands to see every point, centred, with the points filling `fill` of the
// narrower side of the view. Vertical field of view in degrees; aspect is width over height.
engine::Vec3 FitCamera(const std::vector<engine::Vec3>& points, engine::Quat rotation, float fieldOfView, float aspect,
                       float fill);

// Averages each factor by factor block of pixels into one, in linear light, weighting colour by coverage, so that
// the edges against a clear background stay clean.
engine::ImageData Shrink(const engine::ImageData& image, int factor);

struct StudioOptions {
    std::string contentRoot;
    // The light, air and camera direction of item pictures: a template with a camera, a sun and the environment.
    std::string studio = "Game/Prefabs/Pictures/Studio";
    // Drawn this many times larger, then shrunk: smooth edges on a target without multisampling.
    int supersample = 3;
};

class Studio final {
public:
    // Opens the game's renderer without a visible window. Throws engine::PlatformError without a display.
    explicit Studio(const StudioOptions& options);
    ~Studio();
    Studio(const Studio&) = delete;
    Studio& operator=(const Studio&) = delete;

    // One picture per studio: what it makes for a picture stays in its world.
    // The catalogue item with that id, RGBA with a clear background. Throws std::runtime_error when the record
    // or its template is missing or nothing of it is drawn.
    engine::ImageData DrawItem(const std::string& id, engine::IVec2 size);
    // The map (its scene) with that id, seen from its main camera, sky and fog included.
    engine::ImageData DrawMap(const std::string& id, engine::IVec2 size);

    // Content paths of the data, model and image files read so far.
    std::vector<std::string> ReadPaths() const;
    // Errors the game logged while drawing.
    const std::vector<std::string>& Errors() const { return _errors; }

    engine::World& World();

private:
    // Draws the world as the view sees it into a picture of that size.
    engine::ImageData Capture(const engine::CameraView& view, engine::IVec2 size);

    StudioOptions _options;
    std::unique_ptr<engine::Runtime> _runtime;
    std::vector<std::string> _errors;
    int _listener = -1;
};

}  // namespace pictures
