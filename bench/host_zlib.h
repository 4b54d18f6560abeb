#pragma once
// The host's zlib, found through the zlib linked into the benchmark,
// registered as the zlib DLL the PDF writer loads (HKLM Components key),
// for as long as the registration object lives; or, made with false, no
// zlib registered at all for that time, so that the writer writes plain
// streams.
#include <dlfcn.h>
#include <stdlib.h>
#include <zlib.h>

#include <string>

#include "winplat/registry.h"

class HostZlibRegistration
{
public:
    explicit HostZlibRegistration(bool withZlib = true)
    {
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Wendrak Software\\Components\\zlib1x64", 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key_, nullptr) != ERROR_SUCCESS) {
            key_ = nullptr;
            return;
        }
        RegDeleteValueW(key_, u"Path");
        if (!withZlib)
            return;
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&zlibVersion), &info) || !info.dli_fname)
            return;
        char* real = realpath(info.dli_fname, nullptr);
        std::u16string path = u"Z:";
        for (const char* c = real ? real : info.dli_fname; *c; ++c)
            path.push_back(*c == '/' ? u'\\' : static_cast<char16_t>(*c));
        free(real);
        registered_ = RegSetValueExW(key_, u"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                                     static_cast<DWORD>((path.size() + 1) * sizeof(char16_t))) == ERROR_SUCCESS;
    }
    ~HostZlibRegistration()
    {
        if (!key_)
            return;
        RegDeleteValueW(key_, u"Path");
        RegCloseKey(key_);
    }
    HostZlibRegistration(const HostZlibRegistration&) = delete;
    HostZlibRegistration& operator=(const HostZlibRegistration&) = delete;

    // Whether the writer will find zlib.
    bool IsRegistered() const { return registered_; }

private:
    HKEY key_ = nullptr;
    bool registered_ = false;
};
