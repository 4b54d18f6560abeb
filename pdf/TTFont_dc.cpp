// Reading a table through GDI: the font selected into the DC serves the
// table's bytes, which are parsed straight from the one buffer.
#include "foundation/LCheckedAlloc.h"
#include "foundation/LStreamInstance.h"
#include "pdf/TTFont.h"
#include "winplat/gdi_font.h"

bool TTFont::ReadTableFromDC(HDC dc, uint32_t tag)
{
    // GetFontData takes the tag with its characters in reading order in
    // memory, which on a little-endian machine is the byte-swapped number.
    DWORD table = ((tag & 0xFF) << 24) | ((tag & 0xFF00) << 8) | ((tag >> 8) & 0xFF00) | (tag >> 24);
    DWORD size = GetFontData(dc, table, 0, nullptr, 0);
    if (size == GDI_ERROR)
        return false;
    LArray<unsigned char> buffer;
    if (size > 0) {
        if (!buffer.Reallocate(size))
            return false;
        DWORD got = GetFontData(dc, table, 0, buffer.GetData(), size);
        if (got == GDI_ERROR || got > size)
            return false;
        buffer.SetCount(got);
    }
    LMemoryReadStreamInstance stream;
    stream.GetReader().Attach(buffer.GetConstData(), buffer.GetCount());
    bool ok = ReadTable(stream, tag, buffer.GetCount());
    stream.GetReader().Clear();
    return ok;
}
