/*
 * Turns JSON object descriptions into live objects in two stages. Resolve and ResolveAt first
 * expand templates, with Merge laying a derived description over its base, until no object in the
 * result names a base. Build then walks that plain JSON and creates objects, components and
 * children. Resolved templates are cached by path, and a stack of those in progress catches
 * cycles. Bad content throws a ContentError with the file and the place in it, and a failed build
 * discards the objects it made.
 */
#include "engine/scene/TemplateLibrary.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr std::string_view ObjectKeys[] = {"name",     "base",     "tag",   "layer",      "active",
                                           "position", "rotation", "scale", "components", "children"};

// Rejects misspelt keys instead of ignoring them: "nmae" in the first child is reported at
// "/children/0/nmae".
void CheckKeys(const Json& d, const std::string& file, const std::string& place) {
    if (!d.is_object()) throw ContentError(file, place, "an object description must be a JSON object");
    for (auto it = d.begin(); it != d.end(); ++it)
        if (std::find(std::begin(ObjectKeys), std::end(ObjectKeys), it.key()) == std::end(ObjectKeys))
            throw ContentError(file, place + "/" + it.key(), "unknown key '" + it.key() + "' in an object");
}

// A derived template's value of a field: nested objects merge key by key, so an override names only what it
// changes; anything else, lists included, replaces the base's value whole.
void MergeField(Json& into, const Json& over) {
    // With {"x": 1, "y": 2} below and {"y": 5} above, the result is {"x": 1, "y": 5}; a list [1,
    // 2] under [3] becomes [3].
    if (!into.is_object() || !over.is_object()) {
        into = over;
        return;
    }
    // A key the base lacks is created as null, which is not an object, so the nested call copies
    // the new value in whole.
    for (auto f = over.begin(); f != over.end(); ++f) MergeField(into[f.key()], *f);
}

}  // namespace

TemplateLibrary::~TemplateLibrary() = default;

const Json& TemplateLibrary::Resolve(std::string_view path) {
    if (auto it = _cache.find(path); it != _cache.end()) return *it->second;
    std::string key(path);
    // The stack holds templates still being resolved. If A has base B and B contains A, the second
    // request for A stops here and the error names B, the last on the stack.
    if (std::find(_stack.begin(), _stack.end(), key) != _stack.end())
        throw ContentError(_stack.empty() ? key : _stack.back(), "",
                           "template '" + key + "' inherits from or contains itself");
    const Json* raw = _world.Resources().LoadJson(path);
    if (!raw) throw ContentError(_stack.empty() ? key : _stack.back(), "", "missing template '" + key + "'");
    _stack.push_back(key);
    Json resolved;
    try {
        resolved = ResolveAt(*raw, key, "");
    } catch (...) {
        // Popped on failure too, or a later request for the same path would be taken for a cycle.
        _stack.pop_back();
        throw;
    }
    _stack.pop_back();
    // Allocated on its own so that the returned reference stays valid when the cache grows. An
    // entry is added only when complete, so a cycle cannot pick up a half-resolved template.
    auto owned = std::make_unique<Json>(std::move(resolved));
    const Json& ref = *owned;
    _cache.emplace(key, std::move(owned));
    return ref;
}

// For a description that is not itself a template: file serves error messages, and the result is
// not cached, though templates it names as bases are.
Json TemplateLibrary::ResolveDescription(const Json& description, const std::string& file) {
    return ResolveAt(description, file, "");
}

Json TemplateLibrary::ResolveAt(const Json& d, const std::string& file, const std::string& place) {
    CheckKeys(d, file, place);
    Json out;
    if (auto base = d.find("base"); base != d.end()) {
        if (!base->is_string()) throw ContentError(file, place + "/base", "a base must be a template path");
        Json over = d;
        // Removed because Merge would copy it into the result, which already contains the base's
        // content.
        over.erase("base");
        out = Merge(Resolve(base->get<std::string>()), over, file, place);
    } else {
        out = d;
        if (auto children = out.find("children"); children != out.end()) {
            if (!children->is_array()) throw ContentError(file, place + "/children", "children must be an array");
            for (size_t i = 0; i < children->size(); ++i)
                (*children)[i] = ResolveAt((*children)[i], file, place + "/children/" + std::to_string(i));
        }
    }
    return out;
}

// Expects base to be resolved already; over may still have children with bases of their own. The
// copy leaves the cached base untouched.
Json TemplateLibrary::Merge(const Json& base, const Json& over, const std::string& file, const std::string& place) {
    Json out = base;
    for (auto it = over.begin(); it != over.end(); ++it) {
        const std::string& key = it.key();
        if (key == "components") {
            if (!it->is_object()) throw ContentError(file, place + "/components", "components must be an object");
            Json& comps = out["components"];
            // A missing entry has just been created as null and has to become an object, even if
            // over adds no component.
            if (!comps.is_object()) comps = Json::object();
            for (auto c = it->begin(); c != it->end(); ++c) {
                if (c->is_null()) {
                    comps.erase(c.key());  // a derived template removes a component with null
                } else {
                    MergeField(comps[c.key()], *c);
                }
            }
        } else if (key == "children") {
            if (!it->is_array()) throw ContentError(file, place + "/children", "children must be an array");
            Json& kids = out["children"];
            if (!kids.is_array()) kids = Json::array();
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& child = (*it)[i];
                std::string childPlace = place + "/children/" + std::to_string(i);
                CheckKeys(child, file, childPlace);
                auto name = child.find("name");
                Json* match = nullptr;
                // A child with its own base is a new child, even if its name is taken. Otherwise
                // the name decides: over children Lamp and Hat on a base with Body and Lamp give
                // Body, the changed Lamp, and Hat. If several have the name, the last is changed.
                if (name != child.end() && !child.contains("base"))
                    for (auto& k : kids)
                        if (k.value("name", "") == *name) match = &k;
                if (match)
                    *match = Merge(*match, child, file, childPlace);  // overrides a base's child of that name
                else
                    kids.push_back(ResolveAt(child, file, childPlace));
            }
        } else {
            // Other keys are replaced whole, so a derived position does not mix with the base's.
            out[key] = *it;
        }
    }
    return out;
}

Object& TemplateLibrary::Build(const Json& resolved, const std::string& file, Scene& scene, Object* parent) {
    // The null object marks the first BuildObject call as the root.
    LoadContext context{file, nullptr};
    ++_world._buildDepth;
    Object* root = nullptr;
    try {
        root = &BuildObject(resolved, file, "", scene, parent, context);
        // Done after the whole tree has been built.
        context.ResolveDeferred();
    } catch (...) {
        --_world._buildDepth;
        // Reached with a root only when ResolveDeferred fails; if BuildObject throws, root is
        // still null and the objects have been discarded there.
        if (root) Lifecycle::Discard(*root);
        throw;
    }
    --_world._buildDepth;
    return *root;
}

// Creates the object first, then its components, then its children, which share one context.
Object& TemplateLibrary::BuildObject(const Json& d, const std::string& file, const std::string& place, Scene& scene,
                                     Object* parent, LoadContext& context) {
    std::string name = "Object";
    if (auto n = d.find("name"); n != d.end()) {
        if (!n->is_string()) throw ContentError(file, place + "/name", "a name must be a text");
        name = n->get<std::string>();
    }
    Object& o = _world.NewObject(name, parent, scene);
    bool isRoot = context.Current() == nullptr;
    // From here on the context has a current object, so the nested calls for children do not take
    // themselves for the root.
    if (isRoot) context = LoadContext(file, &o);
    try {
        // Tells whether the key was present, so that the setters below are called only for values
        // the description gives.
        auto read = [&](const char* key, auto& value) {
            if (auto it = d.find(key); it != d.end()) {
                LoadContext::Scope s(context, key);
                FieldCodec<std::remove_reference_t<decltype(value)>>::Read(*it, value, context);
                return true;
            }
            return false;
        };
        std::string tag;
        if (read("tag", tag)) o.SetTag(tag);
        if (auto layer = d.find("layer"); layer != d.end()) {
            LoadContext::Scope at(context, "layer");
            o.SetLayer(_world.Resources().Layers().Read(*layer, context));
        }
        bool active = true;
        if (read("active", active)) {
            // Settled before components and children are added, so they join an object whose own
            // active flag is already final.
            o._activeSelf = active;
            o.UpdateActiveInHierarchy();
        }
        Vec3 position{0}, scale{1};
        Quat rotation{1, 0, 0, 0};
        if (read("position", position)) o.SetLocalPosition(position);
        if (read("rotation", rotation)) o.SetLocalRotation(rotation);
        if (read("scale", scale)) o.SetLocalScale(scale);

        if (auto comps = d.find("components"); comps != d.end()) {
            if (!comps->is_object()) throw ContentError(file, place + "/components", "components must be an object");
            for (auto it = comps->begin(); it != comps->end(); ++it) {
                LoadContext::Scope s(context, "components");
                LoadContext::Scope s2(context, it.key());
                const TypeInfo* type = Types::Global().Find(it.key());
                if (!type || !type->create) context.Fail("unknown component type '" + it.key() + "'");
                Component& c = o.AddComponent(*type);
                if (!it->is_object()) context.Fail("a component's fields must be an object");
                Object* saved = context.Current();
                // Fields are read with this object as the current one; afterwards the previous one
                // returns for the next component and the children.
                context.SetCurrent(&o);
                // A copy, because "enabled" belongs to the component itself and is taken out
                // before ReadRecord sees the type's fields, while the description may be a cached
                // template.
                Json fields = *it;
                if (auto e = fields.find("enabled"); e != fields.end()) {
                    if (!e->is_boolean()) context.Fail("enabled must be true or false");
                    c._enabled = e->get<bool>();
                    fields.erase(e);
                }
                detail::ReadRecord(fields, type->fromComponent(&c), *type, context);
                context.SetCurrent(saved);
            }
        }
        if (auto kids = d.find("children"); kids != d.end()) {
            for (size_t i = 0; i < kids->size(); ++i) {
                LoadContext::Scope s(context, "children");
                LoadContext::Scope s2(context, std::to_string(i));
                BuildObject((*kids)[i], file, place + "/children/" + std::to_string(i), scene, &o, context);
            }
        }
    } catch (...) {
        // Children only pass the error on, and the root call does the discarding once.
        if (isRoot) Lifecycle::Discard(o);
        throw;
    }
    return o;
}

}  // namespace engine
