#pragma once
// World: one running game. Owns the scenes, clocks, random source, resources, routines and subsystems,
// and runs the frame.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ComponentCasts.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/System.h"

namespace engine {

class TemplateLibrary;
class Preferences;

struct WorldSettings {
    // Where scenes, templates and records live; empty means TERVANSK_CONTENT or ./content.
    std::string contentRoot;
    uint64_t seed = 1;
    PlatformKind platform = PlatformKind::Desktop;
    // Where the game writes; empty means a new temporary folder, removed with the world (tests, play tests).
    std::string dataDir;
    // Physics steps at most in one frame, so that a slow frame cannot snowball.
    int maxStepsPerFrame = 5;
};

// A scene loading in the background; it activates when allowed and ready.
struct SceneLoad {
    std::string name;
    float progress = 0;
    bool allowActivation = true;
    bool isDone = false;
    bool failed = false;
};

class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock& Time() { return _clock; }
    engine::Random& Random() { return _random; }
    // A stream of the world's seed for one kind of user, made on first need: its draws leave the world's
    // sequence and every other stream as they were, so content added elsewhere shifts nobody's run.
    engine::Random& Random(std::string_view stream);
    // A source drawn from the machine once, on first need, not from the seed: for what must differ between runs
    // that share a seed, such as the ids of new saved objects. The machine's own source is slow to draw from.
    engine::Random& Unseeded();
    engine::Resources& Resources() { return *_resources; }
    RoutineScheduler& Routines() { return *_routines; }
    TemplateLibrary& Templates() { return *_templates; }
    // This frame's keys, mouse, axes and touches; the window or the play-test driver queues the events.
    engine::Input& Input() { return _input; }
    engine::Platform& Platform() { return _platform; }
    const engine::DataFolder& DataFolder() const { return _dataFolder; }
    // The key-value store in the data folder, read on first use.
    engine::Preferences& Preferences();

    // ---- Subsystems ----
    template <class S, class... A>
    S& AddSystem(A&&... args) {
        auto s = std::make_unique<S>(std::forward<A>(args)...);
        S& ref = *s;
        AddSystemPtr(std::move(s), typeid(S));
        return ref;
    }
    // The world's S, added on first need: how the layers above keep what belongs to one world.
    template <class S>
    S& GetOrAddSystem() {
        if (S* s = SameSystem<S>()) return *s;
        return AddSystem<S>();
    }
    template <class S>
    S* GetSystem() const {
        if (S* s = SameSystem<S>()) return s;
        for (auto& [type, s] : _systems)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }

    // ---- Scenes and objects ----
    Scene& ActiveScene() { return *_active; }
    Scene& PersistentScene() { return *_persistent; }
    Object& CreateObject(std::string name, Object* parent = nullptr);
    // Moves a root object into the scene that survives scene changes.
    void DontDestroyOnLoad(Object& object);
    // What components of one kind are as another, for the searches of objects' components.
    detail::ComponentCasts& Casts() const { return _casts; }

    // Destruction runs at the end of the frame, or after delay seconds of game time.
    void Destroy(Object& object, float delay = 0);
    void Destroy(Component& component, float delay = 0);
    // Runs the destroy hooks now; memory still goes at the end of the frame.
    void DestroyImmediate(Object& object);
    void DestroyImmediate(Component& component);

    // Replaces the active scene at the end of this frame. False (with a logged error) when there is none.
    bool LoadScene(const std::string& name);
    // Loads in the background; activation waits for allowActivation.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    bool SceneExists(const std::string& name) const;
    // Builds the scene now, replacing the active one: for tests and the first scene. False, with the error
    // logged, when it is missing or broken.
    bool LoadSceneNow(const std::string& name);

    // Builds a template, runs its creation hooks, and returns its root; null (and a logged error) on failure.
    Object* Instantiate(std::string_view templatePath, Object* parent = nullptr);
    Object* Instantiate(std::string_view templatePath, Vec3 position, Quat rotation, Object* parent = nullptr);
    // Clones a live object; references inside the clone point into the clone.
    Object* Instantiate(const Object& original, Object* parent = nullptr);

    template <class T>
    T* FindFirst(bool includeInactive = false) const;
    template <class T>
    void FindAll(std::vector<T*>& out, bool includeInactive = false) const;
    Object* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<Object*>& out) const;
    // A path from a root of any loaded scene.
    Object* Find(std::string_view path) const;
    // Visits every object of the persistent scene then the active one, parents first.
    void ForEachObject(const std::function<void(Object&)>& visit, bool includeInactive = true) const;
    int ObjectCount() const;

    // ---- The frame ----
    void Frame(float realDelta);
    // How far game time is between the last two physics steps.
    float InterpolationAlpha() const;

    // Off, the drawing phase skips the subsystems' drawing: the play-test driver draws only when asked to.
    void SetDrawing(bool drawing) { _drawing = drawing; }
    bool Drawing() const { return _drawing; }

    void SetPaused(bool paused);
    void SetFocused(bool focused);
    // Runs every quit hook once.
    void Quit();
    // The quit hooks have begun: services that shut down say so by giving none.
    bool Quitting() const { return _quitDone; }
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // A hash of every object's name and pose, for proving that runs repeat.
    uint64_t StateHash() const;

    // Above zero while templates are being built: creation hooks wait until the tree is whole.
    int BuildDepth() const { return _buildDepth; }

private:
    friend class Object;
    friend class Component;
    friend class Lifecycle;
    friend class TemplateLibrary;
    void AddSystemPtr(std::unique_ptr<System> s, std::type_index type);
    // The system of exactly type S. Asked thousands of times a frame (every body's move asks for its physics): a
    // type's name is one string in the program, so the names' addresses are compared first, and only then the
    // names themselves, as a type known to two libraries may have two.
    template <class S>
    S* SameSystem() const {
        const char* name = typeid(S).name();
        for (auto& [type, s] : _systems)
            if (type.name() == name) return static_cast<S*>(s.get());
        for (auto& [type, s] : _systems)
            if (type == typeid(S)) return static_cast<S*>(s.get());
        return nullptr;
    }
    // Visits the systems in order. A system may be added while they run (the first tween of the world,
    // made from inside another system's callback): it runs from the next phase if it sorts before the
    // one running, and in this phase if after.
    template <class F>
    void ForEachSystem(F&& visit) {
        for (size_t i = 0; i < _systems.size(); ++i) {
            System* s = _systems[i].second.get();
            visit(*s);
            while (_systems[i].second.get() != s) ++i;
        }
    }
    template <int List>
    void RunPerFrame();
    void RunStarts();
    void RunDestructions();
    void RunSceneChange();
    // False when the scene was broken; the world then holds an empty scene of that name.
    bool ReplaceScene(std::unique_ptr<Scene> next, const std::string& name);
    bool BuildScene(const std::string& name, Scene& into);
    void EndScene(Scene& scene);
    // Creates and attaches an object without running any hook.
    Object& NewObject(std::string name, Object* parent, Scene& scene);

    // Per-frame lists, in the order components were enabled. Holes are compacted at the end of a frame.
    void ListAdd(Component& c);
    void ListRemove(Component& c);
    void CompactLists();

    WorldSettings _settings;
    bool _ownsDataFolder = false;
    engine::DataFolder _dataFolder;
    engine::Platform _platform;
    engine::Input _input;
    std::unique_ptr<engine::Preferences> _preferences;
    Clock _clock;
    engine::Random _random;
    std::map<std::string, engine::Random, std::less<>> _streams;
    std::unique_ptr<engine::Random> _unseeded;
    std::unique_ptr<engine::Resources> _resources;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<TemplateLibrary> _templates;
    std::vector<std::pair<std::type_index, std::unique_ptr<System>>> _systems;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _active;

    std::vector<Handle> _starting;
    std::vector<Handle> _lists[3];
    bool _listHoles = false;
    std::vector<Handle> _pendingDestroy;
    std::vector<std::unique_ptr<Object>> _graveyardObjects;
    std::vector<std::unique_ptr<Component>> _graveyardComponents;
    mutable detail::ComponentCasts _casts;
    std::string _pendingScene;
    std::shared_ptr<SceneLoad> _pendingLoad;
    bool _quitRequested = false;
    bool _drawing = true;
    bool _quitDone = false;
    bool _inFrame = false;
    int _buildDepth = 0;
};

template <class T>
T* World::FindFirst(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(
        [&](Object& o) {
            if (!found && !o.IsDestroying()) found = o.GetComponent<T>();
        },
        includeInactive);
    return found;
}

template <class T>
void World::FindAll(std::vector<T*>& out, bool includeInactive) const {
    ForEachObject(
        [&](Object& o) {
            if (!o.IsDestroying()) o.GetComponents<T>(out);
        },
        includeInactive);
}

}  // namespace engine
