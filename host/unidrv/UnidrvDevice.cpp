/*
 * Creates and runs one device: its PDEV, registered so a DHPDEV can be checked before use, its
 * engine device, palette and band surfaces over one shared buffer, and the band sequence.
 * StartBanding selects and erases band 0. Each NextBand copies the finished band into the store,
 * hands it to the plug-in's ImageProcessing and selects the next band, until the last one ends the
 * page. Create must succeed before banding, and Destroy undoes Create at any point.
 */
#include "host/unidrv/UnidrvDevice.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "host/unidrv/UnidrvDescribe.h"
#include "winplat/engine.h"
#include "winplat/engine_build.h"

namespace {

// 288 dots per inch in the pixels per metre of a DIB header.
constexpr LONG kPixelsPerMetre = 11339;

// The devices alive in the process. A DHPDEV is looked up here before it
// is read, so a foreign pointer is refused without being touched.
std::mutex g_liveLock;
// The pdev_ of every constructed device, guarded by g_liveLock.
std::vector<const UnidrvPdev*> g_live;

}  // namespace

// Registration happens here, not in Create, so the DHPDEV resolves from construction on, before
// any engine object exists.
UnidrvDevice::UnidrvDevice(UnidrvCallLog* log) : log_(log), router_(log)
{
    pdev_.devobj.dwSize = sizeof(DEVOBJ);
    pdev_.signature = kUnidrvPdevSignature;
    pdev_.device = this;
    std::lock_guard<std::mutex> lock(g_liveLock);
    g_live.push_back(&pdev_);
}

// The signature is cleared before the pdev_ leaves g_live.
UnidrvDevice::~UnidrvDevice()
{
    Destroy();
    pdev_.signature = 0;
    std::lock_guard<std::mutex> lock(g_liveLock);
    g_live.erase(std::remove(g_live.begin(), g_live.end(), &pdev_), g_live.end());
}

HRESULT UnidrvDevice::Create(LONG pageWidth, LONG pageHeight, LONG bandHeight)
{
    Destroy();
    // The width limit keeps width x 3 + 3 within a LONG, so the stride cannot overflow.
    if (pageWidth < 1 || pageHeight < 1 || bandHeight < 1 || pageWidth > 0x7FFFFFFF / 3 - 3)
        return E_INVALIDARG;
    // A row rounded up to four bytes, for example width 5 gives 15 + 3 = 18, masked to 16.
    LONG stride = (pageWidth * 3 + 3) & ~3;
    // A band taller than the page is cut to the page.
    LONG rows = bandHeight < pageHeight ? bandHeight : pageHeight;
    ULONGLONG bytes = static_cast<ULONGLONG>(stride) * static_cast<ULONGLONG>(rows);
    if (bytes > 0xFFFFFFFFull)
        return E_INVALIDARG;

    pageWidth_ = pageWidth;
    pageHeight_ = pageHeight;
    bandHeight_ = rows;
    stride_ = stride;
    // For example, 1000 rows in bands of 300 give 4 bands, the last of 100 rows. With 900 rows,
    // lastRows equals rows and no last surface is made.
    bandCount_ = static_cast<ULONG>((pageHeight + rows - 1) / rows);
    LONG lastRows = pageHeight - static_cast<LONG>(bandCount_ - 1) * rows;

    hdev_ = winplat::engine::CreateDevice(GetDhpdev());
    // GDI realises the pattern brushes of the device's surfaces through the
    // routed DrvRealizeBrush: the plug-in's hook, or Unidrv's own.
    if (hdev_)
        winplat::engine::SetDeviceBrushRealizer(hdev_, &UnidrvDevice::RouteRealizeBrush);
    palette_ = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
    // Zeroed: a band read before any banding erased it is black, not what
    // the allocator last held.
    bits_ = static_cast<BYTE*>(std::calloc(1, static_cast<size_t>(bytes)));
    if (hdev_ && bits_)
        fullBand_ = winplat::engine::CreateBandSurface(hdev_, SIZEL{pageWidth, rows}, BMF_24BPP, BMF_TOPDOWN,
                                                       bits_, stride);
    if (fullBand_ && lastRows != rows)
        lastBand_ = winplat::engine::CreateBandSurface(hdev_, SIZEL{pageWidth, lastRows}, BMF_24BPP, BMF_TOPDOWN,
                                                       bits_, stride);
    // Any missing piece undoes all of it through Destroy, so Create leaves nothing half made.
    if (!hdev_ || !palette_ || !bits_ || !fullBand_ || (lastRows != rows && !lastBand_)) {
        Destroy();
        return E_OUTOFMEMORY;
    }
    currentBand_ = fullBand_;
    // hEngine is set only on success.
    pdev_.devobj.hEngine = hdev_;
    return S_OK;
}

void UnidrvDevice::Destroy()
{
    // Each object is freed only if present, so this also runs on a partly made device. Surfaces go
    // before the bits and the device they sit on.
    if (lastBand_)
        winplat::engine::DeleteBandSurface(lastBand_);
    if (fullBand_)
        winplat::engine::DeleteBandSurface(fullBand_);
    std::free(bits_);
    if (palette_)
        EngDeletePalette(palette_);
    if (hdev_)
        winplat::engine::DeleteDevice(hdev_);
    // currentBand_ points at one of the two surfaces, so it is cleared with them.
    lastBand_ = fullBand_ = currentBand_ = nullptr;
    bits_ = nullptr;
    palette_ = nullptr;
    hdev_ = nullptr;
    banding_ = false;
    bandIndex_ = 0;
}

UnidrvDevice* UnidrvDevice::FromDhpdev(DHPDEV dhpdev)
{
    const UnidrvPdev* pdev = reinterpret_cast<const UnidrvPdev*>(dhpdev);
    std::lock_guard<std::mutex> lock(g_liveLock);
    // Only a pointer found in g_live is read, and then its signature must match too.
    if (std::find(g_live.begin(), g_live.end(), pdev) == g_live.end())
        return nullptr;
    return pdev->signature == kUnidrvPdevSignature ? pdev->device : nullptr;
}

UnidrvDevice* UnidrvDevice::FromSurface(SURFOBJ* pso) { return pso ? FromDhpdev(pso->dhpdev) : nullptr; }

// The engine calls this for brushes on the device's surfaces. It finds the device from the
// target's dhpdev and fails if there is none.
BOOL UnidrvDevice::RouteRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ* psoMask,
                                     XLATEOBJ* pxlo, ULONG iHatch)
{
    UnidrvDevice* device = FromSurface(psoTarget);
    return device ? device->router_.RealizeBrush(pbo, psoTarget, psoPattern, psoMask, pxlo, iHatch) : FALSE;
}

void UnidrvDevice::SelectBand(ULONG index)
{
    bandIndex_ = index;
    // Only the final band of a page with a shorter last band uses lastBand_.
    currentBand_ = index + 1 == bandCount_ && lastBand_ ? lastBand_ : fullBand_;
    bandDrawn_ = false;
    // Every band is erased before drawing, because all bands share one buffer.
    renderer_->EraseBand(currentBand_);
}

BOOL UnidrvDevice::StartBanding(POINTL* origin)
{
    if (!fullBand_ || !origin)
        return FALSE;
    // A new page starts with an empty band store.
    bands_.Clear();
    banding_ = true;
    SelectBand(0);
    *origin = POINTL{0, 0};
    return TRUE;
}

BOOL UnidrvDevice::NextBand(POINTL* origin)
{
    if (!origin)
        return FALSE;
    // Without StartBanding there is no band: {-1,-1} and FALSE.
    if (!banding_) {
        *origin = POINTL{-1, -1};
        return FALSE;
    }
    // The finished band is handed over before deciding whether another follows.
    HandOverBand();
    // After the last band, for example bandIndex_ 3 of 4, banding stops and {-1,-1} with TRUE ends
    // the page.
    if (bandIndex_ + 1 >= bandCount_) {
        banding_ = false;
        currentBand_ = fullBand_;
        *origin = POINTL{-1, -1};
        return TRUE;
    }
    SelectBand(bandIndex_ + 1);
    *origin = POINTL{0, GetBandTop()};
    return TRUE;
}

void UnidrvDevice::HandOverBand()
{
    SURFOBJ* band = currentBand_;
    LONG top = GetBandTop();
    bool blank = !bandDrawn_;
    // The copy is taken first: the plug-in may change the bits it is handed.
    size_t copy = keepBands_ ? bands_.Add(band, top, blank) : 0;
    // Without a plug-in the hand-over is only logged. A kept copy stays with its consumed state
    // unset.
    if (!imageProcessing_) {
        log_->Add(UnidrvCaller::Host, kUnidrvNoIndex, "ImageProcessing",
                  UnidrvFormat("band %u not handed over", bandIndex_));
        return;
    }
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = band->sizlBitmap.cx;
    header.biHeight = band->sizlBitmap.cy;  // positive; the rows lie top to bottom all the same
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // The whole band's bytes, for example a stride of 16 by 100 rows gives 1600.
    header.biSizeImage = static_cast<DWORD>(band->lDelta) * static_cast<DWORD>(band->sizlBitmap.cy);
    header.biXPelsPerMeter = kPixelsPerMetre;
    header.biYPelsPerMeter = kPixelsPerMetre;
    IPPARAMS params{};
    params.dwSize = sizeof(IPPARAMS);
    params.ptOffset = POINT{0, top};
    params.bBanding = TRUE;
    params.bBlankBand = blank ? TRUE : FALSE;
    PBYTE result = nullptr;
    size_t entry = log_->Add(UnidrvCaller::Host, kUnidrvNoIndex, "ImageProcessing",
                             UnidrvFormat("band %u top %d rows %d%s", bandIndex_, top, band->sizlBitmap.cy,
                                          blank ? " blank" : ""));
    HRESULT hr = imageProcessing_->ImageProcessing(&pdev_.devobj, static_cast<PBYTE>(band->pvScan0), &header,
                                                   nullptr, 0, &params, &result);
    log_->SetResult(entry, hr);
    // "consumed" follows only from result being non-null, whatever hr says.
    log_->AppendDetail(entry, result ? "consumed" : "not consumed");
    if (keepBands_)
        bands_.SetConsumed(copy, SUCCEEDED(hr) && result != nullptr);
}
