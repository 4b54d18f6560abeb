#pragma once
// The module loader: LoadLibraryW and GetProcAddress over the host's dynamic
// linker. A module named without a folder ("vellumdrv.dll", "vellumdrv") is
// the shared library lib<name>.so or <name>.so in the plug-in folder: the
// folders listed in $WINPLAT_MODULE_PATH (separated by ':'), else the folder
// that holds the platform library itself. A module named by a Windows path
// ("Z:\usr\lib\x86_64-linux-gnu\libz.so.1") is that file. The system DLLs
// (kernel32, user32, shell32, advapi32) are built into the platform: they
// always load and answer GetProcAddress from a table of the functions the
// system looks up.
//
// A module is loaded once per process and counted: every successful load
// adds one, FreeLibrary takes one off, and the last FreeLibrary unloads it.
// When the module exports DllMain(HINSTANCE, DWORD, LPVOID) it is called
// with DLL_PROCESS_ATTACH on the first load (a FALSE answer fails the load
// with ERROR_DLL_INIT_FAILED) and with DLL_PROCESS_DETACH on the last
// FreeLibrary, or at process exit (then with a non-null reserved argument)
// for a module still loaded. Thread notifications are not sent.
#include "winplat/types.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

// Ordinals in place of names: a "name" whose value fits in 16 bits.
#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))

typedef BOOL(WINAPI* PDLLMAIN)(HINSTANCE instance, DWORD reason, LPVOID reserved);

// Null with ERROR_MOD_NOT_FOUND when no such module exists,
// ERROR_BAD_EXE_FORMAT when the file is not a loadable library.
HMODULE LoadLibraryW(LPCWSTR name);
// The name in the ANSI code page.
HMODULE LoadLibraryA(LPCSTR name);
// An exported function by name (exact case) or by ordinal
// (MAKEINTRESOURCEA). Ordinals are answered by the system modules only.
// Null with ERROR_PROC_NOT_FOUND when it is not exported, ERROR_MOD_NOT_FOUND
// for a handle that is not a loaded module.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
// A module already loaded, without counting a load; a null name is the main
// program. The system modules are always loaded.
HMODULE GetModuleHandleW(LPCWSTR name);
// The module's file as a Windows path ("Z:\..."); a null module is the main
// program. A buffer too small receives as much as fits plus a terminator;
// the result is then `size` and the last error ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR file_name, DWORD size);
// Thread notifications are never sent, so this only checks the handle.
BOOL DisableThreadLibraryCalls(HMODULE module);
