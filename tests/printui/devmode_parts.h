#pragma once
// The plug-ins' private parts of a DEVMODE, found by signature, as bytes.
#include <vector>

#include "host/printui/PrintUiDevMode.h"

namespace vtest {

inline constexpr DWORD kUiSignature = 0x574E4453;      // "WNDS"
inline constexpr DWORD kRenderSignature = 0x4D534654;  // the rendering plug-in's

// The part of dm that signature marks, header and all; none if it holds none.
inline std::vector<BYTE> PartBytes(const DEVMODEW* dm, DWORD signature)
{
    DWORD size = 0;
    const OEM_DMEXTRAHEADER* part = FindPrintUiDevModePart(dm, signature, &size);
    if (!part)
        return {};
    const BYTE* bytes = reinterpret_cast<const BYTE*>(part);
    return std::vector<BYTE>(bytes, bytes + size);
}

}  // namespace vtest
