// Bitmap surfaces and devices: creation, association, locking and deletion.
#include <cstdlib>
#include <new>

#include "engine_objects.h"
#include "winplat/engine.h"

namespace winplat {
namespace engine {
namespace {

// Runs only once a surface is deleted and its lock count is zero. EngDeleteSurface has already
// dropped the handle entry, so this removes the remaining entry keyed by the SURFOBJ address. The
// bits are freed only when this code allocated them; owned_bits is null for caller memory, and
// free of null does nothing.
void FreeSurface(EngineSurface* surface)
{
    // Until this line, Find on the SURFOBJ pointer still reaches a deleted but locked surface.
    // That is why DeleteBandSurface and EngUnlockSurface can still see it.
    RemoveAnyOwner<EngineSurface>(&surface->pub);
    std::free(surface->owned_bits);
    delete surface;
}

}  // namespace

// The handle is a fresh value from NewHandleValue, not the object's address. The device is
// caller-owned and is released with DeleteDevice. Returns null when allocation fails.
HDEV CreateDevice(DHPDEV dhpdev)
{
    EngineDevice* device = new (std::nothrow) EngineDevice{dhpdev};
    if (!device)
        return nullptr;
    void* handle = NewHandleValue();
    EnterObject(handle, Kind::Device, Owner::Caller, device);
    return static_cast<HDEV>(handle);
}

BOOL DeleteDevice(HDEV hdev)
{
    return DeleteCallerObject<EngineDevice>(hdev);
}

// Returns a locked SURFOBJ that must be released with DeleteBandSurface. If association or locking
// fails, the bitmap is deleted at once so no unreachable surface is left behind.
SURFOBJ* CreateBandSurface(HDEV hdev, SIZEL size, ULONG format, FLONG flags, PVOID bits, LONG stride)
{
    HSURF hsurf = reinterpret_cast<HSURF>(EngCreateBitmap(size, stride, format, flags, bits));
    if (!hsurf)
        return nullptr;
    // Associated with flHooks 0, so the surface records no hooks.
    SURFOBJ* pso = EngAssociateSurface(hsurf, hdev, 0) ? EngLockSurface(hsurf) : nullptr;
    if (!pso)
        EngDeleteSurface(hsurf);
    return pso;
}

BOOL DeleteBandSurface(SURFOBJ* pso)
{
    EngineSurface* surface = Find<EngineSurface>(pso);
    // A deleted surface that others still hold locked is still found through its SURFOBJ address,
    // so the deleted flag stops a second delete.
    if (!surface || surface->deleted)
        return FALSE;
    HSURF hsurf = surface->pub.hsurf;
    // The unlock comes first. When this was the only lock, EngDeleteSurface then frees the surface
    // immediately; otherwise freeing waits for the last EngUnlockSurface.
    EngUnlockSurface(pso);
    return EngDeleteSurface(hsurf);
}

}  // namespace engine
}  // namespace winplat

using winplat::engine::EngineDevice;
using winplat::engine::EngineSurface;

HBITMAP EngCreateBitmap(SIZEL sizl, LONG lWidth, ULONG iFormat, FLONG fl, PVOID pvBits)
{
    using namespace winplat::engine;
    ULONG bits_per_pixel = BitsPerPixel(iFormat);
    // Returns null when CreationFails() is true, when the format has no known bit depth, or when
    // either dimension is zero or negative.
    if (CreationFails() || bits_per_pixel == 0 || sizl.cx <= 0 || sizl.cy <= 0)
        return nullptr;
    // Each row's bytes are rounded up to whole bytes. Example: 24 bpp and cx 5 give (120 + 7) / 8
    // = 15 bytes. With no caller bits, the stride is rounded up to a multiple of 4, so 15 becomes
    // 16.
    ULONGLONG row_bytes = (static_cast<ULONGLONG>(sizl.cx) * bits_per_pixel + 7) / 8;
    ULONGLONG stride = pvBits ? static_cast<ULONGLONG>(lWidth) : (row_bytes + 3) & ~3ull;
    // With caller bits, lWidth is taken as the stride and must be positive and cover a whole row.
    if (pvBits && (lWidth <= 0 || stride < row_bytes))
        return nullptr;
    ULONGLONG total = stride * static_cast<ULONGLONG>(sizl.cy);
    // total must fit cjBits, a ULONG, and stride must fit lDelta, a signed LONG.
    if (total > 0xFFFFFFFFull || stride > 0x7FFFFFFFull)
        return nullptr;

    EngineSurface* surface = new (std::nothrow) EngineSurface;
    if (!surface)
        return nullptr;
    BYTE* bits = static_cast<BYTE*>(pvBits);
    if (!bits) {
        // Always zeroed, BMF_NOZEROINIT or not: no read of the surface can
        // see stale memory.
        surface->owned_bits = static_cast<BYTE*>(std::calloc(1, static_cast<size_t>(total)));
        if (!surface->owned_bits) {
            delete surface;
            return nullptr;
        }
        bits = surface->owned_bits;
    }
    bool top_down = (fl & BMF_TOPDOWN) != 0;
    void* handle = NewHandleValue();
    SURFOBJ& pub = surface->pub;
    pub.dhsurf = nullptr;
    pub.hsurf = static_cast<HSURF>(handle);
    pub.dhpdev = nullptr;
    pub.hdev = nullptr;
    pub.sizlBitmap = sizl;
    pub.cjBits = static_cast<ULONG>(total);
    pub.pvBits = bits;
    // For a bottom-up bitmap, pvScan0 is the last row in memory and lDelta is negative, so row y
    // is always pvScan0 + y * lDelta. Example: cy 4 and stride 16 give pvScan0 = bits + 48 and
    // lDelta = -16.
    pub.pvScan0 = top_down ? bits : bits + (sizl.cy - 1) * stride;
    pub.lDelta = top_down ? static_cast<LONG>(stride) : -static_cast<LONG>(stride);
    pub.iUniq = NextUniqueNumber();
    pub.iBitmapFormat = iFormat;
    pub.iType = STYPE_BITMAP;
    // Only these four flags are kept from fl.
    pub.fjBitmap = static_cast<USHORT>(fl & (BMF_TOPDOWN | BMF_NOZEROINIT | BMF_DONTCACHE | BMF_USERMEM));
    // The object is entered twice, under the SURFOBJ address and under the handle, so lookups by
    // either one find it.
    EnterObject(&pub, Kind::Surface, Owner::Caller, surface);
    EnterObject(handle, Kind::Surface, Owner::Caller, surface);
    return static_cast<HBITMAP>(handle);
}

// Overwrites any earlier association and hooks. Fails for an unknown device, or for a surface
// whose handle was already deleted.
BOOL EngAssociateSurface(HSURF hsurf, HDEV hdev, FLONG flHooks)
{
    EngineSurface* surface = winplat::engine::Find<EngineSurface>(hsurf);
    EngineDevice* device = winplat::engine::Find<EngineDevice>(hdev);
    if (!surface || !device)
        return FALSE;
    surface->pub.hdev = hdev;
    surface->pub.dhpdev = device->dhpdev;
    surface->hooks = flHooks;
    return TRUE;
}

SURFOBJ* EngLockSurface(HSURF hsurf)
{
    EngineSurface* surface = winplat::engine::Find<EngineSurface>(hsurf);
    if (!surface)
        return nullptr;
    // Every lock must be matched by EngUnlockSurface. A deleted surface is only freed when this
    // count returns to zero.
    ++surface->locks;
    return &surface->pub;
}

VOID EngUnlockSurface(SURFOBJ* pso)
{
    EngineSurface* surface = winplat::engine::Find<EngineSurface>(pso);
    // Unlocking a surface that has no locks does nothing.
    if (!surface || surface->locks == 0)
        return;
    if (--surface->locks == 0 && surface->deleted)
        winplat::engine::FreeSurface(surface);
}

BOOL EngDeleteSurface(HSURF hsurf)
{
    // Removing the handle entry makes hsurf unknown at once. The SURFOBJ stays valid for holders
    // of locks until the last unlock frees it.
    EngineSurface* surface = winplat::engine::RemoveAnyOwner<EngineSurface>(hsurf);
    if (!surface)
        return FALSE;
    surface->deleted = true;
    if (surface->locks == 0)
        winplat::engine::FreeSurface(surface);
    return TRUE;
}
