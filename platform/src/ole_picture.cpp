// OLE pictures: the picture object over a decoded bitmap, and
// OleLoadPicture and OleLoadPicturePath reading the bytes for the decoders.
#include "winplat/ole_picture.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "picture_decode.h"
#include "winplat/file.h"
#include "winplat/gdi.h"

namespace {

// Raised in each Picture constructor and lowered in its destructor. Read only by
// test::CountLivePictures.
std::atomic<size_t> g_livePictures{0};

// Files and streams larger than this are refused rather than read.
constexpr size_t kLargestPictureFile = size_t(64) << 20;

// Reference-counted IPicture that owns one bitmap handle. It starts with one reference, which
// MakePicture hands to the caller. The last Release deletes it, and its destructor frees the
// bitmap.
class Picture final : public IPicture
{
public:
    Picture(HBITMAP bitmap, LONG width, LONG height) : bitmap_(bitmap), width_(width), height_(height)
    {
        ++g_livePictures;
    }

    // Only IUnknown and IPicture are answered, both with the same pointer plus one reference.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (riid != IID_IUnknown && riid != IID_IPicture) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<IPicture*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The decrement is atomic, so exactly one caller sees zero and deletes. The returned count
        // is the value after the decrement.
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // The handle stays owned by the picture and is deleted when the last reference goes.
    HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* handle) override
    {
        if (!handle)
            return E_POINTER;
        // GDI handles fit in 32 bits, as OLE_HANDLE expects.
        *handle = static_cast<OLE_HANDLE>(reinterpret_cast<uintptr_t>(bitmap_));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE* palette) override
    {
        if (!palette)
            return E_POINTER;
        *palette = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Type(SHORT* type) override
    {
        if (!type)
            return E_POINTER;
        *type = PICTYPE_BITMAP;
        return S_OK;
    }
    // Converts pixels to HIMETRIC at 96 dpi, rounding by adding half of 96. For example, 100
    // pixels gives (254000 + 48) / 96 = 2646.
    HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* width) override
    {
        if (!width)
            return E_POINTER;
        *width = Himetric(width_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* height) override
    {
        if (!height)
            return E_POINTER;
        *height = Himetric(height_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Render(HDC, LONG, LONG, LONG, LONG, OLE_XPOS_HIMETRIC, OLE_YPOS_HIMETRIC,
                                     OLE_XSIZE_HIMETRIC, OLE_YSIZE_HIMETRIC, LPCRECT) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE set_hPal(OLE_HANDLE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_CurDC(HDC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SelectPicture(HDC, HDC*, OLE_HANDLE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_KeepOriginalFormat(BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_KeepOriginalFormat(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PictureChanged() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SaveAsFile(IStream*, BOOL, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Attributes(DWORD* attributes) override
    {
        if (!attributes)
            return E_POINTER;
        *attributes = 0;
        return S_OK;
    }

private:
    // Private so only Release can destroy the object.
    ~Picture()
    {
        DeleteObject(bitmap_);
        --g_livePictures;
    }

    // Pixels at 96 dpi in 0.01 mm, rounded.
    static LONG Himetric(LONG pixels) { return static_cast<LONG>((static_cast<long long>(pixels) * 2540 + 48) / 96); }

    std::atomic<ULONG> references_{1};
    HBITMAP bitmap_;
    LONG width_;
    LONG height_;
};

// Decodes the bytes into a 32-bit top-down DIB section and a picture over it.
HRESULT MakePicture(const std::vector<BYTE>& bytes, REFIID riid, LPVOID* result)
{
    // Checked before decoding, so an unsupported interface costs no decode and leaves *result
    // untouched.
    if (riid != IID_IUnknown && riid != IID_IPicture)
        return E_NOINTERFACE;
    winplat::picture::DecodedPicture decoded;
    HRESULT hr = winplat::picture::DecodePicture(bytes.data(), bytes.size(), &decoded);
    if (FAILED(hr))
        return hr;
    BITMAPINFO info = {};
    // Negative height makes the section top-down, so row 0 is the top row. BI_RGB at 32 bits means
    // one DWORD per pixel.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), decoded.width, -decoded.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return E_OUTOFMEMORY;
    // Copies all of decoded.pixels into the section's bits, one DWORD each.
    std::memcpy(bits, decoded.pixels.data(), decoded.pixels.size() * sizeof(DWORD));
    // nothrow, so an allocation failure returns E_OUTOFMEMORY and the bitmap is deleted rather
    // than left behind.
    Picture* picture = new (std::nothrow) Picture(bitmap, decoded.width, decoded.height);
    if (!picture) {
        DeleteObject(bitmap);
        return E_OUTOFMEMORY;
    }
    *result = static_cast<IPicture*>(picture);
    return S_OK;
}

bool IsUrl(const WCHAR* path)
{
    for (const WCHAR* c = path; *c; ++c) {
        if (c[0] == u':' && c[1] == u'/' && c[2] == u'/')
            return c != path;
        const bool scheme = (*c >= u'a' && *c <= u'z') || (*c >= u'A' && *c <= u'Z') ||
                            (c != path && ((*c >= u'0' && *c <= u'9') || *c == u'+' || *c == u'-' || *c == u'.'));
        if (!scheme)
            return false;
    }
    return false;
}

}  // namespace

namespace winplat {
namespace test {

size_t CountLivePictures() { return g_livePictures.load(); }

}  // namespace test
}  // namespace winplat

HRESULT OleLoadPicture(LPSTREAM stream, LONG size, BOOL, REFIID riid, LPVOID* picture)
{
    if (!picture)
        return E_POINTER;
    *picture = nullptr;
    if (!stream)
        return E_POINTER;
    if (size < 0)
        return E_INVALIDARG;
    // Size 0 means read to the end. The limit is then 64 MiB + 1, so an over-large stream yields
    // one byte too many and is refused below.
    const size_t wanted = size ? static_cast<size_t>(size) : kLargestPictureFile + 1;
    std::vector<BYTE> bytes;
    // Each read asks for at most 64 KiB and never more than is still wanted.
    BYTE chunk[64 * 1024];
    while (bytes.size() < wanted) {
        const size_t left = wanted - bytes.size();
        ULONG read = 0;
        HRESULT hr = stream->Read(chunk, static_cast<ULONG>(left < sizeof chunk ? left : sizeof chunk), &read);
        if (FAILED(hr))
            return hr;
        bytes.insert(bytes.end(), chunk, chunk + read);
        // A zero-byte read or S_FALSE ends the stream; bytes from that last read are already kept.
        // A stream shorter than a given size just hands fewer bytes to the decoder.
        if (read == 0 || hr == S_FALSE)
            break;
    }
    if (bytes.size() > kLargestPictureFile)
        return CTL_E_INVALIDPICTURE;
    return MakePicture(bytes, riid, picture);
}

HRESULT OleLoadPicturePath(LPOLESTR path, LPUNKNOWN, DWORD, OLE_COLOR, REFIID riid, LPVOID* picture)
{
    if (!picture)
        return E_POINTER;
    *picture = nullptr;
    if (!path)
        return E_INVALIDARG;
    // Paths with a URL scheme fail without any download.
    if (IsUrl(path))
        return INET_E_DOWNLOAD_FAILURE;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return HRESULT_FROM_WIN32(GetLastError());
    LARGE_INTEGER length = {};
    std::vector<BYTE> bytes;
    HRESULT hr = S_OK;
    if (!GetFileSizeEx(file, &length)) {
        hr = HRESULT_FROM_WIN32(GetLastError());
    } else if (length.QuadPart < 0 || static_cast<ULONGLONG>(length.QuadPart) > kLargestPictureFile) {
        hr = CTL_E_INVALIDPICTURE;
    } else {
        bytes.resize(static_cast<size_t>(length.QuadPart));
        DWORD read = 0;
        // The whole file is read in one ReadFile, and a short read counts as failure. An empty
        // file skips the read and goes to the decoder with no bytes.
        if (!bytes.empty() && (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                               read != bytes.size())) {
            const DWORD error = GetLastError();
            // A failed read with no error code set becomes E_FAIL.
            hr = error ? HRESULT_FROM_WIN32(error) : E_FAIL;
        }
    }
    // Closed on every path once opened, before any error is returned.
    CloseHandle(file);
    if (FAILED(hr))
        return hr;
    return MakePicture(bytes, riid, picture);
}
