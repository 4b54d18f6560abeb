// What the UI plug-in takes from outside without the registry: a stored
// DEVMODE part (any size claim), the spooler's event filter (any room claim
// within the bytes handed over), and free-form date and time texts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/LDateTime.h"
#include "ui_plugin/OemDocumentEvent.h"
#include "ui_plugin/OemUIDevMode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    uint8_t kind = data[0] % 3;
    ++data;
    --size;
    if (kind == 0) {
        // Two parts as Unidrv allocates them: 20 bytes each.
        OemUIDevMode in{}, out{};
        std::memcpy(&in, data, size < sizeof in ? size : sizeof in);
        if (size > sizeof in)
            std::memcpy(&out, data + sizeof in, size - sizeof in < sizeof out ? size - sizeof in : sizeof out);
        OEMDMPARAM param{};
        param.pOEMDMIn = &in;
        param.pOEMDMOut = &out;
        HandleOemUIDevMode(OEMDM_MERGE, &param);
        HandleOemUIDevMode(OEMDM_CONVERT, &param);
    } else if (kind == 1) {
        // The filter's bytes exactly as handed over.
        std::vector<uint8_t> filter(data, data + size);
        OemQueryFilter(filter.empty() ? nullptr : filter.data(), static_cast<ULONG>(filter.size()));
    } else {
        std::vector<char16_t> text(size / 2 + 1, 0);
        std::memcpy(text.data(), data, size / 2 * 2);
        LDateTime out;
        LDateTime::ParseLocaleDate(out, text.data());
        LDateTime::ParseIso(out, text.data());
        LDateTime day(1488931200);
        day.SetTimeOfDayText(text.data());
        LIsValidIsoDateTime(text.data());
    }
    return 0;
}
