#pragma once
// vellumdrv's exports, the only symbols the shared library exposes:
// DllMain for the loader, the COM entry points Unidrv uses to reach
// COemUni2, and the graphics-driver entry points.
#include "winplat/ddi.h"
#include "winplat/guid.h"

#define OEM_EXPORT extern "C" __attribute__((visibility("default")))

// Process attach keeps the instance handle; process detach deletes the
// unload file (OemUnloadFile.h). Always TRUE.
OEM_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

// The class factory of CLSID_OEMRENDER asked for riid: E_POINTER for a null
// object; else *object is null first, and CLASS_E_CLASSNOTAVAILABLE for
// another class, E_OUTOFMEMORY, or the factory's QueryInterface answer.
OEM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object);
// S_OK when no COemUni2 lives and no lock is held, else S_FALSE.
OEM_EXPORT HRESULT DllCanUnloadNow();

// DRVQUERY_USERMODE: the DWORD 1 (4 bytes needed), a user-mode driver.
OEM_EXPORT BOOL DrvQueryDriverInfo(DWORD dwMode, PVOID pBuffer, DWORD cbBuf, PDWORD pcbNeeded);
// As plain DDI entry points: EnableDriver fills the table as
// COemUni2::EnableDriver does (FALSE for a null one); DisableDriver has no
// object whose services it could let go, and does nothing.
OEM_EXPORT BOOL EnableDriver(ULONG iEngineVersion, ULONG cj, DRVENABLEDATA* pded);
OEM_EXPORT VOID DisableDriver();
