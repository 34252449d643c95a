/*
 * Turns a model recipe into a tree of nodes with meshes. ModelBaker walks the node tree, gathers
 * each node's parts into one mesh in that node's space, and carries a matrix and an inherited
 * colour down through groups and uses. Each shape becomes a Solid once and is then stamped at
 * every placement that its mirrors and repeats ask for. Mistakes in the recipe are reported
 * through Fail on the field at fault, so the checks stand beside the reads.
 */
#include "tools/bake/ModelRecipe.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "tools/bake/Shapes.h"

namespace bake {
namespace {

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

constexpr int MaxRepeat = 1000;
constexpr int MaxUseDepth = 16;
constexpr size_t MaxTriangles = 500000;

// AddPart finds a part's kind by looking its keys up in this list, so a new shape belongs here as
// well as in PartKeys, and needs a branch in MakeSolid.
const std::initializer_list<std::string_view> ShapeKeys = {"box",   "quad",    "cylinder", "capsule", "sphere",
                                                           "lathe", "extrude", "group",    "use"};
const std::initializer_list<std::string_view> PartKeys = {
    "box",   "quad",  "cylinder", "capsule", "sphere", "lathe", "extrude", "group", "use",  "position", "rotation",
    "scale", "color", "mirror",   "repeat",  "bevel",  "sides", "rings",   "depth", "axis", "uv",       "open"};

Mat4 LocalMatrix(const Field& f) {
    const Vec3 position = f.Has("position") ? f["position"].Vec3() : Vec3{0};
    const Vec3 rotation = f.Has("rotation") ? f["rotation"].Vec3() : Vec3{0};
    const Vec3 scale = f.Has("scale") ? f["scale"].Vec3OrNumber() : Vec3{1};
    // A zero scale would also leave AddSolid with a determinant of 0 and faces without a normal.
    // The scale defaults to 1, so a failure here means the field exists.
    if (scale.x == 0 || scale.y == 0 || scale.z == 0) f["scale"].Fail("a scale of zero flattens the part away");
    return engine::math::TRS(position, engine::math::Euler(rotation), scale);
}

// The mirror images asked for: "x" gives the part and its reflection in the YZ plane, "xz" four copies.
std::vector<Mat4> Mirrors(const Field& f) {
    std::vector<Mat4> out{Mat4{1}};
    if (!f.Has("mirror")) return out;
    const Field m = f["mirror"];
    const std::string axes = m.String();
    if (axes.empty() || axes.find_first_not_of("xyz") != std::string::npos)
        m.Fail("expected axes such as \"x\" or \"xz\"");
    // Each axis doubles the list by reflecting all that is in it so far: "xz" goes from the part
    // alone to part and X, then adds Z and both together. The size is read before the inner loop
    // because the list grows while it runs.
    for (char axis : axes) {
        Vec3 s{1};
        s[axis - 'x'] = -1;
        const size_t n = out.size();
        for (size_t i = 0; i < n; ++i) out.push_back(glm::scale(Mat4{1}, s) * out[i]);
    }
    return out;
}

// Copies stepped by an offset and a rotation; a list of repeats nests them (rows of columns).
std::vector<Mat4> Repeats(const Field& f) {
    std::vector<Mat4> out{Mat4{1}};
    if (!f.Has("repeat")) return out;
    const Field r = f["repeat"];
    const size_t steps = r.IsArray() ? r.Size() : 1;
    for (size_t s = 0; s < steps; ++s) {
        const Field step = r.IsArray() ? r[s] : r;
        step.Keys({"count", "offset", "rotation"});
        const int count = step["count"].Int(1, MaxRepeat);
        const Vec3 offset = step.Has("offset") ? step["offset"].Vec3() : Vec3{0};
        const Vec3 rotation = step.Has("rotation") ? step["rotation"].Vec3() : Vec3{0};
        std::vector<Mat4> next;
        // Copy 0 is the part itself, unmoved. A rotation step also swings the part's own position
        // round the parent's origin, because its local matrix is applied first; a part set off
        // centre thus repeats into a ring.
        for (int k = 0; k < count; ++k) {
            const float t = static_cast<float>(k);
            const Mat4 m = engine::math::TRS(offset * t, engine::math::Euler(rotation * t), Vec3{1});
            // Each later step copies everything built so far: a count of 3 followed by a count of
            // 2 gives 6 copies.
            for (const Mat4& inner : out) next.push_back(m * inner);
        }
        // Tested after each step, against the product of the counts: three steps of 30 pass at 30
        // and 900 and fail at 27000.
        if (next.size() > static_cast<size_t>(MaxRepeat) * 10) step.Fail("too many copies");
        out = std::move(next);
    }
    return out;
}

std::vector<Vec2> Profile(const Field& f, size_t min) {
    std::vector<Vec2> points;
    for (size_t i = 0; i < f.Size(); ++i) points.push_back(f[i].Vec2());
    if (points.size() < min) f.Fail(fmt::format("expected at least {} points", min));
    return points;
}

// Extrusions along another axis swap that axis with Z: the profile then lies in the other two.
Mat4 AxisMatrix(const Field& part) {
    // Swapping two axes is a reflection with determinant -1. AddSolid sees that in the combined
    // matrix and turns the winding back, so nothing is corrected here.
    const std::string axis = part.String("axis", "z");
    if (axis == "z") return Mat4{1};
    Mat4 m{0};
    m[3][3] = 1;
    if (axis == "x") {
        m[0][2] = m[1][1] = m[2][0] = 1;  // profile (z, y), depth along x
    } else if (axis == "y") {
        m[0][0] = m[1][2] = m[2][1] = 1;  // profile (x, z), depth along y
    } else {
        part["axis"].Fail("expected \"x\", \"y\" or \"z\"");
    }
    return m;
}

// The faces a box leaves out, such as "-z" for its back against a wall, or "-z+y": (axis, sign) pairs.
std::vector<std::pair<int, float>> OpenFaces(const Field& f) {
    const std::string faces = f.String();
    std::vector<std::pair<int, float>> out;
    // "-z+y" gives (2, -1) and (1, +1). An odd length skips the loop and a bad pair ends it early;
    // either way the pairs fall short of the text's length, and the test below reports it.
    for (size_t i = 0; i + 1 < faces.size() && faces.size() % 2 == 0; i += 2) {
        const char sign = faces[i], axis = faces[i + 1];
        if ((sign != '+' && sign != '-') || axis < 'x' || axis > 'z') break;
        out.emplace_back(axis - 'x', sign == '+' ? 1.0f : -1.0f);
    }
    if (faces.empty() || out.size() * 2 != faces.size()) f.Fail("expected faces such as \"-z\" or \"-z+y\"");
    return out;
}

// Holds the state of one bake. Run moves the finished model out, so a baker serves for a single
// run, and the recipe and palette it refers to must outlive it.
class ModelBaker {
public:
    ModelBaker(const RecipeFile& recipe, const Palette& palette) : _recipe(recipe), _palette(palette) {}

    BakedModel Run() {
        const Field root = _recipe.Root();
        // Set before the walk starts, since any part on the way may name a definition.
        if (root.Has("define")) _defines = root["define"];
        // A far look ("crate.far.json" for "crate.json") says from how far off it stands in.
        if (root.Has("farDistance")) _model.farDistance = root["farDistance"].Number(0.01f);
        AddNode(root, -1, true);
        return std::move(_model);
    }

private:
    void AddNode(const Field& f, int parent, bool isRoot) {
        if (isRoot) {
            f.Keys({"name", "position", "rotation", "scale", "color", "parts", "children", "define", "farDistance"});
        } else {
            f.Keys({"name", "position", "rotation", "scale", "color", "parts", "children"});
        }
        BakedNode node;
        node.name = isRoot ? f.String("name", _recipe.Stem()) : f["name"].String();
        // insert reports false for a name already taken, so the set covers the whole model and not
        // just siblings.
        if (node.name.empty() || !_names.insert(node.name).second)
            f["name"].Fail("node names must be unique and not empty");
        node.parent = parent;
        if (f.Has("position")) node.position = f["position"].Vec3();
        if (f.Has("rotation")) node.rotation = engine::math::Euler(f["rotation"].Vec3());
        if (f.Has("scale")) node.scale = f["scale"].Vec3OrNumber();
        // Kept as an index and not a reference: adding children grows the vector and may move the
        // nodes. Pushing the node before visiting its children is also what puts parents first.
        const int index = static_cast<int>(_model.nodes.size());
        _model.nodes.push_back(std::move(node));
        if (f.Has("parts")) {
            BakedMesh mesh;
            // Parts start from the identity because the node keeps its own position, rotation and
            // scale apart from the mesh. The node's colour reaches its own parts but is not handed
            // on to child nodes.
            AddParts(f["parts"], Mat4{1}, OwnColor(f, std::nullopt), mesh, 0);
            _model.nodes[static_cast<size_t>(index)].mesh = std::move(mesh);
        }
        if (f.Has("children")) {
            const Field children = f["children"];
            for (size_t i = 0; i < children.Size(); ++i) AddNode(children[i], index, false);
        }
    }

    // An empty result means that no colour has been given yet, which is an error only once a shape
    // needs one.
    std::optional<Vec3> OwnColor(const Field& f, std::optional<Vec3> inherited) const {
        return f.Has("color") ? _palette.Linear(f["color"]) : inherited;
    }

    // A list of parts, or one part.
    void AddParts(const Field& list, const Mat4& parent, std::optional<Vec3> color, BakedMesh& mesh, int depth) {
        if (list.IsObject()) return AddPart(list, parent, color, mesh, depth);
        for (size_t i = 0; i < list.Size(); ++i) AddPart(list[i], parent, color, mesh, depth);
    }

    void AddPart(const Field& f, const Mat4& parent, std::optional<Vec3> inherited, BakedMesh& mesh, int depth) {
        int shapes = 0;
        std::string kind;
        for (const std::string& key : f.Keys(PartKeys)) {
            if (std::find(ShapeKeys.begin(), ShapeKeys.end(), key) != ShapeKeys.end()) {
                ++shapes;
                kind = key;
            }
        }
        if (shapes != 1)
            f.Fail("a part needs exactly one of box, quad, cylinder, capsule, sphere, lathe, extrude, group, use");
        if (f.Has("open") && kind != "box") f["open"].Fail("only a box can leave faces open");
        const std::optional<Vec3> color = OwnColor(f, inherited);
        const Mat4 local = LocalMatrix(f);
        std::vector<Mat4> placements;
        for (const Mat4& mirror : Mirrors(f)) {
            // Read from the right: the part's own transform, then the repeat, then the mirror,
            // then the parent. With the mirror outside the repeat, reflected copies step the
            // opposite way; mirror "x" with a count of 3 gives 6 placements.
            for (const Mat4& repeat : Repeats(f)) placements.push_back(parent * mirror * repeat * local);
        }
        if (kind == "group" || kind == "use") {
            Field body = f[kind];
            if (kind == "use") {
                if (!_defines) f["use"].Fail("there is no \"define\" in this recipe");
                // Groups add to the depth as well as uses. Without this limit a definition that
                // uses itself would recurse until the stack ran out.
                if (depth >= MaxUseDepth) f["use"].Fail("uses nest too deep; does a definition use itself?");
                body = (*_defines)[body.String()];
            }
            // The body is walked again for each placement, so nested groups multiply: 4 copies of
            // a group holding 5 boxes add 20 boxes.
            for (const Mat4& m : placements) AddParts(body, m, color, mesh, depth + 1);
            return;
        }
        // Groups and uses have returned by now, so they may go without a colour as long as each
        // shape below them finds one.
        if (!color) f.Fail("no colour: give \"color\" here or on a group or node above");
        const Solid solid = MakeSolid(f, kind);
        const Mat4 axis = kind == "extrude" ? AxisMatrix(f) : Mat4{1};
        const bool uv = f.Has("uv") && f["uv"].Bool();
        // The axis swap comes first, so the part's position, rotation and scale act on the
        // extrusion as already turned.
        for (const Mat4& m : placements) AddSolid(solid, m * axis, *color, uv, mesh);
        // Counts the triangles gathered so far in this node's mesh, after all placements of the
        // part are in.
        if (mesh.Triangles() > MaxTriangles) f.Fail("the model has grown past the triangle limit");
    }

    // Builds the shape in its own space, before any placement. Groups and uses never get here, so
    // what remains after the other kinds is an extrusion.
    static Solid MakeSolid(const Field& f, const std::string& kind) {
        const Field shape = f[kind];
        const float bevel = f.Number("bevel", 0, 0, 100);
        if (kind == "box") {
            const Vec3 size = shape.Vec3();
            if (glm::any(glm::lessThanEqual(size, Vec3{0}))) shape.Fail("sizes must be above zero");
            Solid box = BevelledBox(size, bevel);
            if (f.Has("open")) {
                // The plane is half the size out from the centre: "-x" on a box 2 wide names the
                // faces at x = -1.
                for (const auto& [axis, sign] : OpenFaces(f["open"])) DropFacesOn(box, axis, sign * size[axis] * 0.5f);
            }
            return box;
        }
        if (kind == "quad") {
            const Vec2 size = shape.Vec2();
            if (size.x <= 0 || size.y <= 0) shape.Fail("sizes must be above zero");
            return Quad(size);
        }
        if (kind == "sphere") return Sphere(shape.Number(1e-4f), f.Int("sides", 12, 3, 128), f.Int("rings", 6, 2, 64));
        if (kind == "cylinder" || kind == "capsule") {
            const Vec2 rh = shape.Vec2();
            if (rh.x <= 0 || rh.y <= 0) shape.Fail("expected [radius, height] above zero");
            if (kind == "cylinder") return Cylinder(rh.x, rh.y, f.Int("sides", 12, 3, 128), bevel);
            return Capsule(rh.x, rh.y, f.Int("sides", 10, 3, 128), f.Int("rings", 3, 1, 32));
        }
        if (kind == "lathe") {
            const std::vector<Vec2> profile = Profile(shape, 2);
            for (size_t i = 0; i < profile.size(); ++i) {
                // In a lathe profile x is the radius; 0 is allowed and puts the point on the axis.
                if (profile[i].x < 0) shape[i].Fail("a radius cannot be below zero");
            }
            return Lathe(profile, f.Int("sides", 12, 3, 128));
        }
        const float depth = f["depth"].Number(1e-4f);
        auto solid = Extrude(Profile(shape, 3), depth, bevel);
        // An empty result from Extrude is reported against the profile, not the depth or the
        // bevel.
        if (!solid) shape.Fail("the profile crosses itself");
        return *solid;
    }

    // With uv, a picture spans the solid's front as one looks at it from +Z: u runs from its +X edge to its -X
    // edge (the viewer's left to right), v from its bottom to its top. A face or a label is a thin box.
    static void AddSolid(const Solid& solid, const Mat4& m, Vec3 color, bool uv, BakedMesh& mesh) {
        // A negative determinant means that the matrix reflects, which would turn the faces inside
        // out. One mirror gives -1; two cancel to +1 and need no change.
        const bool mirrored = glm::determinant(Mat4(m)) < 0;
        // The bounds are taken before placement, so every copy shows the same picture however it
        // is turned or scaled.
        Vec3 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
        for (const Surface& s : solid) {
            for (const Vec3& p : s.points) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        }
        // The floor keeps a solid with no width or height from dividing by zero.
        const Vec3 extent = glm::max(hi - lo, Vec3{1e-6f});
        for (const Surface& s : solid) {
            std::vector<Vec3> points;
            std::vector<Vec2> uvs;
            points.reserve(s.points.size());
            for (const Vec3& p : s.points) {
                // Only points are transformed. The mesh works out normals from the placed points,
                // so uneven scales need no separate normal matrix.
                points.emplace_back(m * engine::Vec4(p, 1));
                // For a solid from x = -1 to x = 1, the point at 1 gets u = 0 and the one at -1
                // gets u = 1.
                if (uv) uvs.emplace_back((hi.x - p.x) / extent.x, (p.y - lo.y) / extent.y);
            }
            // A surface without triangles is a convex outline that AddPolygon cuts into a fan; one
            // with its own triangles, such as a concave cap, must keep them.
            if (s.triangles.empty()) {
                if (mirrored) {
                    // Points and texture coordinates are reversed together so that each corner
                    // keeps its own.
                    std::reverse(points.begin(), points.end());
                    std::reverse(uvs.begin(), uvs.end());
                }
                mesh.AddPolygon(points, color, uvs);
            } else {
                std::vector<std::uint32_t> triangles = s.triangles;
                if (mirrored) {
                    // Here only the corner order changes. The points stay put, so the indices
                    // still match them, and AddFlat takes its normal from the swapped triangles.
                    for (size_t t = 0; t < triangles.size(); t += 3) std::swap(triangles[t + 1], triangles[t + 2]);
                }
                mesh.AddFlat(points, triangles, color, uvs);
            }
        }
    }

    const RecipeFile& _recipe;
    const Palette& _palette;
    std::optional<Field> _defines;
    std::set<std::string> _names;
    BakedModel _model;
};

}  // namespace

BakedModel BakeModel(const RecipeFile& recipe, const Palette& palette) { return ModelBaker(recipe, palette).Run(); }

}  // namespace bake
