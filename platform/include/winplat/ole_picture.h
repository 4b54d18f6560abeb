#pragma once
// OLE pictures: a BMP, JPEG or GIF read from a stream or a file into a
// picture object (IPicture) that owns the bitmap it decoded. get_Handle
// hands out that bitmap's handle: it lives as long as the picture, and the
// caller must not delete it.
#include <cstddef>

#include "winplat/com.h"
#include "winplat/stream.h"
#include "winplat/types.h"

typedef UINT OLE_HANDLE;
typedef LONG OLE_XPOS_HIMETRIC;
typedef LONG OLE_YPOS_HIMETRIC;
typedef LONG OLE_XSIZE_HIMETRIC;
typedef LONG OLE_YSIZE_HIMETRIC;
typedef DWORD OLE_COLOR;
typedef WCHAR* LPOLESTR;

#define PICTYPE_BITMAP 1

// CTL_E_INVALIDPICTURE: the data is no picture of a known format, or a
// damaged one. INET_E_DOWNLOAD_FAILURE: a URL (nothing is fetched).
#define CTL_E_INVALIDPICTURE WinplatMakeHresult(0x800A01E1u)
#define INET_E_DOWNLOAD_FAILURE WinplatMakeHresult(0x800C0008u)

// {7BF80980-BF32-101A-8BBB-00AA00300CAB}
constexpr IID IID_IPicture = {0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// The picture's methods in their interface order. A decoded picture is a
// bitmap (PICTYPE_BITMAP) without a palette; its size is in HIMETRIC
// (0.01 mm) at the screen's 96 dpi. Drawing, saving and the DC methods
// answer E_NOTIMPL.
struct IPicture : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* handle) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE* palette) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Type(SHORT* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                                             OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc,
                                             OLE_YSIZE_HIMETRIC cySrc, LPCRECT bounds) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_hPal(OLE_HANDLE palette) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurDC(HDC* dc) = 0;
    virtual HRESULT STDMETHODCALLTYPE SelectPicture(HDC dcIn, HDC* dcOut, OLE_HANDLE* bitmapOut) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_KeepOriginalFormat(BOOL* keep) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_KeepOriginalFormat(BOOL keep) = 0;
    virtual HRESULT STDMETHODCALLTYPE PictureChanged() = 0;
    virtual HRESULT STDMETHODCALLTYPE SaveAsFile(IStream* stream, BOOL saveMemCopy, LONG* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Attributes(DWORD* attributes) = 0;
};
typedef IPicture* LPPICTURE;

// Reads size bytes of the stream (0: to its end; at most 64 MiB) and
// decodes them (BMP, JPEG or GIF, told by their first bytes). runMode is
// not used. E_POINTER for a null stream or result, E_NOINTERFACE for an
// interface other than IPicture and IUnknown, CTL_E_INVALIDPICTURE for
// unknown, damaged or short data (nothing is made), a stream's error as it
// answers it.
HRESULT OleLoadPicture(LPSTREAM stream, LONG size, BOOL runMode, REFIID riid, LPVOID* picture);
// The same for a file named by its Windows path; a URL ("scheme://...")
// fails with INET_E_DOWNLOAD_FAILURE, a file that cannot be opened with its
// error as an HRESULT.
HRESULT OleLoadPicturePath(LPOLESTR path, LPUNKNOWN caller, DWORD reserved, OLE_COLOR colour, REFIID riid,
                           LPVOID* picture);

namespace winplat {
namespace test {

// Pictures alive now, for leak checks.
size_t CountLivePictures();

}  // namespace test
}  // namespace winplat
