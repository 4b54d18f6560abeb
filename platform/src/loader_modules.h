#pragma once
// The loader's internals: the system modules built into the platform and
// the mapping of module names onto the host's shared libraries.
#include <string>

#include "winplat/types.h"

namespace winplat {
namespace loader {

// One function a system module answers GetProcAddress with; ordinal 0 when
// it has none.
struct SystemExport {
    const char* name;
    WORD ordinal;
    FARPROC function;
};

struct SystemModule {
    const char* file_name;  // "kernel32.dll"
    const SystemExport* exports;
    size_t export_count;
};

// The system module of a bare name ("shell32", "SHELL32.DLL"), or null.
const SystemModule* FindSystemModule(const std::u16string& name);
// The function a system module exports under a name or an ordinal
// (a MAKEINTRESOURCEA value), or null.
FARPROC FindSystemExport(const SystemModule& module, const char* name);
// Whether the handle is one of the system modules.
const SystemModule* SystemModuleOfHandle(HMODULE handle);
inline HMODULE HandleOfSystemModule(const SystemModule& module)
{
    return reinterpret_cast<HMODULE>(const_cast<SystemModule*>(&module));
}

// A bare module name in the form the loader compares: lower case, a trailing
// '.' and a ".dll" extension dropped ("VellumDrv.DLL" gives "vellumdrv").
std::u16string ModuleBaseName(const std::u16string& name);
// The same base name of a host library file ("libvellumdrv.so" gives
// "vellumdrv", "libz.so.1" gives "z").
std::u16string HostLibraryBaseName(const std::string& host_file);
// Whether a module name names a file by path (it holds '\', '/' or ':').
bool IsModulePath(const std::u16string& name);

// The host file of a module name: a bare name is looked up in the plug-in
// folders as given, as lib<base>.so and as <base>.so, without regard to case;
// a path is mapped as a Windows path. ERROR_MOD_NOT_FOUND when there is no
// such file.
DWORD FindModuleFile(const std::u16string& name, std::string* host_path);

}  // namespace loader
}  // namespace winplat
