#pragma once
// The DEVMODE of a job as Unidrv keeps it for its plug-ins: the public
// DEVMODEW, then in one block each plug-in's private part in the order the
// plug-ins are listed, every part beginning with its OEM_DMEXTRAHEADER
// (size, signature, version). dmDriverExtra counts all the parts.
//
// Each part is sized with OEMDM_SIZE and filled with OEMDM_DEFAULT by its
// own plug-in (through the DevMode method of its interface); with an
// earlier DEVMODE, the earlier part of the same signature is converted
// (OEMDM_CONVERT) and merged (OEMDM_MERGE).
#include <functional>
#include <string>
#include <vector>

#include "winplat/printoem.h"

// One plug-in's DevMode method: IPrintOemUni2::DevMode or IPrintOemUI2::DevMode.
struct PrintUiDevModePlugin {
    std::string name;
    std::function<HRESULT(DWORD mode, POEMDMPARAM param)> devMode;
};

// Finds the private part of a signature in a DEVMODE's private bytes by
// walking the parts' headers. The bytes are outside data: a part whose
// header does not fit, whose size is below the header's or runs past
// dmDriverExtra ends the walk. Null when no part of that signature is
// found; *size (may be null) receives the part's size.
const OEM_DMEXTRAHEADER* FindPrintUiDevModePart(const DEVMODEW* devMode, DWORD signature, DWORD* size = nullptr);

class PrintUiDevMode
{
public:
    PrintUiDevMode() = default;
    PrintUiDevMode(const PrintUiDevMode&) = delete;
    PrintUiDevMode& operator=(const PrintUiDevMode&) = delete;

    // Builds the DEVMODE: the public part (device name, paper, orientation;
    // an earlier DEVMODE's public fields when given), then the parts. A
    // failing DevMode call, a part smaller than its header or more private
    // bytes than dmDriverExtra counts fail with *error saying which.
    HRESULT Build(const std::vector<PrintUiDevModePlugin>& plugins, const WCHAR* printerName, SHORT paperSize,
                  SHORT orientation, const DEVMODEW* previous, std::string* error);

    DEVMODEW* GetPublic() { return block_.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(block_.data()); }
    // The whole block (public part and private bytes), as handed on.
    const std::vector<BYTE>& GetBytes() const { return block_; }
    // The private part of the plug-in at that index of Build's list; null
    // before a Build succeeded or for an index past the list.
    BYTE* GetPart(size_t index)
    {
        return index < offsets_.size() && offsets_.size() == plugins_ ? block_.data() + offsets_[index] : nullptr;
    }
    // The calls made, one line each ("vellumui OEMDM_SIZE 0x00000000").
    const std::vector<std::string>& GetCalls() const { return calls_; }

private:
    HRESULT Call(const PrintUiDevModePlugin& plugin, DWORD mode, const char* modeName, OEMDMPARAM* param,
                 std::string* error);

    std::vector<BYTE> block_;
    std::vector<DWORD> offsets_;  // of each plug-in's part in block_
    size_t plugins_ = 0;          // Build's plug-ins; offsets_ holds them all once it succeeded
    std::vector<std::string> calls_;
};
