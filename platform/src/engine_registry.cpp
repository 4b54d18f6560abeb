// The registry of live engine objects, and the engine's test hooks.
#include "engine_registry.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "winplat/testing.h"
#include "winplat/testing_strings.h"

namespace winplat {
namespace engine {
namespace {

// One registration: the kind checked on every lookup, the owner checked on removal, and the object
// the key stands for.
struct Entry {
    Kind kind;
    Owner owner;
    void* object;
};

struct Registry {
    std::mutex lock;
    std::unordered_map<const void*, Entry> entries;
    // Handle values lie far below any heap address, in steps of 4 as
    // Windows hands out handles.
    ULONG_PTR next_handle = 0x10000;
    ULONG next_unique = 1;
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry;  // outlives every static destructor
    return *registry;
}

// A batch limit of 0 means unlimited; all three switches start off.
std::atomic<ULONG> g_batch_limit{0};
std::atomic<bool> g_creation_fails{false};
std::atomic<bool> g_string_enum_fails{false};

}  // namespace

void EnterObject(const void* key, Kind kind, Owner owner, void* object)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // Entering a key already present replaces its entry rather than adding a second one.
    registry.entries[key] = Entry{kind, owner, object};
}

void* FindObject(const void* key, Kind kind)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto it = registry.entries.find(key);
    // A known key of another kind answers null just as an unknown one does, so a pointer of one
    // kind is never handed back as another.
    return it != registry.entries.end() && it->second.kind == kind ? it->second.object : nullptr;
}

void* RemoveObject(const void* key, Kind kind, const Owner* owner)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto it = registry.entries.find(key);
    // A null owner skips the owner check; a wrong kind or owner leaves the entry in place.
    if (it == registry.entries.end() || it->second.kind != kind || (owner && it->second.owner != *owner))
        return nullptr;
    void* object = it->second.object;
    registry.entries.erase(it);
    return object;
}

void* NewHandleValue()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    ULONG_PTR value = registry.next_handle;
    // Handles run 0x10000, 0x10004, 0x10008 and so on, each handed out once.
    registry.next_handle += 4;
    return reinterpret_cast<void*>(value);
}

ULONG NextUniqueNumber()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    ULONG value = registry.next_unique++;
    // After 0xFFFFFFFF is handed out, the counter goes to 1 instead of 0.
    if (registry.next_unique == 0)  // 0 means "not cacheable" to a driver
        registry.next_unique = 1;
    return value;
}

ULONG BatchLimit() { return g_batch_limit.load(); }

bool CreationFails() { return g_creation_fails.load(); }

bool StringEnumerationFails() { return g_string_enum_fails.load(); }

}  // namespace engine

namespace test {

// Caps each path and string enumeration batch at this many items; a path batch can still exceed it
// to keep a curve whole.
void SetEngineBatchLimit(ULONG items) { engine::g_batch_limit.store(items); }

void FailEngineCreation(bool fail) { engine::g_creation_fails.store(fail); }

void FailStringEnumeration(bool fail) { engine::g_string_enum_fails.store(fail); }

size_t CountLiveEngineObjects(EngineObjectKind kind)
{
    // An object entered under several keys (a surface's address and handle)
    // counts once.
    engine::Registry& registry = engine::TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // The lock is held for the whole scan, so entries cannot change while they are counted.
    std::unordered_set<const void*> objects;
    for (const auto& item : registry.entries) {
        if (item.second.kind == kind)
            objects.insert(item.second.object);
    }
    return objects.size();
}

}  // namespace test
}  // namespace winplat
