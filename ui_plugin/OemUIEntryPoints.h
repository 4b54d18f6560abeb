#pragma once
// vellumui's exports, the only symbols the shared library exposes: DllMain
// for the loader, the COM entry points Unidrv uses to reach COemUI2, and
// the module's resource table.
#include "winplat/guid.h"
#include "winplat/resources.h"
#include "winplat/types.h"

#define OEM_UI_EXPORT extern "C" __attribute__((visibility("default")))

// Keeps the instance handle when none is kept yet and at every process
// attach; nothing else. Always TRUE.
OEM_UI_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
// The class factory of CLSID_OEMUI asked for riid: E_POINTER for a null
// object; else *object is null first, and CLASS_E_CLASSNOTAVAILABLE for
// another class, E_OUTOFMEMORY, or the factory's QueryInterface answer.
OEM_UI_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object);
// S_OK when no COemUI2 lives and no lock is held, else S_FALSE.
OEM_UI_EXPORT HRESULT DllCanUnloadNow();
// The string table, dialog template, version information and manifest.
OEM_UI_EXPORT const winplat::ModuleResources* WinplatModuleResources();
