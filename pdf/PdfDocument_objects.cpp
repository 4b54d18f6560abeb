// PdfDocument: object numbers, the offsets of the cross-reference table,
// objects, streams and content pieces. Every object of the file is opened
// by BeginObject, which records its offset: the bookkeeping lives here.
#include <cstring>
#include <new>

#include "foundation/LFormatString.h"
#include "foundation/LNullProgress.h"
#include "pdf/PdfAppendGrowing.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfInteger.h"

namespace {

// The offset of a number reserved and not yet written.
constexpr int64_t kUnwritten = -1;

// prefix, the digits of value and suffix into out, which holds the three;
// the length.
size_t JoinNumber(char* out, const char* prefix, int64_t value, const char* suffix)
{
    size_t length = 0;
    while (*prefix)
        out[length++] = *prefix++;
    length += FormatPdfInteger(value, out + length);
    while (*suffix)
        out[length++] = *suffix++;
    out[length] = 0;
    return length;
}

}  // namespace

int32_t PdfDocument::TakeObjectNumber()
{
    // Numbers stay in sequence even when the table cannot grow: the output
    // is failed then, and nothing more reaches the file.
    if (nextObjectNumber == INT32_MAX) {
        outputFile.Fail();
        return 0;
    }
    if (!xrefList.Append(kUnwritten))
        outputFile.Fail();
    return nextObjectNumber++;
}

bool PdfDocument::RecordOffset(int32_t number)
{
    if (number < 1 || static_cast<uint64_t>(number) > xrefList.GetCount())
        return false;
    uint64_t offset = outputFile.GetPosition();
    // The table's ten digits address offsets up to kMaxXrefOffset.
    if (offset > kMaxXrefOffset)
        outputFile.Fail();
    xrefList.Set(static_cast<uint64_t>(number) - 1, static_cast<int64_t>(offset));
    return true;
}

void PdfDocument::BeginObject(int32_t number)
{
    if (RecordOffset(number)) {
        char header[kPdfIntegerBytes + 8];
        outputFile.Write(header, JoinNumber(header, "", number, " 0 obj"));
    }
}

void PdfDocument::EndObject() { outputFile.WriteText("\r\nendobj\r\n"); }

int32_t PdfDocument::ReserveObjectNumber() { return TakeObjectNumber(); }

void PdfDocument::WriteObject(const char* body, int32_t number)
{
    if (number == -1)
        number = TakeObjectNumber();
    else if (number < 1 || number >= nextObjectNumber)
        return;  // never reserved: its entry does not exist
    BeginObject(number);
    outputFile.WriteText(body);
    EndObject();
}

void PdfDocument::WriteStreamObject(const char* dictionary, const void* bytes, uint64_t size)
{
    WriteStreamUnder(TakeObjectNumber(), dictionary, bytes, size);
}

void PdfDocument::WriteFlateStreamObject(const void* bytes, uint64_t size)
{
    LArray<unsigned char> packed;
    char dictionary[64];
    if (Compress(bytes, size, packed) == LResult::kDone) {
        LFormatString(dictionary, sizeof dictionary, "<</Filter/FlateDecode /Length %llu>>",
                      static_cast<unsigned long long>(packed.GetCount()));
        WriteStreamObject(dictionary, packed.GetData(), packed.GetCount());
    } else {
        LFormatString(dictionary, sizeof dictionary, "<</Length %llu>>", static_cast<unsigned long long>(size));
        WriteStreamObject(dictionary, bytes, size);
    }
}

void PdfDocument::WriteStreamUnder(int32_t number, const char* dictionary, const void* bytes, uint64_t size)
{
    if (!RecordOffset(number))
        return;
    // The object's head and its tail each go out as one write: a page
    // holds thousands of small streams.
    static const char kHeadEnd[] = "\r\nstream\r\n";
    static const char kTail[] = "\r\nendstream\r\nendobj\r\n";
    char head[256];
    size_t length = JoinNumber(head, "", number, " 0 obj");
    const size_t dictionaryLength = LStrLenA(dictionary);
    if (length + dictionaryLength + sizeof kHeadEnd <= sizeof head) {
        memcpy(head + length, dictionary, dictionaryLength);
        memcpy(head + length + dictionaryLength, kHeadEnd, sizeof kHeadEnd);
        outputFile.Write(head, length + dictionaryLength + sizeof kHeadEnd - 1);
    } else {
        outputFile.Write(head, length);
        outputFile.Write(dictionary, dictionaryLength);
        outputFile.Write(kHeadEnd, sizeof kHeadEnd - 1);
    }
    outputFile.Write(bytes, size);
    outputFile.Write(kTail, sizeof kTail - 1);
}

void PdfDocument::WriteContent(const char* content, bool deflate)
{
    if (!pageOpen)
        return;
    if (formOpen) {
        formContent.Append(content);
        return;
    }
    if (joinOpen) {
        JoinContent(content);
        return;
    }
    WriteContentObject(content, deflate, 0, true);
}

void PdfDocument::WriteUnrepeatedContent(const char* content, bool deflate)
{
    if (!pageOpen)
        return;
    if (formOpen) {
        formContent.Append(content);
        return;
    }
    if (joinOpen) {
        JoinContent(content);
        return;
    }
    WriteContentObject(content, deflate, 0, false);
}

void PdfDocument::WriteContentObject(const char* content, bool deflate, int32_t reserved, bool mayRepeat)
{
    uint64_t length = LStrLenA(content);
    if (length == 0)
        return;
    int32_t number = reserved ? reserved : nextObjectNumber;
    char dictionary[64];
    LArray<unsigned char> spill;
    const unsigned char* packedBytes = nullptr;
    uint64_t packedLength = 0;
    if (deflate) {
        // A short piece deflated before in the document has its bytes kept.
        // A piece repeated by a later band has its bytes kept from the last.
        const bool isShort = length <= PdfPieceCache::kMaxPieceBytes;
        const bool mayBeRecent = mayRepeat && !isShort && length <= PdfRecentPieces::kMaxPieceBytes;
        const uint64_t hash = mayBeRecent ? PdfRecentPieces::Hash(content, length) : 0;
        size_t recentLength = 0;
        const PdfPieceCache::Entry* known = mayRepeat && isShort ? pieceCache.Find(content, length) : nullptr;
        const unsigned char* recent = mayBeRecent ? recentPieces.Find(hash, content, length, &recentLength) : nullptr;
        if (known) {
            packedBytes = known->packed;
            packedLength = known->packedLength;
        } else if (recent) {
            packedBytes = recent;
            packedLength = recentLength;
        } else if (CompressPiece(content, length, spill, &packedBytes, &packedLength) == LResult::kDone) {
            if (mayRepeat && isShort)
                pieceCache.Add(content, length, packedBytes, packedLength);
            else if (mayBeRecent)
                recentPieces.Add(hash, content, length, packedBytes, packedLength);
        }
    }
    if (packedBytes) {
        JoinNumber(dictionary, "<</Filter/FlateDecode /Length ", static_cast<int64_t>(packedLength), ">>");
    } else {
        JoinNumber(dictionary, "<</Length ", static_cast<int64_t>(length), ">>");
        packedBytes = reinterpret_cast<const unsigned char*>(content);
        packedLength = length;
    }
    if (reserved) {
        // Its place in /Contents was taken when it was reserved.
        WriteStreamUnder(reserved, dictionary, packedBytes, packedLength);
        return;
    }
    WriteStreamObject(dictionary, packedBytes, packedLength);
    if (!pageContents.Append(number))
        outputFile.Fail();
}

int32_t PdfDocument::ReserveClipPiece()
{
    // Joined pieces take their place in /Contents when they end: a place
    // taken now would stand before them.
    if (!pageOpen || formOpen || joinOpen)
        return 0;
    FlushPathIfOpen();
    int32_t number = TakeObjectNumber();
    if (number == 0 || !pageContents.Append(number)) {
        outputFile.Fail();
        return 0;
    }
    return number;
}

void PdfDocument::WriteReservedClip(int32_t number, const LGraphicsPath* clip)
{
    if (number < 1 || static_cast<uint64_t>(number) > xrefList.GetCount() ||
        xrefList[static_cast<uint64_t>(number) - 1] != kUnwritten)
        return;
    // The piece is made in the path buffer, as every clip is; what waits
    // there for its painting operator is written first.
    FlushPathIfOpen();
    pathBuffer.Clear();
    pathBuffer.Append("q\r\n");
    if (clip) {
        // AppendClipPath writes only into an open piece.
        bool wasOpen = pathOpen;
        pathOpen = true;
        AppendClipPath(*clip);
        pathOpen = wasOpen;
    }
    WriteContentObject(pathBuffer.GetText(), compress, number, true);
    pathBuffer.Clear();
    strokePending = false;
}

ZlibModule* PdfDocument::GetLoadedZlib()
{
    if (!zlibLookedUp) {
        zlibLookedUp = true;
        if (IsZlibAvailable())
            zlib.Reset(new (std::nothrow) ZlibModule);
    }
    return zlib.IsSet() && zlib.Get()->IsLoaded() ? zlib.Get() : nullptr;
}

LResult PdfDocument::Compress(const void* bytes, uint64_t size, LArray<unsigned char>& out)
{
    ZlibModule* module = GetLoadedZlib();
    if (!module)
        return LResult::kFailed;
    LNullProgress progress;
    return module->Deflate(bytes, size, &progress, out);
}

LResult PdfDocument::CompressPiece(const char* content, uint64_t length, LArray<unsigned char>& spill,
                                   const unsigned char** packed, uint64_t* packedLength)
{
    ZlibModule* module = GetLoadedZlib();
    if (!module)
        return LResult::kFailed;
    return module->DeflatePiece(content, length, spill, packed, packedLength);
}

LResult PdfDocument::CompressFrom(ZlibInput& input, uint64_t size, LArray<unsigned char>& out)
{
    ZlibModule* module = GetLoadedZlib();
    if (!module)
        return LResult::kFailed;
    LNullProgress progress;
    return module->DeflateFrom(input, size, &progress, out);
}

void PdfDocument::WriteUnwrittenObjects()
{
    // A number reserved for an object that never came (a font that could
    // not be embedded) still needs an object behind its entry.
    for (uint64_t i = 0; i < xrefList.GetCount(); ++i) {
        if (xrefList[i] == kUnwritten)
            WriteObject(" null", static_cast<int32_t>(i + 1));
    }
}

void PdfDocument::WriteXref()
{
    xrefOffset = static_cast<int64_t>(outputFile.GetPosition());
    outputFile.WriteText("xref\r\n");
    outputFile.WriteFormat("0 %llu\r\n", static_cast<unsigned long long>(xrefList.GetCount() + 1));
    outputFile.WriteText("0000000000 65535 f\r\n");
    for (uint64_t i = 0; i < xrefList.GetCount(); ++i) {
        if (xrefList[i] < 0)
            outputFile.Fail();
        char line[] = "0000000000 00000 n\r\n";
        if (FormatPdfOffset(xrefList[i], line))
            outputFile.Write(line, sizeof line - 1);
        else
            outputFile.WriteFormat("%.10lld 00000 n\r\n", static_cast<long long>(xrefList[i]));
    }
}
