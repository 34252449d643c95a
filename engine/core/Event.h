#pragma once
// Event<Args...>: handlers held as (owner, member function), skipped once their owner is gone.

#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

template <class... A>
class Event {
public:
    // Adds a member-function handler. The same pair may be added twice and is then called twice.
    template <class O>
    requires std::is_base_of_v<Tracked, O>
    void Add(O& owner, void (O::*method)(A...)) {
        Entry e;
        e.owner = static_cast<Tracked&>(owner).GetHandle();
        e.thunk = &CallMember<O>;
        StoreMethod(e, method);
        _entries.push_back(std::move(e));
    }

    // Adds a callable owned by owner; returns an id for RemoveCallback. Callables do not compare equal.
    int AddCallback(const Tracked& owner, std::function<void(A...)> callback) {
        Entry e;
        e.owner = owner.GetHandle();
        e.callback = std::make_shared<std::function<void(A...)>>(std::move(callback));
        int id = e.id = ++_nextId;
        _entries.push_back(std::move(e));
        return id;
    }

    // Removes the last added equal handler (same owner, same member function).
    template <class O>
    requires std::is_base_of_v<Tracked, O>
    void Remove(O& owner, void (O::*method)(A...)) {
        Entry probe;
        probe.owner = static_cast<Tracked&>(owner).GetHandle();
        probe.thunk = &CallMember<O>;
        StoreMethod(probe, method);
        for (size_t i = _entries.size(); i-- > 0;) {
            if (SameMember(_entries[i], probe)) {
                _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    template <class O>
    bool Contains(O& owner, void (O::*method)(A...)) const {
        Entry probe;
        probe.owner = static_cast<Tracked&>(owner).GetHandle();
        probe.thunk = &CallMember<O>;
        StoreMethod(probe, method);
        for (const Entry& e : _entries)
            if (SameMember(e, probe)) return true;
        return false;
    }

    void RemoveCallback(int id) {
        std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
    }

    // Drops every handler of one owner.
    void RemoveOwner(const Tracked& owner) {
        Handle h = owner.GetHandle();
        std::erase_if(_entries, [h](const Entry& e) { return e.owner == h; });
    }

    void Clear() { _entries.clear(); }
    size_t Count() const { return _entries.size(); }

    // Calls every handler whose owner lives, from a snapshot taken at the start of the call.
    void operator()(A... args) const { Invoke(args...); }

    void Invoke(A... args) const {
        if (_entries.empty()) return;
        // One reused snapshot buffer per nesting depth, so a steady dispatch allocates nothing.
        static int depth = 0;
        std::vector<Entry>& copy = CopyBuffer(depth);
        copy.assign(_entries.begin(), _entries.end());
        ++depth;
        struct DepthGuard {
            int& d;
            std::vector<Entry>& c;
            ~DepthGuard() {
                --d;
                c.clear();
            }
        } guard{depth, copy};
        for (const Entry& e : copy) {
            Tracked* owner = Tracked::Resolve(e.owner);
            if (!owner) continue;
            if (e.callback)
                (*e.callback)(args...);
            else
                e.thunk(owner, e.method, args...);
        }
    }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        Handle owner;
        void (*thunk)(Tracked*, const MethodBytes&, A...) = nullptr;
        MethodBytes method{};
        std::shared_ptr<std::function<void(A...)>> callback;
        int id = 0;
    };

    template <class M>
    static void StoreMethod(Entry& e, M method) {
        static_assert(sizeof(M) <= sizeof(MethodBytes), "member function pointer too large");
        std::memcpy(e.method.data(), &method, sizeof(M));
    }

    template <class O>
    static void CallMember(Tracked* owner, const MethodBytes& bytes, A... args) {
        void (O::*method)(A...);
        std::memcpy(&method, bytes.data(), sizeof(method));
        (static_cast<O*>(owner)->*method)(args...);
    }

    static bool SameMember(const Entry& a, const Entry& b) {
        return !a.callback && a.owner == b.owner && a.thunk == b.thunk && a.method == b.method;
    }

    static std::vector<Entry>& CopyBuffer(int depth) {
        static std::deque<std::vector<Entry>> buffers;  // deque: growing keeps outer buffers in place
        if (static_cast<size_t>(depth) >= buffers.size()) buffers.resize(static_cast<size_t>(depth) + 1);
        return buffers[static_cast<size_t>(depth)];
    }

    std::vector<Entry> _entries;
    int _nextId = 0;
};

}  // namespace engine
