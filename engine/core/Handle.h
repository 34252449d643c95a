#pragma once
// Index-and-generation handles: a reference that reads as none once its target is gone.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// Slot 0 is never used, so a default handle is none.
struct Handle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return slot != 0; }
};

// Thrown when a reference that is none is used.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Tracked;

namespace detail {
// The process's handle table, read inline because resolving is on every per-frame path. Slot 0 is none.
struct HandleSlot {
    Tracked* target = nullptr;
    uint32_t generation = 1;
};
extern const HandleSlot* handleSlots;
extern uint32_t handleSlotCount;
}  // namespace detail

// Anything a handle can name: scene objects, components, and long-lived services that own event handlers.
class Tracked {
public:
    Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked();

    Handle GetHandle() const { return _handle; }
    // False once the engine has released it (its destroy hooks have run).
    bool IsAlive() const;

    // Resolves a handle to its target, or null when the target is gone.
    static Tracked* Resolve(Handle handle) {
        if (handle.slot >= detail::handleSlotCount) return nullptr;
        const detail::HandleSlot& s = detail::handleSlots[handle.slot];
        return s.generation == handle.generation ? s.target : nullptr;
    }

protected:
    // Makes every handle to this read as none, before the memory goes.
    void ReleaseHandle();

private:
    Handle _handle;
};

// A typed handle to a Tracked thing. Using one that is none throws MissingReference.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _handle(target ? static_cast<const Tracked*>(target)->GetHandle() : Handle{}) {}
    Ref(T& target) : _handle(static_cast<const Tracked&>(target).GetHandle()) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // Null when none or gone.
    T* Get() const {
        Tracked* t = Tracked::Resolve(_handle);
        return t ? static_cast<T*>(t) : nullptr;
    }
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return _handle == other._handle; }
    bool operator==(const T* other) const { return Get() == other; }

    Handle GetHandle() const { return _handle; }
    void Reset() { _handle = {}; }

    // A handle of unknown type, checked by dynamic_cast.
    static Ref FromHandle(Handle h) {
        Ref r;
        if (auto* t = dynamic_cast<T*>(Tracked::Resolve(h))) r._handle = h;
        return r;
    }

private:
    T& Checked() const {
        T* t = Get();
        if (!t) throw MissingReference("a reference that is none was used");
        return *t;
    }
    Handle _handle;
};

template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.Get()));
}

}  // namespace engine
