#pragma once
// The module instance handle of the DLL this library is linked into, stored
// by its entry point at process attach; the window classes of the
// notification windows are registered under it.
#include "winplat/types.h"

HINSTANCE LGetModuleInstance();
void LSetModuleInstance(HINSTANCE instance);
