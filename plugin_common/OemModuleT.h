#pragma once
// OemModuleT<Module>: the values a plug-in keeps for the whole module, one
// set per plug-in (class OemModule : public OemModuleT<OemModule>). The
// object count follows the plug-in's live COM objects and the lock count
// IClassFactory::LockServer; both change only by interlocked operations,
// so any thread may create and release objects. The instance handle is
// kept from DllMain: it loads the module's resources.
#include <atomic>

#include "winplat/kernel.h"

template <typename Module>
class OemModuleT
{
public:
    static void AddObject() { InterlockedIncrement(&objects_); }
    static void RemoveObject() { InterlockedDecrement(&objects_); }
    // lock true takes a lock, false lets one go.
    static void LockServer(bool lock)
    {
        if (lock)
            InterlockedIncrement(&locks_);
        else
            InterlockedDecrement(&locks_);
    }
    // No live object and no lock.
    static bool CanUnloadNow() { return GetObjectCount() == 0 && GetLockCount() == 0; }

    static void SetInstance(HINSTANCE instance) { instance_.store(instance); }
    static HINSTANCE GetInstance() { return instance_.load(); }

    // For tests.
    static LONG GetObjectCount() { return InterlockedCompareExchange(&objects_, 0, 0); }
    static LONG GetLockCount() { return InterlockedCompareExchange(&locks_, 0, 0); }

private:
    static inline LONG volatile objects_ = 0;
    static inline LONG volatile locks_ = 0;
    static inline std::atomic<HINSTANCE> instance_{nullptr};
};
