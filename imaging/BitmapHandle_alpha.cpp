// Preparing and drawing a bitmap's alpha.
#include <cstring>

#include "foundation/LArray.h"
#include "imaging/BitmapHandle.h"
#include "imaging/BitmapInfo256.h"

namespace {

// The palette colour that stands for "transparent" in 8-bit bitmaps.
bool IsKeyGrey(const RGBQUAD& c) { return c.rgbRed == 192 && c.rgbGreen == 192 && c.rgbBlue == 192; }

// Rows GetDIBits does not reach read as zeros.
void ClearBytes(LArray<BYTE>& bytes)
{
    // An LArray whose allocation failed holds nothing to clear.
    if (bytes.IsSet())
        std::memset(bytes.GetData(), 0, static_cast<size_t>(bytes.GetCount()));
}

}  // namespace

void BitmapHandle::PrepareAlpha()
{
    if (!handle)
        return;
    HDC screen = GetDC(nullptr);
    BitmapInfo256 info;
    // With no buffer and zero lines, GetDIBits fills only the header and colour table, giving
    // width, height and depth.
    if (!GetDIBits(screen, handle, 0, 0, nullptr, info.Get(), DIB_RGB_COLORS)) {
        ReleaseDC(nullptr, screen);
        return;
    }
    BITMAPINFOHEADER& header = info.header;
    const LONG width = header.biWidth;
    // A negative height marks a top-down bitmap; the header keeps the sign so rows come back in
    // the stored order.
    const LONG rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    HBITMAP made = nullptr;
    if (header.biBitCount == 32 && header.biSizeImage >= 4) {
        // Forcing BI_RGB makes GetDIBits return plain BGRA bytes rather than bit fields.
        header.biCompression = BI_RGB;
        // 32-bit rows need no padding, so width × rows × 4 bytes hold them all: 16 × 16 gives
        // 1024.
        LArray<BYTE> pixels(static_cast<uint64_t>(width) * static_cast<uint64_t>(rows) * 4);
        ClearBytes(pixels);
        void* bits = nullptr;
        if (pixels.IsSet() &&
            GetDIBits(screen, handle, 0, static_cast<UINT>(rows), pixels.GetData(), info.Get(), DIB_RGB_COLORS) &&
            (made = CreateDIBSection(screen, info.Get(), DIB_RGB_COLORS, &bits, nullptr, 0)) != nullptr) {
            BYTE* out = static_cast<BYTE*>(bits);
            const BYTE* in = pixels.GetConstData();
            for (uint64_t i = 0; i < pixels.GetCount(); i += 4) {
                const unsigned alpha = in[i + 3];
                // Premultiplied for AlphaBlend's per-pixel alpha: a channel of 200 with alpha 128
                // becomes 200 × 128 / 255 = 100.
                out[i] = static_cast<BYTE>(in[i] * alpha / 255);
                out[i + 1] = static_cast<BYTE>(in[i + 1] * alpha / 255);
                out[i + 2] = static_cast<BYTE>(in[i + 2] * alpha / 255);
                out[i + 3] = static_cast<BYTE>(alpha);
            }
        }
    } else if (header.biBitCount == 8 && header.biSizeImage != 0) {
        // 8-bit rows are padded to four bytes: width 10 gives stride 12.
        const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t(3);
        LArray<BYTE> indexes(static_cast<uint64_t>(stride) * static_cast<uint64_t>(rows));
        ClearBytes(indexes);
        if (indexes.IsSet() &&
            GetDIBits(screen, handle, 0, static_cast<UINT>(rows), indexes.GetData(), info.Get(), DIB_RGB_COLORS)) {
            BITMAPINFO target = {};
            // The new section keeps the source height with its sign, so its rows run in the same
            // order as the indexes that were read.
            target.bmiHeader = {sizeof(BITMAPINFOHEADER), width, header.biHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
            void* bits = nullptr;
            made = CreateDIBSection(screen, &target, DIB_RGB_COLORS, &bits, nullptr, 0);
            BYTE* out = static_cast<BYTE*>(bits);
            // made is tested for each row, so nothing is written when the section could not be
            // created.
            for (LONG y = 0; made && y < rows; ++y) {
                const BYTE* row = indexes.GetConstData() + static_cast<size_t>(y) * stride;
                for (LONG x = 0; x < width; ++x, out += 4) {
                    // Each index picks its entry from the colour table that the first GetDIBits
                    // filled.
                    const RGBQUAD& c = info.colours[row[x]];
                    // The key grey becomes all zeros, which under premultiplied alpha is fully
                    // transparent.
                    if (IsKeyGrey(c)) {
                        std::memset(out, 0, 4);
                    } else {
                        out[0] = c.rgbBlue, out[1] = c.rgbGreen, out[2] = c.rgbRed, out[3] = 255;
                    }
                }
            }
        }
    }
    ReleaseDC(nullptr, screen);
    // The bitmap is swapped only when a new section was made; otherwise the original stays.
    if (made)
        Replace(made);
}

void BitmapHandle::DrawAlpha(HDC target, int32_t x, int32_t y) const
{
    int32_t width = 0, height = 0;
    if (!GetSize(&width, &height))
        return;
    DrawAlphaStretched(target, x, y, width, height);
}

void BitmapHandle::DrawAlphaStretched(HDC target, int32_t x, int32_t y, int32_t width, int32_t height) const
{
    int32_t sourceWidth = 0, sourceHeight = 0;
    if (!GetSize(&sourceWidth, &sourceHeight))
        return;
    HDC memory = CreateCompatibleDC(target);
    if (!memory)
        return;
    // The previous object is selected back before the memory DC is deleted, so the bitmap is not
    // left selected in it.
    HGDIOBJ previous = SelectObject(memory, handle);
    // A constant alpha of 255 leaves each pixel's own alpha in charge; AC_SRC_ALPHA expects
    // premultiplied pixels such as PrepareAlpha makes.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // The whole source is stretched into the target rectangle; DrawAlpha passes the source's own
    // size, so it draws unscaled.
    AlphaBlend(target, x, y, width, height, memory, 0, 0, sourceWidth, sourceHeight, blend);
    SelectObject(memory, previous);
    DeleteDC(memory);
}
