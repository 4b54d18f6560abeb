// Whole text files (LTextFiles.h).
#include "foundation/LTextFiles.h"

#include <cstring>

#include "foundation/LFile.h"
#include "foundation/LFileReader.h"
#include "foundation/LStringConvert.h"
#include "foundation/LTextCheck.h"

namespace {

// Sizes are taken from the file as opened, and reading stops at what actually came, so a change to
// the file during the read changes only the length.
constexpr DWORD kReadBudget = 1000;
constexpr DWORD kWriteBudget = 500;

// Reads the whole file into a buffer of size + 1 units of T; the length is
// what came (a file that shrank meanwhile gives fewer).
template <typename S>
bool ReadWhole(const WCHAR* path, S& out, uint64_t unitSize)
{
    LFileReader file(path, kReadBudget);
    if (!file.IsOpen())
        return false;
    uint64_t size = file.GetSize();
    // A whole file in one string: 4 GiB and more is refused.
    if (size >= (uint64_t{1} << 32))
        return false;
    // Only whole units are read: with a unit size of 2, a 5-byte file gives 2 units and its last
    // byte is never read.
    uint64_t units = size / unitSize;
    out.Clear();
    // A file shorter than one unit leaves out empty and still succeeds.
    if (units == 0)
        return true;
    if (!out.Reserve(units + 1))
        return false;
    // got can be smaller than asked when the file shrank, and dividing it drops a trailing partial
    // unit.
    uint64_t got = LFile::ReadAll(file, out.GetBuffer(), units * unitSize);
    out.SetLength(got / unitSize);
    return true;
}

// UTF-16 from bytes after a byte-order mark. An odd last byte takes a zero
// high half; the text ends at the first zero unit.
void DecodeMarkedUtf16(const unsigned char* bytes, uint64_t size, bool bigEndian, LString& out)
{
    // These are the units after the two-byte mark, rounded up: size 7 leaves 5 bytes and gives 3
    // units, the last with a zero second byte. The only caller passes a size of at least 2.
    uint64_t units = (size - 2 + 1) / 2;
    out.Clear();
    // When the room cannot be had, out stays empty and the caller still reports success.
    if (!out.Reserve(units + 1))
        return;
    WCHAR* target = out.GetBuffer();
    uint64_t count = 0;
    for (uint64_t i = 0; i < units; ++i) {
        uint64_t at = 2 + 2 * i;
        unsigned first = bytes[at];
        unsigned second = at + 1 < size ? bytes[at + 1] : 0;
        // Big-endian puts the first byte high, so bytes 00 41 give 0x0041; little-endian reads 41
        // 00 as 0x0041.
        WCHAR unit = static_cast<WCHAR>(bigEndian ? (first << 8 | second) : (second << 8 | first));
        if (unit == 0)
            break;
        target[count++] = unit;
    }
    out.SetLength(count);
}

void WriteBytes(LFile& file, const void* bytes, uint64_t count)
{
    // An unopened file or an empty text writes nothing, and no failure is passed on.
    if (file.IsOpen() && count > 0)
        LFile::WriteAll(file, bytes, count);
}

}  // namespace

bool LReadFileBytes(const WCHAR* path, LStringA& out) { return ReadWhole(path, out, 1); }

bool LReadFileUtf16Raw(const WCHAR* path, LString& out) { return ReadWhole(path, out, 2); }

bool LReadUtf16File(const WCHAR* path, LString& out)
{
    if (!LReadFileUtf16Raw(path, out))
        return false;
    uint64_t length = out.GetLength();
    if (length == 0)
        return true;
    WCHAR* text = out.GetBuffer();
    // A mark that reads as 0xFFFE means the units were stored in the other byte order, so each
    // following unit has its bytes exchanged: 0x4100 becomes 0x0041.
    bool swap = text[0] == 0xFFFE;
    if (!swap && text[0] != 0xFEFF)
        return true;
    // Each unit moves down one place to drop the mark; reading one place ahead of the write keeps
    // the in-place copy correct.
    for (uint64_t i = 1; i < length; ++i) {
        WCHAR unit = text[i];
        text[i - 1] = swap ? static_cast<WCHAR>(unit << 8 | unit >> 8) : unit;
    }
    out.SetLength(length - 1);
    return true;
}

bool LReadTextFile(const WCHAR* path, LString& out)
{
    LStringA bytes;
    if (!LReadFileBytes(path, bytes))
        return false;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.GetText());
    uint64_t size = bytes.GetLength();
    // FE FF is the big-endian mark and FF FE the little-endian one; either is decoded up to the
    // first zero unit.
    if (size >= 2 && ((data[0] == 0xFE && data[1] == 0xFF) || (data[0] == 0xFF && data[1] == 0xFE))) {
        DecodeMarkedUtf16(data, size, data[0] == 0xFE, out);
        return true;
    }
    out.Clear();
    // A UTF-8 mark is skipped by converting from the fourth byte.
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        LUtf8ToString(out, bytes.GetText() + 3);
    else if (LIsValidUtf8(bytes.GetText()))
        LUtf8ToString(out, bytes);
    else
        LAnsiToString(out, bytes);
    return true;
}

void LWriteTextFile(const WCHAR* path, const char* text)
{
    LFile file(path, kWriteBudget);
    WriteBytes(file, text, text ? std::strlen(text) : 0);
}

void LWriteTextFile(const WCHAR* path, const LStringA& text)
{
    LFile file(path, kWriteBudget);
    WriteBytes(file, text.GetText(), text.GetLength());
}

void LAppendTextFile(const WCHAR* path, const char* text)
{
    LFile file;
    file.OpenForAppend(path, kWriteBudget);
    WriteBytes(file, text, text ? std::strlen(text) : 0);
}

void LAppendTextFile(const WCHAR* path, const LStringA& text)
{
    LFile file;
    file.OpenForAppend(path, kWriteBudget);
    WriteBytes(file, text.GetText(), text.GetLength());
}

void LWriteUtf16File(const WCHAR* path, const LString& text)
{
    LFile file(path, kWriteBudget);
    if (!file.IsOpen())
        return;
    // FF FE marks little-endian UTF-16, and the units follow as they are in memory, two bytes
    // each, without a terminator.
    static const unsigned char kMark[2] = {0xFF, 0xFE};
    WriteBytes(file, kMark, 2);
    WriteBytes(file, text.GetText(), text.GetLength() * 2);
}
