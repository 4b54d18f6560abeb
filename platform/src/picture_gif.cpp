// GIF pictures on giflib, read from memory record by record: the first
// image only, its size checked against the logical screen and the limit
// before any row is read, interlaced rows put in their places.
#include <gif_lib.h>

#include <cstring>

#include "picture_decode.h"

namespace winplat {
namespace picture {
namespace {

// The read position of the giflib callback. at counts the bytes already handed out and never
// exceeds size.
struct MemoryInput {
    const BYTE* data;
    size_t size;
    size_t at;
};

int ReadInput(GifFileType* gif, GifByteType* buffer, int wanted)
{
    MemoryInput* input = static_cast<MemoryInput*>(gif->UserData);
    const size_t left = input->size - input->at;
    // Copies at most what is left: a short or negative request is honoured as far as the bytes
    // allow, 0 once they are used up, and nothing is ever read past size.
    const size_t n = wanted < 0 ? 0 : static_cast<size_t>(wanted) < left ? static_cast<size_t>(wanted) : left;
    std::memcpy(buffer, input->data + input->at, n);
    input->at += n;
    return static_cast<int>(n);
}

// The transparent index of a graphic control extension, or -1.
int TransparentIndex(const GifByteType* extension)
{
    GraphicsControlBlock block;
    // extension[0] is the block's length. A graphic control block shorter than 4 bytes is treated
    // as having no transparent index.
    if (!extension || extension[0] < 4 || DGifExtensionToGCB(extension[0], extension + 1, &block) != GIF_OK)
        return -1;
    return block.TransparentColor;
}

HRESULT ReadFirstImage(GifFileType* gif, DecodedPicture* picture)
{
    // The logical screen is checked first, because the output buffer is the screen's size.
    // Example: 5000 × 4000 = 20,000,000 is more than 2^24 and is refused.
    if (gif->SWidth <= 0 || gif->SHeight <= 0 ||
        static_cast<long long>(gif->SWidth) * gif->SHeight > kLargestPicture)
        return kInvalidPicture;
    // The latest graphic control extension before the image sets this value. -1 matches no pixel
    // index, since a GifPixelType index cannot be negative.
    int transparent = -1;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) != GIF_OK)
            return kInvalidPicture;
        if (record == TERMINATE_RECORD_TYPE)
            return kInvalidPicture;  // no image at all
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* extension = nullptr;
            if (DGifGetExtension(gif, &code, &extension) != GIF_OK)
                return kInvalidPicture;
            if (code == GRAPHICS_EXT_FUNC_CODE)
                transparent = TransparentIndex(extension);
            // All of the extension's remaining sub-blocks must be consumed before the next record
            // type can be read.
            while (extension)
                if (DGifGetExtensionNext(gif, &extension) != GIF_OK)
                    return kInvalidPicture;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif) != GIF_OK)
            return kInvalidPicture;
        const GifImageDesc& desc = gif->Image;
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        // The image must lie inside the screen, so the row writes below stay inside pixels.
        // Example: on a screen 100 wide, Left 90 with Width 20 reaches 110 and is refused.
        if (!map || !map->Colors || map->ColorCount <= 0 || desc.Width <= 0 || desc.Height <= 0 ||
            desc.Left < 0 || desc.Top < 0 || static_cast<long long>(desc.Left) + desc.Width > gif->SWidth ||
            static_cast<long long>(desc.Top) + desc.Height > gif->SHeight)
            return kInvalidPicture;
        std::vector<GifPixelType> line(static_cast<size_t>(desc.Width));
        // Starting from 0 leaves the screen outside the image transparent black.
        std::vector<DWORD> pixels(static_cast<size_t>(gif->SWidth) * static_cast<size_t>(gif->SHeight), 0);
        // Interlaced rows come in four passes: every 8th from 0, every 8th
        // from 4, every 4th from 2, every 2nd from 1.
        static const int kStart[4] = {0, 4, 2, 1};
        static const int kStep[4] = {8, 8, 4, 2};
        const int passes = desc.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int start = desc.Interlace ? kStart[pass] : 0;
            const int step = desc.Interlace ? kStep[pass] : 1;
            // Example: an interlaced image of height 10 reads rows 0, 8; then 4; then 2, 6; then
            // 1, 3, 5, 7, 9. Each row is read exactly once, in the order giflib delivers the
            // lines.
            for (int y = start; y < desc.Height; y += step) {
                if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK)
                    return kInvalidPicture;
                DWORD* row = pixels.data() + static_cast<size_t>(desc.Top + y) * static_cast<size_t>(gif->SWidth) +
                             static_cast<size_t>(desc.Left);
                for (int x = 0; x < desc.Width; ++x) {
                    const int index = line[static_cast<size_t>(x)];
                    if (index == transparent)
                        continue;
                    // An index past the colour map fails the whole decode, for example index 20 in
                    // a 16-entry map.
                    if (index >= map->ColorCount)
                        return kInvalidPicture;
                    const GifColorType& c = map->Colors[index];
                    row[x] = 0xFF000000u | DWORD(c.Red) << 16 | DWORD(c.Green) << 8 | c.Blue;
                }
            }
        }
        // picture is written only here, so a decode that fails leaves it untouched.
        picture->width = gif->SWidth;
        picture->height = gif->SHeight;
        picture->pixels = std::move(pixels);
        return S_OK;
    }
}

}  // namespace

HRESULT DecodeGif(const BYTE* data, size_t size, DecodedPicture* picture)
{
    MemoryInput input = {data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, ReadInput, &error);
    if (!gif)
        return kInvalidPicture;
    const HRESULT result = ReadFirstImage(gif, picture);
    // The handle is closed on every path once DGifOpen succeeds; input lives on this stack frame
    // until then.
    DGifCloseFile(gif, &error);
    return result;
}

}  // namespace picture
}  // namespace winplat
