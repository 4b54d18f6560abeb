#pragma once
// Module resources as C++ tables. A module exports the function
// WinplatModuleResources answering its table (as a DLL carries its resource
// section beside its code); LoadStringW finds the table of an instance
// through that export, or through RegisterModuleResources, by which a test
// gives a statically linked module's table an instance of its own.
#include <cstddef>

#include "winplat/types.h"

namespace winplat {

struct StringResource {
    UINT id;
    const WCHAR* text;
};

// One control of a dialog template: its id, class ("Button", "Static") and text.
struct DialogControlResource {
    UINT id;
    const WCHAR* className;
    const WCHAR* text;
};

struct DialogResource {
    UINT id;
    const WCHAR* caption;
    const DialogControlResource* controls;
    size_t controlCount;
};

// The version information block, as the texts of its string table.
struct VersionResource {
    const WCHAR* fileDescription;
    const WCHAR* fileVersion;
    const WCHAR* productName;
};

struct ModuleResources {
    const StringResource* strings;
    size_t stringCount;
    const DialogResource* dialogs;
    size_t dialogCount;
    const VersionResource* version;
    const char* manifest;  // the application manifest's XML, or null
};

typedef const ModuleResources*(CALLBACK* ModuleResourcesFunction)();

// Gives an instance a table (null takes it away again).
void RegisterModuleResources(HINSTANCE instance, const ModuleResources* resources);
// The table of an instance, or null.
const ModuleResources* FindModuleResources(HINSTANCE instance);
// A dialog template of an instance's table, or null.
const DialogResource* FindDialogResource(HINSTANCE instance, UINT id);

}  // namespace winplat

// Copies string `id` of the instance's table into buffer, at most
// max - 1 characters and never more than 259, terminated; answers the
// characters copied. 0 (and buffer "") for a missing string or table, with
// ERROR_RESOURCE_NAME_NOT_FOUND; 0 for a null buffer or max below 1.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int max);
