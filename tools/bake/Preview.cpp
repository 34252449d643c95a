/*
 * Renders a model to a PNG on the CPU: vertices are moved to model space, projected without
 * perspective, rasterised against a depth buffer and shaded with one flat colour per triangle.
 * Corners, normals and colours lie in parallel arrays, three entries to a triangle. Colours stay
 * linear until the last loop, which averages the double-sized image down and converts it to sRGB.
 */
#include "tools/bake/Preview.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <stb/stb_image_write.h>

#include "tools/bake/Palette.h"

namespace bake {

using engine::Mat4;
using engine::Vec3;

bool WritePreview(const BakedModel& model, const std::string& path, int size) {
    // Every node's transform to model space, then each triangle there.
    std::vector<Mat4> world(model.nodes.size());
    std::vector<Vec3> corners, normals, colors;
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const BakedNode& n = model.nodes[i];
        const Mat4 local = engine::math::TRS(n.position, n.rotation, n.scale);
        // A parent must come before its children in nodes, because its world matrix is read here
        // as already finished.
        world[i] = n.parent >= 0 ? world[static_cast<size_t>(n.parent)] * local : local;
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale,
        // where the world matrix itself would tilt them.
        const engine::Mat3 normalMatrix = glm::transpose(glm::inverse(engine::Mat3(world[i])));
        for (std::uint32_t index : n.mesh.indices) {
            corners.emplace_back(world[i] * engine::Vec4(n.mesh.positions[index], 1));
            normals.push_back(glm::normalize(normalMatrix * n.mesh.normals[index]));
            colors.push_back(n.mesh.colors[index]);
        }
    }
    if (corners.empty()) return false;
    Vec3 lo = corners[0], hi = corners[0];
    for (const Vec3& p : corners) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const Vec3 centre = (lo + hi) * 0.5f;
    // Half the diagonal of the bounding box: no corner lies farther from the centre, so the model
    // fits the picture from any view angle.
    const float radius = glm::length(hi - lo) * 0.5f;

    const engine::Quat view = engine::math::Euler(22, 180 + 35, 0);  // looking back at the model's front
    const Vec3 right = view * engine::math::Right, up = view * engine::math::Up, forward = view * engine::math::Forward;
    const Vec3 sun = glm::normalize(Vec3{0.5f, 0.8f, 0.6f});
    const int s = size * 2;  // drawn at twice the size, then averaged down for smooth edges
    // With size 384, s is 768 and a point at the full radius lands about 366 pixels from the
    // middle, inside the 384 available.
    const float scale = s * 0.5f / (radius * 1.05f);
    std::vector<float> depth(static_cast<size_t>(s) * s, std::numeric_limits<float>::max());
    std::vector<Vec3> image(static_cast<size_t>(s) * s);
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x)
            image[static_cast<size_t>(y) * s + x] =
                glm::mix(Vec3{0.52f, 0.62f, 0.72f}, Vec3{0.86f, 0.82f, 0.76f}, static_cast<float>(y) / s);
    }
    for (size_t t = 0; t + 2 < corners.size(); t += 3) {
        Vec3 p[3];
        for (int k = 0; k < 3; ++k) {
            const Vec3 d = corners[t + k] - centre;
            // Image rows grow downward, hence the minus for y; z grows away from the viewer.
            p[k] = {s * 0.5f + glm::dot(d, right) * scale, s * 0.5f - glm::dot(d, up) * scale, glm::dot(d, forward)};
        }
        // Twice the signed area in pixels. Dividing by it below makes the weights positive inside
        // the triangle for either winding, so back faces are drawn too.
        const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (std::abs(area) < 1e-9f) continue;
        // A normal straight up gets about 0.5 + 0.64 = 1.14, one straight down 0.2. Results above
        // 1 are clamped only when written out.
        const float light = 0.35f + 0.15f * normals[t].y + 0.9f * std::max(0.0f, glm::dot(normals[t], sun));
        const Vec3 shade = colors[t] * light * Vec3{1.0f, 0.96f, 0.9f};
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x})))),
                  x1 = std::min(s - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x})))),
                  y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y})))),
                  y1 = std::min(s - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                float w[3];
                for (int k = 0; k < 3; ++k) {
                    const Vec3 a = p[(k + 1) % 3], b = p[(k + 2) % 3];
                    w[k] = ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y)) / area;
                }
                if (w[0] < 0 || w[1] < 0 || w[2] < 0) continue;
                // Without perspective, depth is linear across the triangle, so the plain weighted
                // sum is exact.
                const float z = w[0] * p[0].z + w[1] * p[1].z + w[2] * p[2].z;
                const size_t at = static_cast<size_t>(y) * s + x;
                if (z >= depth[at]) continue;
                depth[at] = z;
                image[at] = shade;
            }
        }
    }
    std::vector<unsigned char> out(static_cast<size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Vec3 c{0};
            for (int k = 0; k < 4; ++k)
                c += image[static_cast<size_t>(y * 2 + k / 2) * s + static_cast<size_t>(x * 2 + k % 2)];
            for (int ch = 0; ch < 3; ++ch) {
                out[(static_cast<size_t>(y) * size + x) * 3 + ch] =
                    static_cast<unsigned char>(std::lround(255 * LinearToSrgb(std::clamp(c[ch] / 4, 0.0f, 1.0f))));
            }
        }
    }
    return stbi_write_png(path.c_str(), size, size, 3, out.data(), size * 3) != 0;
}

}  // namespace bake
