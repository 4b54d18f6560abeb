#pragma once
// OemUIModule: the values vellumui keeps for the whole module. The object
// count follows the live COemUI2 objects and the lock count
// IClassFactory::LockServer; both change only by interlocked operations.
// The instance handle is kept from DllMain: it loads the module's strings
// and is the instance of its dialogs.
#include "winplat/types.h"

class OemUIModule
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
