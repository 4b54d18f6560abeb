// The namespace of named kernel objects.
#include <mutex>
#include <unordered_map>

#include "kernel_names.h"

namespace winplat {
namespace {

struct NameTable {
    std::mutex lock;
    // Weak, so that closing the last handle frees the object and its name.
    std::unordered_map<std::u16string, std::weak_ptr<KernelObject>> objects;
};

NameTable& Names()
{
    static NameTable* table = new NameTable;  // outlives every static destructor
    return *table;
}

}  // namespace

std::shared_ptr<KernelObject> FindOrEnterNamedObject(const std::u16string& name,
                                                     std::shared_ptr<KernelObject> created,
                                                     bool* existed)
{
    NameTable& table = Names();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.objects.find(name);
    if (it != table.objects.end()) {
        if (std::shared_ptr<KernelObject> live = it->second.lock()) {
            *existed = true;
            return live;
        }
        it->second = created;
    } else {
        // Names of closed objects are dropped as new ones arrive.
        for (auto old = table.objects.begin(); old != table.objects.end();)
            old = old->second.expired() ? table.objects.erase(old) : std::next(old);
        table.objects.emplace(name, created);
    }
    *existed = false;
    return created;
}

}  // namespace winplat
