#pragma once
// The engine's side of object lifetimes: activation, hooks, destruction. Not for game code.

#include <exception>
#include <string_view>

namespace engine {

class Object;
class Component;
class World;

class Lifecycle {
public:
    // Runs creation and enable hooks for an object that became active in the hierarchy, parents first.
    static void Activate(Object& object);
    // Runs disable hooks and ends routines for an object that stopped being active in the hierarchy.
    static void Deactivate(Object& object);
    static void EnableComponent(Component& c);
    static void DisableComponent(Component& c);
    // Hooks, then releases every handle of the subtree and moves its memory to the world's graveyard.
    static void DestroyNow(Object& object);
    static void DestroyNow(Component& component);
    // Releases a tree that never had hooks (a failed build).
    static void Discard(Object& object);

    // Runs one hook with the engine's net: a failure is logged with type, object path and message.
    template <class F>
    static void Guard(Component& c, std::string_view hook, F&& f) {
        try {
            f();
        } catch (...) {
            Report(c, hook, std::current_exception());
        }
    }
    static void Report(Component& c, std::string_view hook, const std::exception_ptr& e);

private:
    static void RunHooksForDestroy(Object& object);
    static void Release(Object& object);
};

}  // namespace engine
