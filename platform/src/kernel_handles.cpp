// The kernel handle table and CloseHandle.
#include <mutex>
#include <unordered_map>

#include "kernel_object.h"
#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/testing.h"

namespace winplat {
namespace {

// Maps each handle value to shared ownership of its object, so an open handle keeps its object
// alive.
struct HandleTable {
    std::mutex lock;
    std::unordered_map<ULONG_PTR, std::shared_ptr<KernelObject>> objects;
    // Values are multiples of 4, as Windows hands them out.
    ULONG_PTR next = 0x100;
};

HandleTable& Table()
{
    // The table is never destroyed, so handles still work during static destruction.
    static HandleTable* table = new HandleTable;  // outlives every static destructor
    return *table;
}

}  // namespace

HANDLE InsertHandle(std::shared_ptr<KernelObject> object)
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    ULONG_PTR value = table.next;
    // Values are never reused: the first handle is 0x100, the next is 0x104, and so on.
    table.next += 4;
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle)
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.objects.find(reinterpret_cast<ULONG_PTR>(handle));
    // The caller gets its own reference, so the object stays alive even if the handle is closed
    // meanwhile.
    return it == table.objects.end() ? nullptr : it->second;
}

bool RemoveHandle(HANDLE handle)
{
    // Declared before the guard, so it is destroyed after the lock is released. The object's
    // destructor therefore runs without the table lock and may itself use the table.
    std::shared_ptr<KernelObject> removed;  // released outside the lock
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.objects.find(reinterpret_cast<ULONG_PTR>(handle));
    if (it == table.objects.end())
        return false;
    removed = std::move(it->second);
    table.objects.erase(it);
    return true;
}

size_t CountOpenHandles()
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return table.objects.size();
}

}  // namespace winplat

BOOL CloseHandle(HANDLE handle)
{
    // Closing an unknown or already closed handle fails with ERROR_INVALID_HANDLE.
    if (!winplat::RemoveHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

namespace winplat {
namespace test {

size_t CountOpenKernelHandles() { return winplat::CountOpenHandles(); }

}  // namespace test
}  // namespace winplat
