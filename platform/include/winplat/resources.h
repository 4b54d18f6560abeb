#pragma once
// Module resources as C++ tables. A module exports the function
// WinplatModuleResources answering its table (as a DLL carries its resource
// section beside its code); LoadStringW finds the table of an instance
// through that export, or through RegisterModuleResources, by which a test
// gives a statically linked module's table an instance of its own.
#include <cstddef>

#include "winplat/loader.h"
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

// A resource of bytes, compiled in from a file (winplat_embed_files in
// platform/CMakeLists.txt): a bitmap (RT_BITMAP) is a .bmp file, of which
// FindResourceW answers the packed DIB after the 14-byte file header, as
// the resource compiler keeps it; an icon (RT_GROUP_ICON) is a whole .ico
// file; any other type (a number such as 800, or a name) its bytes as they
// are. Type and name are numbers (MAKEINTRESOURCEW) or texts.
struct DataResource {
    const WCHAR* type;
    const WCHAR* name;
    const BYTE* bytes;
    size_t size;
};

struct ModuleResources {
    const StringResource* strings;
    size_t stringCount;
    const DialogResource* dialogs;
    size_t dialogCount;
    const VersionResource* version;
    const char* manifest;  // the application manifest's XML, or null
    const DataResource* data;
    size_t dataCount;
};

typedef const ModuleResources*(CALLBACK* ModuleResourcesFunction)();

// Gives an instance a table (null takes it away again).
void RegisterModuleResources(HINSTANCE instance, const ModuleResources* resources);
// The table of an instance, or null.
const ModuleResources* FindModuleResources(HINSTANCE instance);
// A dialog template of an instance's table, or null.
const DialogResource* FindDialogResource(HINSTANCE instance, UINT id);

// The data resource of an instance's table, by type and name; null when
// there is none. A text name matches without regard to case, and "#123"
// stands for the number 123, as FindResourceW takes them.
const DataResource* FindDataResource(HINSTANCE instance, const WCHAR* name, const WCHAR* type);
// The bytes of a data resource as FindResourceW hands them out (a bitmap
// without its file header); false when a bitmap is shorter than a file
// header.
bool DataResourceBytes(const DataResource& resource, const BYTE** bytes, size_t* size);

}  // namespace winplat

// Resource types.
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)

WINPLAT_DECLARE_HANDLE(HRSRC);

// The data resource of a module's table (null module: the main program's
// table, as registered): null with ERROR_RESOURCE_NAME_NOT_FOUND (also
// ERROR_RESOURCE_TYPE_NOT_FOUND when no resource has the type).
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// The resource's bytes as a handle; LockResource answers their address.
// The bytes are the module's: read-only, never freed. Null for a null
// resource.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Nothing to free: the bytes live in the module.
BOOL FreeResource(HGLOBAL data);

// Copies string `id` of the instance's table into buffer, at most
// max - 1 characters and never more than 259, terminated; answers the
// characters copied. 0 (and buffer "") for a missing string or table, with
// ERROR_RESOURCE_NAME_NOT_FOUND; 0 for a null buffer or max below 1.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int max);
