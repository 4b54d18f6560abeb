/*
 * Starts GDI+ in the constructor and builds a table of four encoder class identifiers; the
 * destructor gives the start-up token back. FillEncoders asks GDI+ for the count and size of its
 * encoder records, reads them into one block and copies the Clsid of each record whose description
 * matches a table entry. Any failure leaves the unfilled entries all zero, which GetEncoder also
 * returns for an index outside the table.
 */
#include "imaging/LGdiplusSession.h"

#include "foundation/LArray.h"
#include "winplat/crt.h"

namespace {

// The encoders' FormatDescription texts, by table index.
const WCHAR* const kDescriptions[LGdiplusSession::kEncoderCount] = {u"JPEG", u"GIF", u"TIFF", u"PNG"};

}  // namespace

LGdiplusSession::LGdiplusSession()
{
    Gdiplus::GdiplusStartupInput input(nullptr, FALSE, FALSE);
    // A token of 0 marks a failed start, so the destructor skips the shutdown.
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        token = 0;
    FillEncoders();
}

LGdiplusSession::~LGdiplusSession()
{
    if (token != 0) {
        Gdiplus::GdiplusShutdown(token);
        token = 0;
    }
}

const CLSID& LGdiplusSession::GetEncoder(int index) const
{
    if (index < 0 || index >= kEncoderCount)
        return GUID_NULL;
    return encoders[index];
}

void LGdiplusSession::FillEncoders()
{
    UINT count = 0;
    UINT size = 0;
    // The size check ensures that count records fit in the block before they are read.
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || count == 0 ||
        size < count * sizeof(Gdiplus::ImageCodecInfo))
        return;
    // new[] aligns the block for the records at its start.
    LArray<unsigned char> block(size);
    if (!block.IsSet())
        return;
    Gdiplus::ImageCodecInfo* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.GetData());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok)
        return;
    for (UINT i = 0; i < count; ++i) {
        const WCHAR* description = codecs[i].FormatDescription;
        if (!description)
            continue;
        for (int index = 0; index < kEncoderCount; ++index) {
            // There is no break, so a later record with the same description overwrites an earlier
            // one.
            if (crt::wcscmp(description, kDescriptions[index]) == 0)
                encoders[index] = codecs[i].Clsid;
        }
    }
}
