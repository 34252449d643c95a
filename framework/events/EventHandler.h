#pragma once
// A one-argument handler that compares equal to another made for the same operation on the same target.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Handle.h"

namespace Vexmor {

// What makes two handlers equal: the target and the member function, or the id of one callable.
struct HandlerKey {
    const void* target = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    uint64_t id = 0;
    bool operator==(const HandlerKey&) const = default;

    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
};

template <class T>
class EventHandler {
public:
    EventHandler() = default;
    // A scene object is held by reference, so a handler whose target is gone does nothing.
    template <class O>
    EventHandler(O* target, void (O::*method)(T&)) : _call(Bind(target, method)) {
        static_assert(sizeof(method) <= sizeof(HandlerKey::method));
        _key.target = target;
        std::memcpy(_key.method.data(), &method, sizeof(method));
    }
    // A callable: equal only to its own copies.
    template <class F>
    requires std::is_invocable_v<F, T&> EventHandler(F callable) : _call(std::move(callable)) {
        _key.id = HandlerKey::NextId();
    }

    void operator()(T& message) const { _call(message); }
    explicit operator bool() const { return static_cast<bool>(_call); }
    bool operator==(const EventHandler& other) const { return _key == other._key; }
    const HandlerKey& Key() const { return _key; }

private:
    template <class O>
    static std::function<void(T&)> Bind(O* target, void (O::*method)(T&)) {
        if constexpr (std::is_base_of_v<engine::Tracked, O>) {
            return [ref = engine::Ref<O>(target), method](T& m) {
                if (O* t = ref.Get()) (t->*method)(m);
            };
        } else {
            return [target, method](T& m) { (target->*method)(m); };
        }
    }

    HandlerKey _key;
    std::function<void(T&)> _call;
};

}  // namespace Vexmor
