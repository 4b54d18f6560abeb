#pragma once
// OemPdev: vellumdrv's object for one device context, from EnablePDEV to
// DisablePDEV; Unidrv's DEVOBJ holds it as pdevOEM. It keeps Unidrv's own
// entry points of the 30 hooked DDI functions (the hooks call through
// them), the device y of the band being rendered, and the page captured from
// Unidrv's rendered bands.
//
// The captured page is the bands' bytes in the order Unidrv delivers them:
// 24-bit BGR pixels, rows top to bottom, each row (width x 3 + 3) with the
// two low bits cleared bytes. A band is taken only when it is 24-bit, has a
// positive height and the first band's width, brings at least rows x stride
// bytes and fits in the buffer; otherwise the page is lost: no later band of
// it is stored, and HasCapturedPage answers false until the next page starts.
//
// Per page: the StartPage hook sets the band top to 0 and may switch capture
// on (it stays on for the device context); the first band taken restarts the
// counters; the SendPage hook reads the page only while HasCapturedPage
// answers true (the first GetCaptureBytes bytes of the buffer are then the
// page, GetCaptureRows rows of the first band's width) and ends it
// (EndCapturedPage); the EndDoc hook frees the buffer (FreeCaptureBuffer).
// Unidrv calls one device context one at a time, so there is no lock.
#include "foundation/LArray.h"
#include "winplat/ddi.h"
#include "winplat/gdi_records.h"
#include "winplat/printoem.h"

class OemPdev
{
public:
    // The 30 hooked DDI functions: the first 29 in alphabetical order of
    // their names, QueryDeviceSupport last.
    static constexpr ULONG kHookCount = 30;
    static const ULONG kHookedIndices[kHookCount];
    // The capture buffer reserved for a new device context.
    static constexpr uint64_t kReservedBufferBytes = 12317184;

    OemPdev() = default;
    OemPdev(const OemPdev&) = delete;
    OemPdev& operator=(const OemPdev&) = delete;

    // The object of a DEVOBJ, of a DHPDEV (which is the DEVOBJ's address),
    // or of a surface's dhpdev; null when there is none.
    static OemPdev* FromDevObj(const DEVOBJ* devobj);
    static OemPdev* FromDhpdev(DHPDEV dhpdev);
    static OemPdev* FromSurface(const SURFOBJ* pso);

    // ---- Unidrv's entry points ------------------------------------------

    // The slot of a hooked DDI index in kHookedIndices; -1 for another one.
    static int GetSlot(ULONG index);
    // Stores function for a hooked index; ignores any other index.
    void SetUnidrvHook(ULONG index, PFN function);
    // SetUnidrvHook for every entry of Unidrv's table, in order.
    void StoreUnidrvHooks(const DRVENABLEDATA* table);
    // Unidrv's function of a DDI index; null when Unidrv has none or the
    // index is not hooked.
    PFN GetUnidrvHook(ULONG index) const;

    // ---- Band position --------------------------------------------------

    LONG GetBandTop() const { return bandTop_; }
    void SetBandTop(LONG top) { bandTop_ = top; }
    // After DrvNextBand: the next band starts rows further down.
    void AdvanceBandTop(LONG rows) { bandTop_ += rows; }

    // ---- Page capture ---------------------------------------------------

    // Makes the buffer hold exactly kReservedBufferBytes when it holds fewer
    // (contents not kept); false, with the buffer empty, when the memory
    // cannot be had. Called before any band arrives.
    bool ReservePageBuffer();

    // The rows of a page as the device declared them (GDIINFO's
    // ulVertRes): the first band of a page sizes the buffer for that many
    // rows of its own row size before it is copied, so that a page is not
    // grown band by band; a page of more rows grows as before.
    void SetPageRows(ULONG rows) { pageRows_ = rows; }
    void SetCaptureOn(bool on) { captureOn_ = on; }
    bool IsCaptureOn() const { return captureOn_; }

    // One rendered band. Nothing while capture is off. Otherwise the band is
    // checked as the class comment says and appended, as white (0xFF)
    // bytes when blank (its bits are then not read and may be null); a band
    // without a header or, unless blank, without bits loses the page. True
    // when the band was stored.
    bool CaptureBand(const BYTE* bits, const BITMAPINFOHEADER* header, bool blank);

    // The first band of the current page has arrived.
    bool IsCaptureStarted() const { return captureStarted_; }
    // Every band of the current page was stored: the first GetCaptureBytes
    // bytes of the buffer are the page.
    bool HasCapturedPage() const
    {
        return captureStarted_ && !captureLost_ && captureRows_ > 0 && captureBuffer_.GetCount() >= captureBytes_;
    }
    // The page has been consumed; the next band starts a new one.
    void EndCapturedPage() { captureStarted_ = false; }
    // Frees the buffer's memory; a page still being captured is lost.
    void FreeCaptureBuffer()
    {
        captureBuffer_.Resize(0);
        captureLost_ = captureStarted_;
    }

    DWORD GetCaptureRows() const { return captureRows_; }
    DWORD GetCaptureBytes() const { return captureBytes_; }
    DWORD GetCaptureWritten() const { return captureWritten_; }
    // The header of the page's first band: its width, bit count and
    // resolution describe the page image.
    const BITMAPINFOHEADER& GetFirstBandHeader() const { return firstBandHeader_; }
    const BYTE* GetCaptureData() const { return captureBuffer_.GetConstData(); }
    uint64_t GetCaptureBufferSize() const { return captureBuffer_.GetCount(); }

    // Carries a capture under way over from the device context that this
    // one replaces: the page's bytes, counters, first header and capture
    // switch (not the band top or the entry points). Nothing when old has
    // not started a page or is this object. False, with this object's state
    // unaltered, when the buffer cannot be made large enough.
    bool TakeCaptureFrom(const OemPdev& old);

private:
    PFN unidrv_[kHookCount] = {};
    bool captureStarted_ = false;
    bool captureOn_ = false;
    bool captureLost_ = false;  // a band of the page could not be stored
    DWORD captureBytes_ = 0;
    DWORD captureRows_ = 0;
    DWORD captureWritten_ = 0;  // the offset of the next band
    ULONG pageRows_ = 0;
    LArray<unsigned char> captureBuffer_;
    BITMAPINFOHEADER firstBandHeader_{};
    LONG bandTop_ = 0;
};
