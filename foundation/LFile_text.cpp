// LFile: text written to files, and block transfers with progress.
#include <cstdarg>

#include "foundation/LByteOrder.h"
#include "foundation/LFile.h"
#include "foundation/LFormatEngine.h"
#include "foundation/LNumeric.h"
#include "foundation/LProgress.h"
#include "foundation/LStrFunctions.h"
#include "foundation/LStringA.h"
#include "foundation/LStringAWriter.h"
#include "foundation/LStringConvert.h"
#include "foundation/LUtf8StringWriter.h"

namespace {

// The chunk of the transfers with progress.
constexpr uint64_t kProgressChunk = 10240;

// text, then the line break, the break only when the text went whole.
uint64_t WriteTextAndBreak(LFile& file, const char* text, const char* lineBreak)
{
    // For example, "abc" with "\r\n" returns 5 when everything is written. If only 2 bytes of the
    // text are written, 2 is returned and no break is written.
    uint64_t length = LStrLenA(text);
    uint64_t written = LFile::WriteAll(file, text, length);
    if (written < length)
        return written;
    return written + LFile::WriteAll(file, lineBreak, LStrLenA(lineBreak));
}

// Moves count bytes in chunks, one call of move per chunk, which answers the
// bytes it moved.
template <typename Move>
LResult TransferWithProgress(LProgress& progress, uint64_t count, Move move)
{
    uint64_t done = 0;
    // done is both the count of bytes moved so far and the offset of the next chunk. For example,
    // 25,000 bytes move as 10,240, 10,240 and 4,520, reporting 0.4096, 0.8192 and 1.0. A count of
    // 0 skips the loop, returns kDone and never divides by zero.
    while (done < count) {
        // Cancellation is checked before each chunk, so chunks already moved stay moved.
        if (progress.IsCancelled())
            return LResult::kCancelled;
        uint64_t chunk = LMin(count - done, kProgressChunk);
        // A short chunk ends the transfer as failed, without advancing done or reporting progress.
        if (move(done, chunk) < chunk)
            return LResult::kFailed;
        done += chunk;
        progress.SetProgress(static_cast<double>(done) / static_cast<double>(count));
    }
    return LResult::kDone;
}

// Formats into a string through the engine of the format's width and a
// Writer sink, then writes the bytes; the bytes written.
template <typename Writer, typename C>
uint64_t FormatAndWrite(LFile& file, const C* format, va_list args)
{
    // The writer exists only inside this block, so it is gone before text is read.
    LStringA text;
    {
        Writer writer(text);
        lformat::FormatString<C>(writer, format, args);
    }
    return LFile::WriteAll(file, text.GetText(), text.GetLength());
}

}  // namespace

uint64_t LFile::Printf(LFile& file, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Runs the narrow engine into an LStringA through LStringAWriter and returns the bytes
    // WriteAll reports.
    uint64_t written = FormatAndWrite<LStringAWriter>(file, format, args);
    va_end(args);
    return written;
}

uint64_t LFile::PrintfUtf8(LFile& file, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    // The wide format goes through the wide engine into LUtf8StringWriter, and the bytes it leaves
    // in the LStringA are what reaches the file.
    uint64_t written = FormatAndWrite<LUtf8StringWriter>(file, format, args);
    va_end(args);
    return written;
}

bool LFile::WriteString(LFile& file, const char* text)
{
    uint64_t length = LStrLenA(text);
    // True only when every byte of the text was written.
    return WriteAll(file, text, length) == length;
}

uint64_t LFile::WriteLine(LFile& file, const char* text) { return WriteTextAndBreak(file, text, "\r\n"); }

uint64_t LFile::WriteLineLF(LFile& file, const char* text) { return WriteTextAndBreak(file, text, "\n"); }

bool LFile::WriteUtf8String(LFile& file, const WCHAR* text)
{
    LStringA bytes;
    // A text that LStringToUtf8 refuses writes nothing at all.
    if (!LStringToUtf8(bytes, text))
        return false;
    return WriteAll(file, bytes.GetText(), bytes.GetLength()) == bytes.GetLength();
}

bool LFile::WriteLengthPrefixedString(LFile& file, const WCHAR* text)
{
    LStringA bytes;
    if (!LStringToUtf8(bytes, text))
        return false;
    uint64_t length = bytes.GetLength();
    // The long form has only 32 bits for the length, so larger texts are refused before any byte
    // is written.
    if (length > 0xFFFFFFFFu)
        return false;
    unsigned char prefix[5];
    uint64_t prefixLength = 1;
    // 255 marks the long form, so a length of exactly 255 takes five bytes. For example, 300 bytes
    // give the marker 255, then 300 stored by LStoreLE32 in four bytes, for 305 bytes in all.
    if (length < 255) {
        prefix[0] = static_cast<unsigned char>(length);
    } else {
        prefix[0] = 255;
        LStoreLE32(prefix + 1, static_cast<uint32_t>(length));
        prefixLength = 5;
    }
    // The text is written only if the whole prefix was written.
    return WriteAll(file, prefix, prefixLength) == prefixLength &&
           WriteAll(file, bytes.GetText(), length) == length;
}

LResult LFile::ReadWithProgress(LProgress& progress, LFile& file, void* buffer, uint64_t count)
{
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    // Each chunk is read into the buffer at offset done; the lambda captures file and bytes by
    // reference.
    return TransferWithProgress(progress, count,
                                [&](uint64_t done, uint64_t chunk) { return ReadAll(file, bytes + done, chunk); });
}

LResult LFile::WriteWithProgress(LProgress& progress, LFile& file, const void* bytes, uint64_t count)
{
    const unsigned char* source = static_cast<const unsigned char*>(bytes);
    return TransferWithProgress(progress, count,
                                [&](uint64_t done, uint64_t chunk) { return WriteAll(file, source + done, chunk); });
}
