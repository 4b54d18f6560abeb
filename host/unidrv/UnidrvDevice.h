#pragma once
// One device context of the Unidrv stand-in: the PDEV the plug-in is handed
// (UnidrvPdev, beginning with its DEVOBJ), the engine device, the default
// palette, the band surfaces of a page, the routing of the DDI functions,
// and Unidrv's band sequence: StartBanding erases the first band, each
// NextBand copies the finished band into the band store, hands it to the
// plug-in's ImageProcessing and moves on to the next band, whose origin it
// reports, until the page is done.
//
// A page of H rows in bands of B rows has ceil(H / B) bands; all but the
// last are B rows, the last holds the rest. Bands are 24-bit BGR surfaces,
// rows top to bottom, each row (width x 3 + 3) with the two low bits
// cleared bytes. Every band but a shorter last one is drawn on the page
// surface; the last one has a surface of its own over the same memory.
#include "host/unidrv/UnidrvBandStore.h"
#include "host/unidrv/UnidrvCallLog.h"
#include "host/unidrv/UnidrvDdiRouter.h"
#include "host/unidrv/UnidrvPdev.h"
#include "host/unidrv/UnidrvCairoRenderer.h"
#include "winplat/printoem.h"

class UnidrvDevice
{
public:
    explicit UnidrvDevice(UnidrvCallLog* log);
    ~UnidrvDevice();
    UnidrvDevice(const UnidrvDevice&) = delete;
    UnidrvDevice& operator=(const UnidrvDevice&) = delete;

    // Makes the engine device, the default PAL_BGR palette and the band
    // surfaces for a page of the given size in bands of bandHeight rows.
    // E_INVALIDARG for a size or band height below 1 or a page whose rows do
    // not fit in 32 bits, E_OUTOFMEMORY when memory or an engine object
    // cannot be had. Nothing is left made on failure.
    HRESULT Create(LONG pageWidth, LONG pageHeight, LONG bandHeight);
    // Frees what Create made. The DEVOBJ keeps its last values.
    void Destroy();

    DEVOBJ* GetDevObj() { return &pdev_.devobj; }
    DHPDEV GetDhpdev() { return reinterpret_cast<DHPDEV>(&pdev_); }
    HDEV GetHdev() const { return hdev_; }
    HPALETTE GetPalette() const { return palette_; }
    UnidrvCallLog& GetLog() { return *log_; }
    UnidrvDdiRouter& GetRouter() { return router_; }
    UnidrvBandStore& GetBandStore() { return bands_; }

    // The renderer Unidrv's drawing functions use; null selects the device's
    // own cairo renderer. The caller keeps a renderer of its own alive.
    void SetRenderer(UnidrvBandRenderer* renderer) { renderer_ = renderer ? renderer : &cairo_; }
    UnidrvBandRenderer& GetRenderer() { return *renderer_; }
    // The plug-in whose ImageProcessing receives the finished bands; null
    // hands them to nobody.
    void SetImageProcessing(IPrintOemUni2* plugin) { imageProcessing_ = plugin; }
    // Whether finished bands are copied into the band store (on by default).
    void SetKeepBandCopies(bool keep) { keepBands_ = keep; }

    LONG GetPageWidth() const { return pageWidth_; }
    LONG GetPageHeight() const { return pageHeight_; }
    LONG GetBandHeight() const { return bandHeight_; }
    ULONG GetBandCount() const { return bandCount_; }
    LONG GetStride() const { return stride_; }
    // The surface of a full band, which the document and page calls take.
    SURFOBJ* GetPageSurface() { return fullBand_; }
    // The band being drawn, its first row on the page, and whether banding
    // is under way.
    SURFOBJ* GetBandSurface() { return currentBand_; }
    LONG GetBandTop() const { return static_cast<LONG>(bandIndex_) * bandHeight_; }
    bool IsBanding() const { return banding_; }

    // Unidrv's band sequence, run by its own DDI functions.
    BOOL StartBanding(POINTL* origin);
    BOOL NextBand(POINTL* origin);
    // Something was drawn on the current band: it is not blank.
    void MarkBandDrawn() { bandDrawn_ = true; }

    // The device of a DHPDEV or of a surface's dhpdev; null when it is not a
    // live device of the stand-in (a foreign pointer is not read).
    static UnidrvDevice* FromDhpdev(DHPDEV dhpdev);
    static UnidrvDevice* FromSurface(SURFOBJ* pso);

    // What the engine calls to realise a brush drawn on one of the device's
    // surfaces: the routed DrvRealizeBrush.
    static BOOL RouteRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ* psoMask,
                                  XLATEOBJ* pxlo, ULONG iHatch);

private:
    void SelectBand(ULONG index);
    void HandOverBand();

    UnidrvPdev pdev_{};
    UnidrvCallLog* log_;
    UnidrvDdiRouter router_;
    UnidrvBandStore bands_;
    UnidrvCairoRenderer cairo_;
    UnidrvBandRenderer* renderer_ = &cairo_;
    IPrintOemUni2* imageProcessing_ = nullptr;
    bool keepBands_ = true;

    HDEV hdev_ = nullptr;
    HPALETTE palette_ = nullptr;
    BYTE* bits_ = nullptr;
    SURFOBJ* fullBand_ = nullptr;
    SURFOBJ* lastBand_ = nullptr;  // only when the last band is shorter
    SURFOBJ* currentBand_ = nullptr;

    LONG pageWidth_ = 0;
    LONG pageHeight_ = 0;
    LONG bandHeight_ = 0;
    LONG stride_ = 0;
    ULONG bandCount_ = 0;
    ULONG bandIndex_ = 0;
    bool banding_ = false;
    bool bandDrawn_ = false;
};
