#pragma once
// OemModule: the values vellumdrv keeps for the whole module. The object
// count follows the live COemUni2 objects and the lock count
// IClassFactory::LockServer; both change only by interlocked operations, so
// any thread may create and release objects. The module's instance handle is
// kept from process attach.
//
// The job state of the hooks (one document at a time per process) belongs
// beside these values, in a class of its own.
#include "winplat/types.h"

class OemModule
{
public:
    static void AddObject();
    static void RemoveObject();
    // lock true takes a lock, false lets one go.
    static void LockServer(bool lock);
    // No live object and no lock.
    static bool CanUnloadNow();

    static void SetInstance(HINSTANCE instance);
    static HINSTANCE GetInstance();

    // For tests.
    static LONG GetObjectCount();
    static LONG GetLockCount();
};
