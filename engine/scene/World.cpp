/*
 * Builds, runs and tears down one game world: its objects, scenes, per-frame hooks and the end of
 * each. New trees are built without hooks first and activated once whole, whether they come from a
 * template, a clone or a scene file. Requests to destroy something or to change scene are only
 * queued, and Frame carries them out at its end, when no list of components is being walked.
 * Queues and per-frame lists hold handles, which resolve to null once their target is gone, so
 * hooks may destroy freely. Memory of destroyed objects waits in the graveyards until Frame or
 * ReplaceScene clears them.
 */
#include "engine/scene/World.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/TemplateLibrary.h"

namespace engine {
namespace {

// The setting wins, then the environment variable, then a folder relative to the working
// directory. A variable that is set but empty counts as unset.
std::string ContentRoot(const std::string& configured) {
    if (!configured.empty()) return configured;
    if (const char* env = std::getenv("TERVANSK_CONTENT"); env && *env) return env;
    return "content";
}

// These values index ListMasks, the World's _lists, each component's _listSlots and the names in
// RunPerFrame, so all of them must keep the same order and length.
enum ListIndex { UpdateList = 0, LateList = 1, FixedList = 2 };
constexpr uint32_t ListMasks[3] = {hooks::Update, hooks::LateUpdate, hooks::FixedUpdate};

}  // namespace

namespace {
// Named now, made only when something is written, so that a world that writes nothing leaves nothing.
std::filesystem::path NewTemporaryFolder() {
    // Two draws fill the high and low halves of 64 bits, and the format pads to 16 hex digits, so
    // every name has the same length.
    std::random_device entropy;
    uint64_t name = (uint64_t{entropy()} << 32) ^ entropy();
    return std::filesystem::temp_directory_path() / fmt::format("tervansk-{:016x}", name);
}
}  // namespace

// Members initialize in the order the header declares them, and the argument is moved into
// _settings first, so the rest must read _settings. The members given *this receive a world whose
// later members, such as the lists and graveyards, do not exist yet: their constructors may keep
// the reference but not use those.
World::World(WorldSettings settings)
    : _settings(std::move(settings)),
      _ownsDataFolder(_settings.dataDir.empty()),
      _dataFolder(_ownsDataFolder ? NewTemporaryFolder() : std::filesystem::path(_settings.dataDir)),
      _platform(_settings.platform),
      _random(_settings.seed),
      _resources(std::make_unique<engine::Resources>(ContentRoot(_settings.contentRoot))),
      _routines(std::make_unique<RoutineScheduler>(*this)),
      _templates(std::make_unique<TemplateLibrary>(*this)),
      _persistent(std::make_unique<Scene>(*this, "Persistent", true)),
      _active(std::make_unique<Scene>(*this, "Untitled", false)) {}

// The active scene ends before the persistent one, so objects that outlive scenes are still there
// for its destroy hooks. The graveyards are emptied while both Scene objects still stand.
World::~World() {
    EndScene(*_active);
    EndScene(*_persistent);
    _graveyardComponents.clear();
    _graveyardObjects.clear();
    // Systems go last and in reverse: components talked to them in their destroy hooks.
    while (!_systems.empty()) _systems.pop_back();
    // Flushed only now, so that values written by destroy hooks or by systems going away are kept.
    // The store must be gone before the folder under it is removed.
    if (_preferences) _preferences->Flush();
    _preferences.reset();
    if (_ownsDataFolder) {
        std::error_code ignored;
        std::filesystem::remove_all(_dataFolder.Root(), ignored);
    }
}

// The map looks up by string_view, so a key string is built only when the stream is new. Map nodes
// do not move, so a returned reference stays good while other streams are added.
engine::Random& World::Random(std::string_view stream) {
    auto it = _streams.find(stream);
    if (it == _streams.end()) it = _streams.emplace(std::string(stream), engine::Random(_settings.seed, stream)).first;
    return it->second;
}

engine::Random& World::Unseeded() {
    if (!_unseeded) {
        std::random_device entropy;
        _unseeded = std::make_unique<engine::Random>((uint64_t{entropy()} << 32) ^ entropy());
    }
    return *_unseeded;
}

// The folder is prepared here rather than in the constructor, since Preferences takes paths inside
// it.
engine::Preferences& World::Preferences() {
    if (!_preferences) {
        _dataFolder.Prepare();
        _preferences = std::make_unique<engine::Preferences>(_dataFolder.Root() / engine::Preferences::FileName,
                                                             _dataFolder.Temp());
    }
    return *_preferences;
}

// Keeps _systems sorted by Order. The insertion point is the first system with a greater order, so
// equals stay in the order they were added: adding 10 to 0, 10, 20 gives 0, 10, new 10, 20.
// Attached runs after the insertion, so a system can already be looked up from inside it.
void World::AddSystemPtr(std::unique_ptr<System> s, std::type_index type) {
    int order = s->Order();
    System& added = *s;
    auto at = std::find_if(_systems.begin(), _systems.end(), [&](const auto& e) { return e.second->Order() > order; });
    _systems.insert(at, {type, std::move(s)});
    added.Attached(*this);
}

// ---- Objects ----

Object& World::NewObject(std::string name, Object* parent, Scene& scene) {
    // With a parent, the parent's scene wins over the argument, so a tree never starts out split
    // between scenes.
    std::unique_ptr<Object> o(new Object(parent ? *parent->_scene : scene, std::move(name)));
    Object& ref = *o;
    ref._parent = parent;
    ref._depth = parent ? parent->_depth + 1 : 0;
    if (parent) {
        parent->_children.push_back(std::move(o));
    } else {
        ref._scene->_roots.push_back(std::move(o));
    }
    // An object that is active itself still counts as inactive under an inactive parent.
    ref._activeInHierarchy = ref._activeSelf && (!parent || parent->_activeInHierarchy);
    return ref;
}

Object& World::CreateObject(std::string name, Object* parent) {
    Object& o = NewObject(std::move(name), parent, *_active);
    return o;
}

// Works on the root of the given object's tree, so calling it on a child moves the whole tree.
// Every descendant's scene pointer is rewritten too, because NewObject reads the parent's scene
// when it places new children.
void World::DontDestroyOnLoad(Object& object) {
    Object& root = object.Root();
    if (root._scene == _persistent.get()) return;
    auto& roots = root._scene->_roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == roots.end()) return;
    std::unique_ptr<Object> owned = std::move(*it);
    roots.erase(it);
    struct Walk {
        static void SetScene(Object& o, Scene* s) {
            o._scene = s;
            for (auto& c : o._children) SetScene(*c, s);
        }
    };
    Walk::SetScene(root, _persistent.get());
    _persistent->_roots.push_back(std::move(owned));
}

// A delayed request leaves the object unmarked, so tag searches still find it until the delay is
// over. An immediate one marks it at once, which hides it from those searches and keeps a second
// call from queueing it again.
void World::Destroy(Object& object, float delay) {
    if (object._released) return;
    if (delay > 0) {
        _routines->DestroyLater(object.GetHandle(), delay);
        return;
    }
    if (object._destroying) return;
    object._destroying = true;
    _pendingDestroy.push_back(object.GetHandle());
}

void World::Destroy(Component& component, float delay) {
    if (delay > 0) {
        _routines->DestroyLater(component.GetHandle(), delay);
        return;
    }
    if (component._destroying) return;
    _pendingDestroy.push_back(component.GetHandle());
}

void World::DestroyImmediate(Object& object) { Lifecycle::DestroyNow(object); }
void World::DestroyImmediate(Component& component) { Lifecycle::DestroyNow(component); }

// Stops after 64 rounds, so hooks that keep destroying newly made objects cannot hang the frame.
// What is still pending then stays queued for the next call.
void World::RunDestructions() {
    // Destroy hooks may destroy more: repeat until nothing is pending.
    for (int round = 0; !_pendingDestroy.empty() && round < 64; ++round) {
        // Taken out of the member first: hooks that call Destroy append to _pendingDestroy, which
        // would upset a loop running over it.
        auto pending = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (Handle h : pending) {
            // Something already gone resolves to null; both casts then give null and the entry is
            // skipped.
            Tracked* t = Tracked::Resolve(h);
            if (auto* o = dynamic_cast<Object*>(t))
                Lifecycle::DestroyNow(*o);
            else if (auto* c = dynamic_cast<Component*>(t))
                Lifecycle::DestroyNow(*c);
        }
    }
}

// ---- Lookup ----

namespace {
// An inactive object cuts off its whole subtree when inactive ones are excluded. The child count
// is read again at each step, so children appended during a visit are visited too.
void Visit(const Object& o, const std::function<void(Object&)>& visit, bool includeInactive) {
    if (!includeInactive && !o.ActiveInHierarchy()) return;
    visit(const_cast<Object&>(o));
    for (int i = 0; i < o.ChildCount(); ++i) Visit(o.Child(i), visit, includeInactive);
}
}  // namespace

void World::ForEachObject(const std::function<void(Object&)>& visit, bool includeInactive) const {
    for (const Scene* s : {_persistent.get(), _active.get()})
        for (int i = 0; i < s->RootCount(); ++i) Visit(s->Root(i), visit, includeInactive);
}

// The walk cannot stop early, so later matches are ignored through found. Persistent objects come
// first and win over active ones with the same tag, the reverse of Find.
Object* World::FindWithTag(std::string_view tag) const {
    Object* found = nullptr;
    ForEachObject(
        [&](Object& o) {
            if (!found && !o.IsDestroying() && o.CompareTag(tag)) found = &o;
        },
        false);
    return found;
}

void World::FindAllWithTag(std::string_view tag, std::vector<Object*>& out) const {
    ForEachObject(
        [&](Object& o) {
            if (!o.IsDestroying() && o.CompareTag(tag)) out.push_back(&o);
        },
        false);
}

// The active scene is searched first, so its object hides a persistent one at the same path.
Object* World::Find(std::string_view path) const {
    if (Object* o = _active->Find(path)) return o;
    return _persistent->Find(path);
}

int World::ObjectCount() const {
    int n = 0;
    ForEachObject([&](Object&) { ++n; });
    return n;
}

// ---- Templates and clones ----

Object* World::Instantiate(std::string_view templatePath, Object* parent) {
    try {
        const Json& d = _templates->Resolve(templatePath);
        Object& root = _templates->Build(d, std::string(templatePath), parent ? *parent->_scene : *_active, parent);
        if (root._activeInHierarchy) Lifecycle::Activate(root);
        // Creation hooks may destroy the very object they belong to, so the flag is checked after
        // activation. Reading it is possible because the memory stays in the graveyard for now.
        return root._released ? nullptr : &root;
    } catch (const ContentError& e) {
        Log::Error("{}", e.what());
        return nullptr;
    }
}

Object* World::Instantiate(std::string_view templatePath, Vec3 position, Quat rotation, Object* parent) {
    try {
        const Json& d = _templates->Resolve(templatePath);
        Object& root = _templates->Build(d, std::string(templatePath), parent ? *parent->_scene : *_active, parent);
        // Placed between Build and Activate, so creation hooks already see the final pose.
        root.SetPositionAndRotation(position, rotation);
        if (root._activeInHierarchy) Lifecycle::Activate(root);
        return root._released ? nullptr : &root;
    } catch (const ContentError& e) {
        Log::Error("{}", e.what());
        return nullptr;
    }
}

Object* World::Instantiate(const Object& original, Object* parent) {
    if (original._released) {
        Log::Error("A destroyed object cannot be cloned");
        return nullptr;
    }
    // Maps the handle slot of each original object and component to its copy; the second pass uses
    // it to turn references within the original into references within the clone.
    std::unordered_map<uint32_t, Handle> remap;
    std::vector<std::pair<const Object*, Object*>> objects;
    ++_buildDepth;
    Object* root = nullptr;
    try {
        // First the tree and its components, so that every reference has a target to map to.
        std::vector<std::pair<const Object*, Object*>> stack;
        root = &NewObject(original._name, parent, parent ? *parent->_scene : *_active);
        stack.emplace_back(&original, root);
        while (!stack.empty()) {
            auto [from, to] = stack.back();
            stack.pop_back();
            objects.emplace_back(from, to);
            remap[from->GetHandle().slot] = to->GetHandle();
            to->_tag = from->_tag;
            to->_layer = from->_layer;
            to->_activeSelf = from->_activeSelf;
            to->UpdateActiveInHierarchy();
            // The root's pose is left for later, as it depends on whether the clone has a parent.
            if (to != root) to->SetLocalPositionAndRotation(from->_localPosition, from->_localRotation);
            to->_localScale = from->_localScale;
            // The loop that copies fields pairs components by position, so both must skip the same
            // ones. For A, B being destroyed, C, the copies are A and C, and k gives them 0 and 1.
            for (const auto& c : from->_components) {
                if (c->_destroying) continue;
                if (!c->_type || !c->_type->create)
                    throw ContentError(original.Path(), from->Path(),
                                       "component " + c->TypeName() + " cannot be cloned");
                Component& copy = to->AddComponent(*c->_type);
                copy._enabled = c->_enabled;
                remap[c->GetHandle().slot] = copy.GetHandle();
            }
            for (size_t i = from->_children.size(); i-- > 0;) {
                const Object* child = from->_children[i].get();
                if (child->_released) continue;
                stack.emplace_back(child, &NewObject(child->_name, to, *to->_scene));
            }
        }
        // Children were pushed in reverse for the stack; put them back in order.
        for (auto& [from, to] : objects) std::reverse(to->_children.begin(), to->_children.end());
        // Under a parent the local pose is kept, otherwise the world pose. With unrotated,
        // unscaled parents, an original at local x 1 under a parent at x 5 lands at x 6 without a
        // parent, and at x 11 under one at x 10.
        if (parent)
            root->SetLocalPositionAndRotation(original._localPosition, original._localRotation);
        else
            root->SetPositionAndRotation(original.Position(), original.Rotation());
        root->TransformDirty();

        SaveContext cloning{true};
        for (auto& [from, to] : objects) {
            LoadContext context{"clone of " + original.Path(), root};
            context.SetRemap(&remap);
            context.SetCurrent(to);
            size_t k = 0;
            for (const auto& c : from->_components) {
                if (c->_destroying) continue;
                Component& copy = *to->_components[k++];
                // Fields travel through JSON, so a copy gets what its type's record describes; the
                // enabled flag, tag, layer and scale were copied by hand above.
                Json fields;
                detail::WriteRecord(fields, c->_type->fromComponent(c.get()), *c->_type, cloning);
                detail::ReadRecord(fields, copy._type->fromComponent(&copy), *copy._type, context);
            }
            context.ResolveDeferred();
        }
    } catch (const ContentError& e) {
        // No hook of the clone has run yet, so the partial tree is discarded rather than
        // destroyed.
        --_buildDepth;
        if (root) Lifecycle::Discard(*root);
        Log::Error("{}", e.what());
        return nullptr;
    }
    // Lowered before activation, since creation hooks wait while the depth is above zero.
    --_buildDepth;
    if (root->_activeInHierarchy) Lifecycle::Activate(*root);
    return root->_released ? nullptr : root;
}

// ---- Scenes ----

bool World::SceneExists(const std::string& name) const {
    // The path check comes first, so an unsafe name never reaches the resources.
    return Resources::IsSafePath(name) && _resources->Exists("Scenes/" + name);
}

// Only notes the name after checking that it exists. A second call in the same frame replaces the
// first, so the last one wins.
bool World::LoadScene(const std::string& name) {
    if (!SceneExists(name)) {
        Log::Error("No scene named '{}'", name);
        return false;
    }
    _pendingScene = name;
    return true;
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name = name;
    if (!SceneExists(name)) {
        Log::Error("No scene named '{}'", name);
        load->failed = true;
        // Marked done as well as failed, so code that waits for isDone does not wait forever.
        load->isDone = true;
        return load;
    }
    _pendingLoad = load;
    return load;
}

bool World::BuildScene(const std::string& name, Scene& into) {
    std::string path = "Scenes/" + name;
    try {
        const Json* j = _resources->LoadJson(path);
        if (!j) throw ContentError(path, "", "missing scene");
        if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array())
            throw ContentError(path, "", "a scene is an object with an \"objects\" array");
        const Json& list = (*j)["objects"];
        // All roots are collected before any is activated, so hooks can find objects listed after
        // their own. An earlier root's hook may destroy a later root, hence the _released test
        // before each activation.
        std::vector<Object*> roots;
        for (size_t i = 0; i < list.size(); ++i) {
            Json resolved = _templates->ResolveDescription(list[i], path);
            try {
                roots.push_back(&_templates->Build(resolved, path, into, nullptr));
            } catch (const ContentError& e) {
                // Puts the object's index before the place inside it: a fault at /children/0 of
                // the third entry is reported at /objects/2/children/0.
                throw ContentError(e.File(), "/objects/" + std::to_string(i) + e.Place(), e.Message());
            }
        }
        // Creation hooks run once the whole scene stands, in scene order.
        for (Object* r : roots)
            if (!r->_released && r->_activeInHierarchy) Lifecycle::Activate(*r);
        return true;
    } catch (const ContentError& e) {
        Log::Error("{}", e.what());
        for (int i = into.RootCount(); i-- > 0;) Lifecycle::Discard(into.Root(i));
        return false;
    }
}

// Systems hear of the unloading while the objects still exist.
void World::EndScene(Scene& scene) {
    ForEachSystem([&](System& s) { s.SceneUnloading(*this, scene); });
    for (int i = scene.RootCount(); i-- > 0;) {
        // Destroy hooks can take other roots with them, so the index is checked against the
        // current count before use.
        if (i >= scene.RootCount()) continue;
        Lifecycle::DestroyNow(scene.Root(i));
    }
}

// The new scene becomes active before it is built, so objects made by its creation hooks go into
// it and not into the old one. SceneLoaded is sent even when building failed, as there is an
// active scene either way.
bool World::ReplaceScene(std::unique_ptr<Scene> next, const std::string& name) {
    EndScene(*_active);
    std::unique_ptr<Scene> old = std::move(_active);
    _active = std::move(next);
    bool built = BuildScene(name, *_active);
    // Destroyed objects still point to their scene, so they are freed before the old scene is.
    _graveyardComponents.clear();
    _graveyardObjects.clear();
    old.reset();
    ForEachSystem([&](System& s) { s.SceneLoaded(*this, *_active); });
    Log::Debug("scene {} is loaded", name);
    return built;
}

bool World::LoadSceneNow(const std::string& name) {
    if (!SceneExists(name)) {
        Log::Error("No scene named '{}'", name);
        return false;
    }
    return ReplaceScene(std::make_unique<Scene>(*this, name, false), name);
}

void World::RunSceneChange() {
    if (_pendingLoad && !_pendingLoad->isDone) {
        // Reading is quick; activation waits for permission, as a held load should.
        _pendingLoad->progress = 0.9f;
        if (_pendingLoad->allowActivation) {
            // The request is cleared before the scene is built, because creation hooks may ask for
            // another load, and clearing afterwards would lose it. The local copy keeps the load
            // alive meanwhile.
            auto load = _pendingLoad;
            _pendingLoad.reset();
            ReplaceScene(std::make_unique<Scene>(*this, load->name, false), load->name);
            load->progress = 1;
            load->isDone = true;
        }
    }
    if (!_pendingScene.empty()) {
        // Cleared first for the same reason: a LoadScene call from the new scene's hooks stays
        // pending for the next frame.
        std::string name = std::move(_pendingScene);
        _pendingScene.clear();
        ReplaceScene(std::make_unique<Scene>(*this, name, false), name);
    }
}

// ---- The frame ----

void World::ListAdd(Component& c) {
    for (int k = 0; k < 3; ++k) {
        // A slot of zero or more means the component is already listed, so adding it twice changes
        // nothing.
        if (!(c._hooks & ListMasks[k]) || c._listSlots[k] >= 0) continue;
        c._listSlots[k] = static_cast<int32_t>(_lists[k].size());
        _lists[k].push_back(c.GetHandle());
    }
}

// Leaves an empty handle instead of erasing, as RunPerFrame may be walking the list: erasing would
// shift later components and make it skip one.
void World::ListRemove(Component& c) {
    for (int k = 0; k < 3; ++k) {
        if (c._listSlots[k] < 0) continue;
        _lists[k][static_cast<size_t>(c._listSlots[k])] = Handle{};
        c._listSlots[k] = -1;
        _listHoles = true;
    }
}

// Closes the holes while keeping the order. For A, hole, C, the entry for C moves from index 2 to
// 1, and its slot must follow, or a later ListRemove would blank the wrong entry.
void World::CompactLists() {
    if (!_listHoles) return;
    _listHoles = false;
    for (int k = 0; k < 3; ++k) {
        auto& list = _lists[k];
        size_t out = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            auto* c = static_cast<Component*>(Tracked::Resolve(list[i]));
            if (!c) continue;
            c->_listSlots[k] = static_cast<int32_t>(out);
            list[out++] = list[i];
        }
        list.resize(out);
    }
}

void World::RunStarts() {
    if (_starting.empty()) return;
    auto starting = std::move(_starting);
    // Components enabled by a Start hook join the emptied queue and start next frame.
    _starting.clear();
    for (Handle h : starting) {
        auto* c = static_cast<Component*>(Tracked::Resolve(h));
        if (!c || c->_started || !c->_enabledCalled || c->_destroying) continue;
        // Set before the call, so the hook counts as run whatever happens inside it. Later phases
        // of this same frame then include the component.
        c->_started = true;
        Lifecycle::Guard(*c, "Start", [&] { c->Start(); });
    }
}

template <int List>
void World::RunPerFrame() {
    auto& l = _lists[List];
    // The count is fixed up front, so components enabled during the pass wait for the next one.
    // Handles are read by index because the list may reallocate as it grows.
    size_t count = l.size();
    static constexpr const char* Names[3] = {"Update", "LateUpdate", "FixedUpdate"};
    for (size_t i = 0; i < count; ++i) {
        auto* c = static_cast<Component*>(Tracked::Resolve(l[i]));
        if (!c || !c->_started || !c->_enabledCalled || c->_destroying) continue;
        // The hook is named at compile time, so the call is a plain virtual one.
        Lifecycle::Guard(*c, Names[List], [c] {
            if constexpr (List == UpdateList)
                c->Update();
            else if constexpr (List == LateList)
                c->LateUpdate();
            else
                c->FixedUpdate();
        });
    }
}

// With time 1.05, fixed time 1.04 and a step of 0.02, the result is 0.5. The subtraction is done
// in double, as a float would lose the small difference once times grow large. The clamp holds it
// at 1 when the step limit has left fixed time far behind.
float World::InterpolationAlpha() const {
    double behind = _clock.Time() - _clock.FixedTime();
    return math::Clamp01(static_cast<float>(behind / _clock.FixedDeltaTime()));
}

// Start hooks run before the fixed steps, so a component has started before its first FixedUpdate
// or Update. LateUpdate follows the systems' Animate phase and so sees this frame's animated
// state.
void World::Frame(float realDelta) {
    _inFrame = true;
    _clock.BeginFrame(realDelta);
    _input.NextFrame(_clock.UnscaledDeltaTime());
    ForEachSystem([&](System& s) { s.BeginFrame(*this); });
    RunStarts();
    // Can be zero on a short frame, in which case FixedUpdate and the systems' Step are skipped
    // altogether.
    int steps = _clock.StepsDue(_settings.maxStepsPerFrame);
    for (int i = 0; i < steps; ++i) {
        _clock.BeginStep();
        RunPerFrame<FixedList>();
        ForEachSystem([&](System& s) { s.Step(*this, _clock.FixedDeltaTime()); });
        _routines->ResumeStepWaits();
        _clock.EndStep();
    }
    RunPerFrame<UpdateList>();
    _routines->ResumeFrameWaits();
    _routines->RunDelayedCalls();
    ForEachSystem([&](System& s) { s.Update(*this); });
    ForEachSystem([&](System& s) { s.Animate(*this); });
    RunPerFrame<LateList>();
    ForEachSystem([&](System& s) { s.EndFrame(*this); });
    float alpha = InterpolationAlpha();
    if (_drawing) ForEachSystem([&](System& s) { s.Draw(*this, alpha); });
    _routines->ResumeEndOfFrameWaits();
    // Destruction comes before compaction so that the holes it makes are closed in the same frame.
    // The scene change is last, when no phase is left that could touch the old scene's objects.
    RunDestructions();
    CompactLists();
    _graveyardComponents.clear();
    _graveyardObjects.clear();
    RunSceneChange();
    _inFrame = false;
}

namespace {
template <class F>
void ForEachAwake(const World& w, F&& f) {
    // Handles are gathered before any hook runs, since hooks may add or destroy objects and upset
    // the walk. Inactive objects are included, as long as the component has awoken.
    std::vector<Handle> handles;
    w.ForEachObject([&](Object& o) {
        for (int i = 0; i < o.ComponentCount(); ++i)
            if (o.ComponentAt(i).Awoken()) handles.push_back(o.ComponentAt(i).GetHandle());
    });
    for (Handle h : handles)
        if (auto* c = static_cast<Component*>(Tracked::Resolve(h))) f(*c);
}
}  // namespace

// Only tells the components; neither the clock nor the frame is halted here.
void World::SetPaused(bool paused) {
    ForEachAwake(
        *this, [&](Component& c) { Lifecycle::Guard(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
}

void World::SetFocused(bool focused) {
    ForEachAwake(*this, [&](Component& c) {
        Lifecycle::Guard(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); });
    });
}

void World::Quit() {
    if (_quitDone) return;
    // Set before the hooks, so a hook that calls Quit returns at once and Quitting is already true
    // for it.
    _quitDone = true;
    ForEachAwake(*this,
                 [&](Component& c) { Lifecycle::Guard(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
}

// Each byte is folded in by xor and then a multiplication, so the order of objects matters as well
// as their values. Poses are hashed as raw bits, so the smallest rounding difference changes the
// result. Scale, tags and component state are left out, while inactive objects count.
uint64_t World::StateHash() const {
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ULL;
    };
    ForEachObject([&](Object& o) {
        mix(o.Name().data(), o.Name().size());
        Vec3 p = o.Position();
        Quat r = o.Rotation();
        mix(&p, sizeof p);
        mix(&r, sizeof r);
    });
    return h;
}

}  // namespace engine
