// A printer's stored document defaults as the registry gives them back:
// any bytes. Those taken as a DEVMODE are the earlier DEVMODE of a job's,
// whose parts a plug-in converts and merges.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/printui/PrintUiDevMode.h"
#include "host/printui/PrintUiDocumentDefaults.h"

namespace {

constexpr DWORD kSignature = 0x574E4453;
constexpr DWORD kPartSize = 20;

// A plug-in that copies what its part's header claims, within both parts'
// sizes, and writes its own size and signature, as a careful plug-in does.
HRESULT DevMode(DWORD mode, POEMDMPARAM param)
{
    auto* out = static_cast<BYTE*>(param->pOEMDMOut);
    switch (mode) {
    case OEMDM_SIZE:
        param->cbBufSize = kPartSize;
        return S_OK;
    case OEMDM_DEFAULT: {
        const DWORD part[5] = {kPartSize, kSignature, 1, 0, 0};
        std::memcpy(out, part, sizeof part);
        return S_OK;
    }
    case OEMDM_CONVERT:
    case OEMDM_MERGE: {
        DWORD claimed = 0;
        std::memcpy(&claimed, param->pOEMDMIn, sizeof claimed);
        std::memcpy(out, param->pOEMDMIn, claimed < kPartSize ? claimed : kPartSize);
        // Whatever the stored part claimed, the part written is this plug-in's.
        const DWORD header[2] = {kPartSize, kSignature};
        std::memcpy(out, header, sizeof header);
        return S_OK;
    }
    default:
        return E_FAIL;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!CheckPrintUiDevModeBytes(data, size))
        return 0;
    // As LoadPrintUiDocumentDefaults keeps them: at least a DEVMODEW long.
    std::vector<BYTE> bytes(data, data + size);
    if (bytes.size() < sizeof(DEVMODEW))
        bytes.resize(sizeof(DEVMODEW), 0);
    const auto* previous = reinterpret_cast<const DEVMODEW*>(bytes.data());
    GetPrintUiOrientation(bytes, DMORIENT_PORTRAIT);
    PrintUiDevMode devMode;
    std::string error;
    if (FAILED(devMode.Build({{"fuzz", DevMode}}, u"Vellum", 9, DMORIENT_PORTRAIT, previous, &error)))
        __builtin_trap();
    if (!FindPrintUiDevModePart(devMode.GetPublic(), kSignature))
        __builtin_trap();
    return 0;
}
