/*
 * Turns an image's settings into triangles: a picture drawn whole, cut into nine slices or partly
 * filled, or a rounded rectangle when no picture is named. Setters mark the graphic dirty only on
 * a real change. Populate picks the texture and shape, opens a mesh element with Begin, lets one
 * of the helpers or a single AddRect add the geometry, and closes it with End. The helpers
 * therefore rely on an element already being open.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiResources.h"

namespace engine {

void Image::Describe(Fields<Image>& fields) {
    fields.Add("_picture", &Image::_picture);
    fields.Add("_type", &Image::_type);
    fields.Add("_border", &Image::_border);
    fields.Add("_fillAmount", &Image::_fillAmount);
    fields.Add("_fillMethod", &Image::_fillMethod);
    fields.Add("_fillReversed", &Image::_fillReversed);
    fields.Add("_cornerRadius", &Image::_cornerRadius);
}

void Image::SetPicture(std::string path) {
    if (path == _picture) return;
    _picture = std::move(path);
    MarkDirty();
}
void Image::SetType(ImageType type) {
    if (type == _type) return;
    _type = type;
    MarkDirty();
}
void Image::SetFillAmount(float amount) {
    // Keeps the fill within 0 to 1, which the fill geometry relies on to stay inside the
    // rectangle.
    amount = math::Clamp01(amount);
    if (amount == _fillAmount) return;
    _fillAmount = amount;
    MarkDirty();
}
void Image::SetFillMethod(FillMethod method) {
    if (method == _fillMethod) return;
    _fillMethod = method;
    MarkDirty();
}
void Image::SetCornerRadius(float radius) {
    if (radius == _cornerRadius) return;
    _cornerRadius = radius;
    MarkDirty();
}

// Asks for the picture's pixel size, or has no wish when there is no picture or it cannot be had.
Vec2 Image::PreferredSize(UiResources& resources, const Theme&, float) {
    if (_picture.empty()) return Vec2{-1};
    const UiTexture* texture = resources.Texture(_picture);
    return texture ? Vec2{texture->image.width, texture->image.height} : Vec2{-1};
}

void Image::Populate(const UiBuildContext& context, const UiRect& rect) {
    const Color color = DrawnColor(context.theme);
    const UiTexture* texture = _picture.empty() ? nullptr : context.resources.Texture(_picture);
    // A picture that is named but unavailable draws nothing, not the plain rectangle.
    if (!_picture.empty() && !texture) return;
    if (texture) {
        context.Begin(ui_texture::Image(texture->id));
        const Vec2 size{texture->image.width, texture->image.height};
        if (_type == ImageType::Sliced)
            PopulateSliced(context, rect, size, color);
        else if (_type == ImageType::Filled)
            PopulateFilled(context, rect, Vec4{static_cast<float>(UiShape::Texture), 0, 0, 0}, true, color);
        else
            context.mesh.AddRect(rect, {Vec2{0}, Vec2{1}}, color, Vec4{static_cast<float>(UiShape::Texture), 0, 0, 0});
        context.mesh.End();
        return;
    }
    // A negative radius means unset: the theme's radius applies if the image has a theme role,
    // otherwise corners are square.
    float radius = _cornerRadius >= 0 ? _cornerRadius : (_role != ThemeColor::Custom ? context.theme.cornerRadius : 0);
    const Vec2 half = rect.Size() * 0.5f;
    // No corner may exceed half a side: on a 200x40 rectangle a radius of 30 becomes 20.
    radius = std::min({radius, half.x, half.y});
    const Vec4 shape{static_cast<float>(UiShape::RoundedRect), half.x, half.y, std::max(radius, 0.0f)};
    context.Begin(ui_texture::GlyphPage(0));
    if (_type == ImageType::Filled)
        PopulateFilled(context, rect, shape, false, color);
    else
        context.mesh.AddRect(rect, {-half, half}, color, shape);
    if (_type != ImageType::Filled && radius <= 0) context.mesh.MarkOpaque();
    context.mesh.End();
}

void Image::PopulateSliced(const UiBuildContext& context, const UiRect& rect, Vec2 pictureSize, Color color) {
    // Borders shrink together when the rectangle is smaller than they are.
    Vec2 low{_border.x, _border.y}, high{_border.z, _border.w};
    const Vec2 span = rect.Size();
    for (int axis = 0; axis < 2; ++axis) {
        const float sum = low[axis] + high[axis];
        // Each axis shrinks on its own and keeps the ratio of its two borders: 30 and 30 across a
        // span of 40 become 20 and 20, leaving no middle.
        if (sum > span[axis] && sum > 0) {
            low[axis] *= span[axis] / sum;
            high[axis] *= span[axis] / sum;
        }
    }
    const float xs[4] = {rect.min.x, rect.min.x + low.x, rect.max.x - high.x, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + low.y, rect.max.y - high.y, rect.max.y};
    // Uses the full borders, not the shrunk ones, so a squeezed corner still shows its whole part
    // of the picture.
    const float us[4] = {0, _border.x / pictureSize.x, 1 - _border.z / pictureSize.x, 1};
    const float vs[4] = {0, _border.y / pictureSize.y, 1 - _border.w / pictureSize.y, 1};
    const Vec4 shape{static_cast<float>(UiShape::Texture), 0, 0, 0};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // Skips cells without area, such as the edges of a zero border or a middle the borders
            // have used up.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            context.mesh.AddRect({{xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}}, {{us[x], vs[y]}, {us[x + 1], vs[y + 1]}},
                                 color, shape);
        }
}

// Bars cut the rectangle along one axis; radial fills build a fan of triangles. Reversed bars stay
// attached to the maximum edge, and reversed fans turn the other way.
void Image::PopulateFilled(const UiBuildContext& context, const UiRect& rect, Vec4 shape, bool textured, Color color) {
    if (_fillAmount <= 0) return;
    const Vec2 size = rect.Size();
    const Vec2 center = rect.Center();
    // Texture coordinates run 0 to 1 over the whole picture; shapes take the offset from the full rect's centre.
    auto uvOf = [&](Vec2 p) { return textured ? (p - rect.min) / glm::max(size, Vec2{1e-6f}) : p - center; };
    if (_fillMethod != FillMethod::Radial) {
        const int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
        UiRect part = rect;
        if (_fillReversed)
            part.min[axis] = rect.max[axis] - size[axis] * _fillAmount;
        else
            part.max[axis] = rect.min[axis] + size[axis] * _fillAmount;
        if (!textured) {
            // A bar filled part way is itself rounded, so it ends as its track does.
            const Vec2 half = part.Size() * 0.5f;
            // The shape must describe the part, not the full rectangle. For a 200x20 bar with
            // radius 10 filled to 0.05, the part is 10 wide, so its half width and radius both
            // become 5.
            shape.y = half.x;
            shape.z = half.y;
            shape.w = std::min({shape.w, half.x, half.y});
            context.mesh.AddRect(part, {-half, half}, color, shape);
            return;
        }
        // Crops the picture instead of squeezing it: a quarter filled from the left shows u from 0
        // to 0.25.
        context.mesh.AddRect(part, {uvOf(part.min), uvOf(part.max)}, color, shape);
        return;
    }
    // A fan from the centre, clockwise from the top, through every corner it passes.
    const float direction = _fillReversed ? 1.0f : -1.0f;
    const float sweep = _fillAmount * 2 * math::Pi;
    // Casts a ray from the centre and stops at whichever side it meets first. A component near
    // zero gets a huge distance, so the other axis decides and nothing divides by zero.
    auto edgePoint = [&](float turned) {
        const float angle = math::Pi * 0.5f + direction * turned;
        const Vec2 d{std::cos(angle), std::sin(angle)};
        const Vec2 half = size * 0.5f;
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return center + d * std::min(tx, ty);
    };
    const std::uint32_t hub = context.mesh.AddVertex(center, uvOf(center), color, shape);
    std::uint32_t previous = context.mesh.AddVertex(edgePoint(0), uvOf(edgePoint(0)), color, shape);
    // Corners sit at these turns for any aspect: the top middle, then each corner, then the top middle again.
    const float cornerTurn = std::atan2(size.x * 0.5f, size.y * 0.5f);
    // Stopping at each corner keeps the fan's outer edge on the rectangle; a triangle spanning a
    // corner would cut it off.
    const float stops[5] = {cornerTurn, math::Pi - cornerTurn, math::Pi + cornerTurn, 2 * math::Pi - cornerTurn,
                            2 * math::Pi};
    for (float stop : stops) {
        // The last stop is cut to the sweep. On a square filled to 0.5 the sweep is 180 degrees,
        // so the points fall at 45, 135 and 180, which makes three triangles.
        const float turned = std::min(stop, sweep);
        const Vec2 p = edgePoint(turned);
        const std::uint32_t next = context.mesh.AddVertex(p, uvOf(p), color, shape);
        context.mesh.AddTriangle(hub, previous, next);
        previous = next;
        if (stop >= sweep) break;
    }
}

}  // namespace engine
