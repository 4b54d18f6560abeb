// PdfDocument: construction, the header, page size and coordinates, and the
// small helpers on resource lists and texts.
#include "pdf/PdfDocument.h"

#include "foundation/LFormatString.h"
#include "foundation/LListIterator.h"
#include "foundation/LNumeric.h"
#include "foundation/LPaperSizeTable.h"
#include "pdf/PdfPageFormat.h"
#include "pdf/PdfWinAnsi.h"

namespace {

constexpr int32_t kDefaultDpi = 72;
constexpr int32_t kDefaultWidth = 595;
constexpr int32_t kDefaultHeight = 842;
// The paper used when the asked paper's size comes out as 0.
constexpr int32_t kFallbackPaperId = 5;  // A4
// Bytes reserved up front, so that the first path appends grow nothing.
constexpr uint64_t kPathBufferReserve = 10000;

// A coordinate result kept inside int32, so that absurd input cannot
// overflow.
int32_t SaturateToInt32(double value)
{
    // NaN fails the comparison too and so gives INT32_MIN.
    if (!(value > -2147483648.0))
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    // Values in range are truncated toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int32_t>(value);
}

// Unsigned sizes above INT32_MAX are clamped to INT32_MAX.
int32_t SaturateToInt32(uint64_t value) { return static_cast<int32_t>(LMin(value, INT32_MAX)); }

}  // namespace

PdfDocument::PdfDocument(const WCHAR* path, int32_t formatCode)
{
    // Fields are set before the file is created, so a failed creation still leaves a consistent
    // object with a page size of 0 x 0.
    InitialiseFields();
    outputFile.Create(path, kCreateBudget);
    compress = IsZlibAvailable();
    if (!outputFile.IsOpen())
        return;
    if (!GetPageFormat(formatCode, &pageWidth, &pageHeight, &dpi)) {
        pageWidth = kDefaultWidth;
        pageHeight = kDefaultHeight;
        dpi = kDefaultDpi;
    }
    WriteHeader();
}

PdfDocument::PdfDocument(const WCHAR* path, int32_t paperId, int32_t orientation, int32_t dpi)
{
    InitialiseFields();
    // The member is set before GetDeviceSize reads it; the parameter shadows it, hence this->.
    this->dpi = dpi > 0 ? dpi : kDefaultDpi;
    outputFile.Create(path, kCreateBudget);
    compress = IsZlibAvailable();
    if (!outputFile.IsOpen())
        return;
    uint64_t width = 0;
    uint64_t height = 0;
    LPaperSizeTable::GetDeviceSize(paperId, static_cast<uint64_t>(this->dpi), width, height);
    if (width == 0 || height == 0)
        LPaperSizeTable::GetDeviceSize(kFallbackPaperId, static_cast<uint64_t>(this->dpi), width, height);
    // Landscape swaps the portrait sizes the table gives.
    if (orientation == 1)
        LSwap(width, height);
    pageWidth = SaturateToInt32(width);
    pageHeight = SaturateToInt32(height);
    WriteHeader();
}

// Only closes the file; no page tree, xref or trailer is written here.
PdfDocument::~PdfDocument() { outputFile.Close(); }

void PdfDocument::InitialiseFields()
{
    LCopyName(fontName, "Courier");
    pathBuffer.Reserve(kPathBufferReserve);
    // Without its memory every text converts to "" and nothing is drawn.
    if (winAnsiMap.Reset(kWinAnsiMapSize))
        BuildWinAnsiMap(winAnsiMap.GetData());
}

void PdfDocument::WriteHeader()
{
    // Written before any object, so every recorded object offset comes after the header.
    outputFile.WriteText("%PDF-1.4\r\n%??\r\n");
    // Written right after the header, so the scaling stream is always object 1.
    if (dpi != kDefaultDpi)
        WriteScalingObject();
}

void PdfDocument::WriteScalingObject()
{
    // Object 1 turns device units into points; every page's content begins
    // with it. Its "q" stays open for the rest of the page.
    float scale = 72.0f / static_cast<float>(dpi);
    char data[160];
    LFormatString(data, sizeof data, "%f 0 0 %f 0 0 cm\r\nq\r\n", scale, scale);
    uint64_t length = LStrLenA(data);
    char dictionary[64];
    // /Length is the exact byte count of data, which WriteStreamObject writes unaltered.
    LFormatString(dictionary, sizeof dictionary, "<</Length %llu>>", static_cast<unsigned long long>(length));
    WriteStreamObject(dictionary, data, length);
}

int32_t PdfDocument::ToMediaBoxUnits(int32_t units) const
{
    float scale = 72.0f / static_cast<float>(dpi);
    float points = static_cast<float>(units) * scale;
    // Adding 0.5 before truncation rounds: 2480 units at 300 dpi is 595.2 points, giving 595.
    return SaturateToInt32(static_cast<double>(points) + 0.5);
}

void PdfDocument::FlipYToPage(int32_t& y) const
{
    // The form height is clamped to int32 and subtracted in 64 bits, so the difference cannot
    // overflow before it is saturated.
    int64_t height = formOpen ? SaturateToInt32(currentForm.GetHeight()) : pageHeight;
    y = SaturateToInt32(static_cast<double>(height - y));
}

void PdfDocument::FlipYToPage(double& y) const
{
    double height = formOpen ? currentForm.GetHeight() : pageHeight;
    // The floating-point versions are not clamped.
    y = height - y;
}

void PdfDocument::FlipYToPage(float& y) const
{
    double height = formOpen ? currentForm.GetHeight() : pageHeight;
    y = static_cast<float>(height - y);
}

bool PdfDocument::ContainsName(const LList<PdfResourceName>& list, const char* name)
{
    return FindObjectNumber(list, name) != nullptr;
}

// Linear walk; the first item whose name matches wins. The pointer refers into the list item and
// is valid as long as that item.
int32_t* PdfDocument::FindObjectNumber(const LList<PdfResourceName>& list, const char* name)
{
    LListIterator<PdfResourceName> cursor;
    for (cursor.Assign(list); cursor.IsValid(); cursor.Next()) {
        if (LStrEqualA(cursor.Get()->name, name))
            return &cursor.Get()->objectNumber;
    }
    return nullptr;
}

void PdfDocument::CopyWithoutSpaces(char* out, const char* text)
{
    uint64_t length = 0;
    // One byte is kept for the terminator. Skipped spaces do not count against the limit.
    for (; *text && length < kLNameSize - 1; ++text) {
        if (*text != ' ')
            out[length++] = *text;
    }
    out[length] = 0;
}

BYTE PdfDocument::GetByteAt(const LArray<unsigned char>& bytes, uint64_t index)
{
    // An index past the end reads 0.
    return index < bytes.GetCount() ? *bytes.GetAt(index) : 0;
}
