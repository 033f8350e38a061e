#include "platform/core/Object.h"

#include <vector>

namespace platform {
namespace {

struct SlotEntry {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Slot 0 is never used, so an empty handle reads as none.
struct SlotTable {
    std::vector<SlotEntry> entries{SlotEntry{}};
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

// Never destroyed: objects that still live when the process exits may run their destructors
// after other statics are gone, and they must still find the table.
SlotTable& Table() {
    static SlotTable* table = new SlotTable;
    return *table;
}

}  // namespace

Object::Object() {
    SlotTable& t = Table();
    if (t.free.empty()) {
        t.entries.push_back(SlotEntry{});
        _slot = static_cast<std::uint32_t>(t.entries.size() - 1);
    } else {
        _slot = t.free.back();
        t.free.pop_back();
    }
    t.entries[_slot].object = this;
    _generation = t.entries[_slot].generation;
    ++t.live;
}

Object::~Object() {
    SlotTable& t = Table();
    SlotEntry& e = t.entries[_slot];
    e.object = nullptr;
    ++e.generation;  // every handle to this object now reads as none
    t.free.push_back(_slot);
    --t.live;
}

Object* Object::Lookup(std::uint32_t slot, std::uint32_t generation) {
    const SlotTable& t = Table();
    if (slot >= t.entries.size()) return nullptr;
    const SlotEntry& e = t.entries[slot];
    return e.generation == generation ? e.object : nullptr;
}

std::size_t Object::LiveCount() { return Table().live; }

}  // namespace platform
