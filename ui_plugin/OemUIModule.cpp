/*
 * Holds the module-wide counts of live objects and factory locks, and the instance handle, shared
 * by every thread that calls into the plug-in.
 */
#include "ui_plugin/OemUIModule.h"

#include <atomic>

#include "winplat/kernel.h"

namespace {

LONG volatile g_objects = 0;
LONG volatile g_locks = 0;
std::atomic<HINSTANCE> g_instance{nullptr};

}  // namespace

void OemUIModule::AddObject() { InterlockedIncrement(&g_objects); }

void OemUIModule::RemoveObject() { InterlockedDecrement(&g_objects); }

void OemUIModule::LockServer(bool lock)
{
    if (lock)
        InterlockedIncrement(&g_locks);
    else
        InterlockedDecrement(&g_locks);
}

bool OemUIModule::CanUnloadNow()
{
    // A compare-exchange of 0 with 0 changes nothing and serves as an atomic read; the two counts
    // are read separately, so one may change between the reads.
    return InterlockedCompareExchange(&g_objects, 0, 0) == 0 && InterlockedCompareExchange(&g_locks, 0, 0) == 0;
}

void OemUIModule::SetInstance(HINSTANCE instance) { g_instance.store(instance); }

HINSTANCE OemUIModule::GetInstance() { return g_instance.load(); }

LONG OemUIModule::GetObjectCount() { return InterlockedCompareExchange(&g_objects, 0, 0); }

LONG OemUIModule::GetLockCount() { return InterlockedCompareExchange(&g_locks, 0, 0); }
