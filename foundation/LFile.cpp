// LFile: opening, closing, reads and writes, positions, size and times.
#include "foundation/LFile.h"

#include "foundation/LByteOrder.h"
#include "foundation/LNumeric.h"
#include "foundation/LTrace.h"

// When Create fails, the handle stays invalid; callers test IsOpen.
LFile::LFile(const WCHAR* path, DWORD budget) { Create(path, budget); }

// Overwrites handle_ without closing it, so each opener calls Close first; an INVALID_HANDLE_VALUE
// from the open leaves the object closed and answers false.
bool LFile::Take(HANDLE handle)
{
    handle_ = handle;
    return IsOpen();
}

void LFile::Close()
{
    if (handle_ != INVALID_HANDLE_VALUE) {
        CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }
}

bool LFile::Create(const WCHAR* path, DWORD budget)
{
    Close();
    return Take(OpenWithRetry(path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, budget));
}

bool LFile::OpenRead(const WCHAR* path)
{
    Close();
    return Take(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
}

bool LFile::CreateNew(const WCHAR* path)
{
    Close();
    return Take(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
}

bool LFile::OpenForAppend(const WCHAR* path, DWORD budget)
{
    Close();
    if (!Take(OpenWithRetry(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS, budget)))
        return false;
    // The 64-bit move: a 32-bit one fails beyond 4 GiB and would leave the
    // pointer at the start, where appending would overwrite.
    LARGE_INTEGER none;
    none.QuadPart = 0;
    if (SetFilePointerEx(handle_, none, nullptr, FILE_END))
        return true;
    // Closing on failure keeps a file whose pointer is still at its start from being written to.
    Close();
    return false;
}

DWORD LFile::Write(const void* bytes, DWORD count)
{
    // A failing write reports the bytes that did reach the file.
    DWORD written = 0;
    // The WriteFile result is not tested; a caller compares the returned count with count to
    // notice a failure.
    WriteFile(handle_, bytes, count, &written, nullptr);
    return written;
}

DWORD LFile::Read(void* buffer, DWORD count)
{
    DWORD read = 0;
    // At the end of the file, ReadFile answers with read at 0, which ReadAll takes as its signal
    // to stop.
    ReadFile(handle_, buffer, count, &read, nullptr);
    return read;
}

bool LFile::WriteByte(BYTE value) { return Write(&value, 1) == 1; }

bool LFile::WriteChar(char value) { return Write(&value, 1) == 1; }

bool LFile::WriteUInt32(uint32_t value)
{
    unsigned char bytes[4];
    LStoreLE32(bytes, value);
    return Write(bytes, 4) == 4;
}

BYTE LFile::ReadByte()
{
    BYTE value = 0;
    // A failed read leaves value at 0.
    Read(&value, 1);
    return value;
}

uint32_t LFile::ReadUInt32()
{
    unsigned char bytes[4] = {0, 0, 0, 0};
    // ReadAll rather than Read, so a short first read is continued; bytes never read stay 0.
    ReadAll(*this, bytes, 4);
    return LLoadLE32(bytes);
}

uint64_t LFile::Tell64()
{
    LARGE_INTEGER distance;
    distance.QuadPart = 0;
    LARGE_INTEGER position;
    // Moving by 0 from FILE_CURRENT reports the position without changing it.
    if (!SetFilePointerEx(handle_, distance, &position, FILE_CURRENT)) {
        LTrace("LFile::Tell64 Failed - ");
        return 0;
    }
    return static_cast<uint64_t>(position.QuadPart);
}

bool LFile::SetPosition(uint64_t position)
{
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(position);
    return SetFilePointerEx(handle_, distance, nullptr, FILE_BEGIN) != FALSE;
}

bool LFile::Skip(int64_t distance)
{
    LARGE_INTEGER move;
    move.QuadPart = distance;
    return SetFilePointerEx(handle_, move, nullptr, FILE_CURRENT) != FALSE;
}

uint64_t LFile::GetSize()
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle_, &size))
        return 0;
    return static_cast<uint64_t>(size.QuadPart);
}

bool LFile::GetLastWriteTime(FILETIME& time)
{
    return GetFileTime(handle_, nullptr, nullptr, &time) != FALSE;
}

bool LFile::SetLastWriteTime(const FILETIME& time)
{
    return SetFileTime(handle_, nullptr, nullptr, &time) != FALSE;
}

uint64_t LFile::WriteAll(LFile& file, const void* bytes, uint64_t count)
{
    const unsigned char* next = static_cast<const unsigned char*>(bytes);
    uint64_t total = 0;
    while (total < count) {
        // WriteFile takes a DWORD count, so a 5 GiB count goes as 4294967295 bytes and then the
        // remaining 1073741825.
        DWORD chunk = static_cast<DWORD>(LMin(count - total, 0xFFFFFFFFu));
        DWORD written = file.Write(next + total, chunk);
        total += written;
        // A short write stops the loop; total then counts only what reached the file.
        if (written < chunk)
            break;
    }
    return total;
}

uint64_t LFile::ReadAll(LFile& file, void* buffer, uint64_t count)
{
    unsigned char* next = static_cast<unsigned char*>(buffer);
    uint64_t total = 0;
    while (total < count) {
        DWORD chunk = static_cast<DWORD>(LMin(count - total, 0xFFFFFFFFu));
        DWORD read = file.Read(next + total, chunk);
        total += read;
        // Only a read of 0 bytes stops the loop; after a short nonzero read, another read asks for
        // the rest.
        if (read == 0)
            break;
    }
    return total;
}
