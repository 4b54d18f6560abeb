#pragma once
// The kernel handle table. Every kernel object the platform hands out as a
// HANDLE (files, events, processes, find handles, ...) derives from
// KernelObject and lives in this table until CloseHandle removes it; an
// object stays alive while any caller still holds a reference it looked up.
#include <cstddef>
#include <memory>

#include "winplat/types.h"

namespace winplat {

class KernelObject
{
public:
    virtual ~KernelObject() = default;
};

// Enters the object into the table and returns its new handle; never null
// and never INVALID_HANDLE_VALUE. Handle values are not reused.
HANDLE InsertHandle(std::shared_ptr<KernelObject> object);

// The object behind a handle, or null for a handle that is not open.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

// As LookupHandle, and null too when the object is not a T.
template <typename T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

// Removes a handle from the table; false when it was not open.
bool RemoveHandle(HANDLE handle);

// Handles open now, for tests that look for leaks.
size_t CountOpenHandles();

}  // namespace winplat
