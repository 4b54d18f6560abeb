// LFile: lines, length-prefixed strings and text blocks read from files.
#include <new>

#include "foundation/LByteOrder.h"
#include "foundation/LFile.h"
#include "foundation/LNumeric.h"
#include "foundation/LStringA.h"
#include "foundation/LStringAWriter.h"
#include "foundation/LTextConvert.h"

namespace {

// The most bytes of a length-prefixed string that are converted: enough for
// the 259 characters the buffer keeps.
constexpr uint64_t kMaxPrefixedBytes = 1559;

// The longest line ReadLineW keeps, in characters.
constexpr uint64_t kMaxWideLine = 0x7FFFFFFF / 4;

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Reads one line a byte at a time, handing each byte of it to keep. After
// the break one more byte is read; unless it is the other break character,
// it belongs to the next line and the file pointer goes back over it. True
// when a break ended the line, else whether any byte was read.
template <typename Keep>
bool ReadLineBytes(LFile& file, Keep keep)
{
    bool any = false;
    char c = 0;
    while (file.Read(&c, 1) == 1) {
        if (IsLineBreak(c)) {
            char next = 0;
            if (file.Read(&next, 1) == 1 && (!IsLineBreak(next) || next == c))
                file.Skip(-1);
            return true;
        }
        keep(c);
        any = true;
    }
    return any;
}

}  // namespace

bool LFile::ReadLineA(LFile& file, char* buffer, uint64_t capacity)
{
    uint64_t length = 0;
    bool line = ReadLineBytes(file, [&](char c) {
        if (length + 1 < capacity)
            buffer[length++] = c;
    });
    if (capacity > 0)
        buffer[length] = 0;
    return line;
}

bool LFile::ReadLineW(LFile& file, WCHAR* buffer, uint64_t capacity)
{
    if (capacity == 0)
        return false;
    // The converter counts in int.
    capacity = LMin(capacity, kMaxWideLine);
    char* bytes = new (std::nothrow) char[capacity * 4];
    if (!bytes) {
        buffer[0] = 0;
        return false;
    }
    bool line = ReadLineA(file, bytes, capacity * 4);
    LUtf8ToWideN(buffer, bytes, static_cast<int>(capacity));
    delete[] bytes;
    return line;
}

bool LFile::ReadLineToString(LFile& file, LStringA& text)
{
    bool line = false;
    {
        LStringAWriter writer(text, LWriteMode::kAppend);
        line = ReadLineBytes(file, [&](char c) { writer.Put(c); });
    }
    return line || !text.IsEmpty();
}

bool LFile::ReadLengthPrefixedString(LFile& file, WCHAR* buffer)
{
    unsigned char prefix[4] = {0, 0, 0, 0};
    bool whole = ReadAll(file, prefix, 1) == 1;
    uint64_t length = prefix[0];
    if (length == 255) {
        whole = ReadAll(file, prefix, 4) == 4 && whole;
        length = LLoadLE32(prefix);
    }
    char bytes[kMaxPrefixedBytes + 1];
    uint64_t wanted = LMin(length, kMaxPrefixedBytes);
    uint64_t read = ReadAll(file, bytes, wanted);
    bytes[read] = 0;
    LUtf8ToWideN(buffer, bytes, MAX_PATH);
    if (read < length)
        file.Skip(static_cast<int64_t>(length - read));
    return whole && read == wanted;
}

void LFile::ReadTextBlock(LFile& file, WCHAR* buffer, DWORD count)
{
    buffer[0] = 0;
    char* bytes = new (std::nothrow) char[static_cast<uint64_t>(count) + 1];
    if (!bytes)
        return;
    DWORD read = file.Read(bytes, count);
    if (read > 0) {
        bytes[read] = 0;
        LUtf8ToWideN(buffer, bytes, static_cast<int>(LMin(static_cast<uint64_t>(read) + 1, 0x7FFFFFFF)));
    }
    delete[] bytes;
}
