// The private bytes of a stored DEVMODE as Unidrv's UI half walks them to
// find a plug-in's part: any sizes and signatures, dmDriverExtra the bytes
// there.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/printui/PrintUiDevMode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || size - 4 > 0xFFFF)
        return 0;
    DWORD signature = 0;
    std::memcpy(&signature, data, 4);
    std::vector<uint8_t> block(sizeof(DEVMODEW) + size - 4, 0);
    auto* dm = reinterpret_cast<DEVMODEW*>(block.data());
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmDriverExtra = static_cast<WORD>(size - 4);
    std::memcpy(block.data() + sizeof(DEVMODEW), data + 4, size - 4);
    DWORD found = 0;
    const OEM_DMEXTRAHEADER* part = FindPrintUiDevModePart(dm, signature, &found);
    if (part) {
        // The part found lies within the private bytes.
        const uint8_t* at = reinterpret_cast<const uint8_t*>(part);
        if (at < block.data() + sizeof(DEVMODEW) || at + found > block.data() + block.size())
            __builtin_trap();
    }
    return 0;
}
