/*
 * Keeps the process's handle table: constructing a Tracked takes a slot, and releasing it raises
 * the slot's generation so that old handles stop matching. The table mirrors its storage pointer
 * and size into two globals for the inline Tracked::Resolve; until the table is first built that
 * count is 0 and every handle resolves to null.
 */
#include "engine/core/Handle.h"

#include <vector>

namespace engine {

namespace detail {
const HandleSlot* handleSlots = nullptr;
uint32_t handleSlotCount = 0;
}  // namespace detail

namespace {

using Slot = detail::HandleSlot;

// One table for the process: handles are plain data and must resolve without a context.
struct HandleTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is none
    std::vector<uint32_t> free;

    HandleTable() { Publish(); }
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    void Publish() const {
        detail::handleSlots = slots.data();
        detail::handleSlotCount = static_cast<uint32_t>(slots.size());
    }

    Handle Allocate(Tracked* t) {
        uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back(Slot{});
            // Growing may move the vector's storage, so the globals must be refreshed; reusing a
            // slot changes neither address nor count.
            Publish();
        }
        slots[index].target = t;
        return Handle{index, slots[index].generation};
    }

    void Release(Handle h) {
        if (h.slot == 0 || h.slot >= slots.size()) return;
        Slot& s = slots[h.slot];
        // A stale generation makes a repeated release do nothing, so the destructor can follow an
        // earlier ReleaseHandle without freeing the slot twice.
        if (s.generation != h.generation) return;
        s.target = nullptr;
        // With slot 3 at generation 1, handle {3, 1} stops matching here and the slot's next owner
        // gets {3, 2}.
        ++s.generation;
        if (s.generation == 0) s.generation = 1;
        free.push_back(h.slot);
    }

    Tracked* Resolve(Handle h) const {
        if (h.slot == 0 || h.slot >= slots.size()) return nullptr;
        const Slot& s = slots[h.slot];
        return s.generation == h.generation ? s.target : nullptr;
    }
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

Tracked::Tracked() : _handle(Table().Allocate(this)) {}

Tracked::~Tracked() { ReleaseHandle(); }

bool Tracked::IsAlive() const { return Table().Resolve(_handle) == this; }

void Tracked::ReleaseHandle() { Table().Release(_handle); }

}  // namespace engine
