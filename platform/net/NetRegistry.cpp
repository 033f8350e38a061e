/*
 * Keeps one process-wide table of message handlers and class names, and folds it into a hash. Add
 * and AddClass may run in either order: whichever comes second copies the class name into the
 * handler entry, matched by type. Find looks entries up by kind and id, while Hash and Entries
 * walk the same sorted maps, so registration order does not show in their results as long as no
 * key is registered twice.
 */
#include "platform/net/NetRegistry.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace platform {
namespace {

struct Table {
    std::map<std::pair<int, std::uint32_t>, NetHandlerEntry> handlers;
    std::map<std::string, int> classes;  // name -> channel
    std::map<std::type_index, std::string> classNames;
};

Table& State() {
    // Built on first use and never deleted, so registration can run during static initialisation
    // and lookups still work during exit.
    static Table* table = new Table;
    return *table;
}

std::uint32_t Fnv1a(std::string_view text, std::uint32_t hash) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

void NetRegistry::Add(NetHandlerEntry entry) {
    Table& t = State();
    if (auto name = t.classNames.find(entry.type); name != t.classNames.end()) {
        entry.className = name->second;
    }
    // A second registration of the same kind and id replaces the first.
    t.handlers[{static_cast<int>(entry.kind), entry.id}] = std::move(entry);
}

void NetRegistry::AddClass(std::type_index type, std::string_view name, int channel) {
    Table& t = State();
    t.classes[std::string(name)] = channel;
    t.classNames[type] = std::string(name);
    for (auto& [key, entry] : t.handlers) {
        if (entry.type == type) entry.className = std::string(name);
    }
}

const NetHandlerEntry* NetRegistry::Find(NetMessageKind kind, std::uint32_t id) {
    const Table& t = State();
    auto it = t.handlers.find({static_cast<int>(kind), id});
    return it == t.handlers.end() ? nullptr : &it->second;
}

std::uint32_t NetRegistry::Hash() {
    const Table& t = State();
    std::uint32_t hash = 2166136261u;
    for (const auto& [name, channel] : t.classes) {
        hash = Fnv1a(name + ":" + std::to_string(channel) + ";", hash);
    }
    for (const auto& [key, entry] : t.handlers) {
        char line[160];
        std::snprintf(line, sizeof line, "%d:%08x:%s;", key.first, key.second,
                      entry.className.c_str());
        // The running hash seeds the next piece, so the order of the pieces counts.
        hash = Fnv1a(line, hash);
    }
    return hash;
}

std::vector<NetHandlerEntry> NetRegistry::Entries() {
    std::vector<NetHandlerEntry> out;
    for (const auto& [key, entry] : State().handlers) out.push_back(entry);
    return out;
}

}  // namespace platform
