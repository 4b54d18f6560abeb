#pragma once
// LLibrary: a DLL loaded for the life of the holder (LoadLibraryA when made,
// FreeLibrary when it goes), for functions looked up at run time. Not
// copyable.
#include "winplat/loader.h"
#include "winplat/types.h"

class LLibrary
{
public:
    // name: the DLL's name in the ANSI code page.
    explicit LLibrary(const char* name) : module_(LoadLibraryA(name)) {}
    ~LLibrary();
    LLibrary(const LLibrary&) = delete;
    LLibrary& operator=(const LLibrary&) = delete;

    // Null when the DLL could not be loaded.
    HMODULE GetModule() const { return module_; }

    // Looks up a function by name, or by ordinal given as
    // MAKEINTRESOURCEA(n). function is set in every case (null when missing);
    // true when found.
    template <typename F>
    bool GetProc(const char* name, F& function) const
    {
        FARPROC proc = module_ ? GetProcAddress(module_, name) : nullptr;
        // Through the generic function type, which converts to any other.
        function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
        return function != nullptr;
    }

private:
    HMODULE module_;
};
