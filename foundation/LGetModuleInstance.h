#pragma once
// The instance handle of the module that holds the library's code: the DLL
// entry point stores it at process attach (LSetModuleInstance); the
// resource loaders and window classes of the library look things up in it.
// Null until it is set (a program's own resources are then the main
// program's, as a null instance means to the loader).
#include "winplat/types.h"

HINSTANCE LGetModuleInstance();
void LSetModuleInstance(HINSTANCE instance);
