/*
 * Counts the module's live objects and its class-factory locks, changing each only through
 * interlocked increments and decrements, and keeps the instance handle; the module may unload only
 * while both counts read zero.
 */
#include "render_plugin/OemModule.h"

#include "winplat/kernel.h"

namespace {

LONG volatile g_objects = 0;
LONG volatile g_locks = 0;
HINSTANCE g_instance = nullptr;

}  // namespace

void OemModule::AddObject() { InterlockedIncrement(&g_objects); }

void OemModule::RemoveObject() { InterlockedDecrement(&g_objects); }

void OemModule::LockServer(bool lock)
{
    if (lock)
        InterlockedIncrement(&g_locks);
    else
        InterlockedDecrement(&g_locks);
}

bool OemModule::CanUnloadNow()
{
    // Exchanging 0 for 0 changes nothing, so each call serves as an atomic read of its count.
    return InterlockedCompareExchange(&g_objects, 0, 0) == 0 && InterlockedCompareExchange(&g_locks, 0, 0) == 0;
}

void OemModule::SetInstance(HINSTANCE instance) { g_instance = instance; }

HINSTANCE OemModule::GetInstance() { return g_instance; }

LONG OemModule::GetObjectCount() { return InterlockedCompareExchange(&g_objects, 0, 0); }

LONG OemModule::GetLockCount() { return InterlockedCompareExchange(&g_locks, 0, 0); }
