// The status facility (LThreadStatus.h): the slot table, the thread name,
// debug lines and the running-instance marker.
#include "foundation/LThreadStatus.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/LCriticalSection.h"
#include "foundation/LFile.h"
#include "foundation/LFormatString.h"
#include "foundation/LPathFile.h"
#include "foundation/LTextConvert.h"
#include "winplat/crt_time.h"
#include "winplat/kernel.h"
#include "winplat/system_services.h"
#include "winplat/user.h"
#include "winplat/version.h"

namespace {

// Only slots below used are ever searched. used grows only when no free slot lies below it, and it
// shrinks past trailing free slots on unregister.
struct StatusTable {
    LThreadStatusSlot slots[LThreadStatus::kSlots];
    uint64_t used = 0;
};

// The name is shown by FormatStatusLine only to the thread whose id is ownerThreadId; an owner of
// 0 means nobody holds it.
struct ThreadNameState {
    WCHAR name[kLNameSize];
    DWORD ownerThreadId;
};

// Set up in this order when the module loads, taken down at exit.
ThreadNameState g_threadName{};
StatusTable g_table;
LPathFile g_markerFile;
// The marker is held while its path is not empty; an empty path means none was made or it was
// removed.
LPathFile* g_marker = &g_markerFile;

// Deletes a marker still held at exit. Registered when the first marker is
// made, after the platform's own statics, so that it runs before they go.
void RemoveMarkerAtExit()
{
    // Does nothing when no marker is held, so it is harmless after RemoveInstanceMarker has
    // already run.
    if (g_marker->GetPath()[0] != 0) {
        g_marker->GetFile().Close();
        LFile::DeleteWithRetry(g_marker->GetPath(), 200);
    }
}
// The lock over the slot table and the thread name; made on first use, so
// a thread that registers while the module is still loading finds it.
LCriticalSection& StatusLock()
{
    // A function-local static is constructed on the first call, whatever the order of module
    // initialisation.
    static LCriticalSection lock;
    return lock;
}

// Zeroes all 8 bytes, then copies at most 4 characters, so bytes 4 to 7 stay NUL and the tag is
// always terminated; a null text leaves it empty.
void CopyTag(char* tag, const char* text)
{
    std::memset(tag, 0, 8);
    if (text)
        std::strncpy(tag, text, 4);
}

void WideToTag(char* tag, const WCHAR* text)
{
    char utf8[kLNameSize];
    LWideToUtf8N(utf8, text ? text : u"", static_cast<int>(sizeof utf8));
    CopyTag(tag, utf8);
}

// Appends the id's digits lowest first: id 1234 with text "idle" gives "idle432". A thread without
// a slot stores nothing.
void StoreStatus(const char* text)
{
    LThreadStatusSlot* slot = LThreadStatus::FindSlot();
    if (!slot)
        return;
    DWORD id = GetCurrentThreadId();
    std::snprintf(slot->status, sizeof slot->status, "%s%d%d%d", text ? text : "", static_cast<int>(id % 10),
                  static_cast<int>(id / 10 % 10), static_cast<int>(id / 100 % 10));
}

}  // namespace

void LThreadStatus::RegisterThread(const char* tag)
{
    LThreadStatusSlot* slot = nullptr;
    {
        LCriticalSectionLock guard(&StatusLock());
        for (uint64_t i = 0; i < g_table.used && !slot; ++i)
            if (g_table.slots[i].threadId == -1)
                slot = &g_table.slots[i];
        // When every slot below used is taken and used is already 64, the thread gets no slot.
        if (!slot && g_table.used < kSlots)
            slot = &g_table.slots[g_table.used++];
        if (!slot)
            return;
        // Marking the slot -2 keeps the free-slot search from handing it out again once the lock
        // is released.
        slot->threadId = -2;
    }
    DWORD id = GetCurrentThreadId();
    if (tag) {
        CopyTag(slot->tag, tag);
    } else {
        char digits[8];
        // "%.4d" pads to four digits: id 123456 gives "3456", and id 7 gives "0007".
        std::snprintf(digits, sizeof digits, "%.4d", static_cast<int>(id % 10000));
        CopyTag(slot->tag, digits);
    }
    slot->status[0] = 0;
    // The id is written last, so FindSlot finds the slot only after its tag and status are set.
    slot->threadId = static_cast<int32_t>(id);
}

void LThreadStatus::UnregisterThread()
{
    LCriticalSectionLock guard(&StatusLock());
    LThreadStatusSlot* slot = FindSlot();
    if (!slot)
        return;
    slot->threadId = -1;
    // Trims trailing free slots: with used 5 and slot 3 already free, freeing slot 4 leaves used
    // at 3.
    while (g_table.used > 0 && g_table.slots[g_table.used - 1].threadId == -1)
        --g_table.used;
}

// Searches linearly for the caller's id and takes no lock itself; UnregisterThread and
// FormatStatusLine call it while holding StatusLock.
LThreadStatusSlot* LThreadStatus::FindSlot()
{
    int32_t id = static_cast<int32_t>(GetCurrentThreadId());
    for (uint64_t i = 0; i < g_table.used; ++i)
        if (g_table.slots[i].threadId == id)
            return &g_table.slots[i];
    return nullptr;
}

void LThreadStatus::SetTag(const char* tag)
{
    if (LThreadStatusSlot* slot = FindSlot())
        CopyTag(slot->tag, tag);
}

void LThreadStatus::SetTag(const WCHAR* tag)
{
    if (LThreadStatusSlot* slot = FindSlot())
        WideToTag(slot->tag, tag);
}

void LThreadStatus::SetStatus(const char* status) { StoreStatus(status); }

void LThreadStatus::SetStatus(const WCHAR* status)
{
    char utf8[32];
    LWideToUtf8N(utf8, status ? status : u"", static_cast<int>(sizeof utf8));
    StoreStatus(utf8);
}

void LThreadStatus::FormatStatusLine(WCHAR* out, const WCHAR* prefix, const WCHAR* suffix)
{
    const int size = static_cast<int>(kLNameSize);
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    // The structure starts zeroed, so a failed call gives "Win00".
    GetVersionExW(&version);
    WCHAR versionText[kLNameSize];
    LFormatStringW(versionText, size, u"Win%d%d", static_cast<int>(version.dwMajorVersion),
                   static_cast<int>(version.dwMinorVersion));
    WCHAR tag[kLNameSize] = u"Unknown";
    WCHAR status[kLNameSize] = u"";
    WCHAR name[kLNameSize] = u"";
    {
        LCriticalSectionLock guard(&StatusLock());
        if (LThreadStatusSlot* slot = FindSlot()) {
            char slotTag[8];
            // The slot is copied under the lock, and a NUL is forced at the last byte, so the copy
            // is terminated whatever the slot holds.
            std::memcpy(slotTag, slot->tag, sizeof slotTag);
            slotTag[7] = 0;
            if (slotTag[0] >= '0' && slotTag[0] <= '9')
                tag[0] = 0;  // a default tag of digits says nothing
            else
                LUtf8ToWideN(tag, slotTag, size);
            char slotStatus[32];
            std::memcpy(slotStatus, slot->status, sizeof slotStatus);
            slotStatus[31] = 0;
            LUtf8ToWideN(status, slotStatus, size);
        }
        if (g_threadName.ownerThreadId != 0 && g_threadName.ownerThreadId == GetCurrentThreadId())
            LStrCpyNW(name, g_threadName.name, kLNameSize);
    }
    WCHAR detail[kLNameSize];
    LFormatStringW(detail, size, u"%s%s%s", tag, status, name);
    // With prefix "A", suffix "B", version 6.1, tag "net", status "idle123" and no name, the line
    // is "A-Win61-B-netidle123".
    LFormatStringW(out, size, u"%s-%s-%s-%s", prefix ? prefix : u"", versionText, suffix ? suffix : u"", detail);
}

void LThreadStatus::CreateInstanceMarker()
{
    WCHAR temp[kLNameSize], user[kLNameSize], name[kLNameSize], path[kLNameSize];
    LFile::GetTempFolder(temp);
    DWORD userSize = static_cast<DWORD>(kLNameSize);
    // No marker is made without a temporary folder or a user name.
    if (temp[0] == 0 || !GetUserNameW(user, &userSize))
        return;
    LFormatStringW(name, static_cast<int>(kLNameSize), u"_zizudedez_rl_%s", user);
    // The temporary folder ends in its backslash.
    LFormatStringW(path, static_cast<int>(kLNameSize), u"%s%s", temp, name);
    LFile& file = g_marker->GetFile();
    if (file.IsOpen())
        return;  // held already by this instance
    if (file.CreateNew(path)) {
        // The static initialiser runs once, so the exit handler is registered only at the first
        // successful create.
        static bool exitHandler = std::atexit(RemoveMarkerAtExit) == 0;
        (void)exitHandler;
        g_marker->SetPath(path);
        // The 16 bytes hold the time, low byte first, in bytes 0 to 7, then the tick count in
        // bytes 8 to 15; its upper four bytes are zero because GetTickCount returns 32 bits.
        BYTE header[16];
        int64_t now = crt::_time64(nullptr);
        uint64_t ticks = GetTickCount();
        for (int i = 0; i < 8; ++i) {
            header[i] = static_cast<BYTE>(static_cast<uint64_t>(now) >> (8 * i));
            header[8 + i] = static_cast<BYTE>(ticks >> (8 * i));
        }
        LFile::WriteAll(file, header, sizeof header);
        return;
    }
    // When the create fails and a read open succeeds, the file is deleted; no new marker is made
    // in this call.
    LFile stale;
    if (stale.OpenRead(path)) {
        // Nobody holds it: the instance that made it is gone.
        stale.Close();
        LFile::DeleteFile(path);
    }
}

bool LThreadStatus::RemoveInstanceMarker()
{
    if (g_marker->GetPath()[0] == 0)
        return false;
    // Clearing the path afterwards makes the exit handler skip the marker and lets
    // CreateInstanceMarker make one again.
    bool removed = g_marker->CloseAndDelete();
    g_marker->SetPath(u"");
    return removed;
}

LThreadTagScope::LThreadTagScope(const char* tag) : savedTag{}, slotIndex(-1)
{
    LThreadStatusSlot* slot = LThreadStatus::FindSlot();
    if (!slot)
        return;
    std::memcpy(savedTag, slot->tag, sizeof savedTag);
    CopyTag(slot->tag, tag);
    // The slot is kept by index; -1 means the thread had no slot, and then the destructor restores
    // nothing.
    slotIndex = static_cast<int32_t>(slot - g_table.slots);
}

LThreadTagScope::~LThreadTagScope()
{
    if (slotIndex == -1)
        return;
    std::memcpy(g_table.slots[slotIndex].tag, savedTag, sizeof savedTag);
}

void LThreadName::Set(const WCHAR* name)
{
    // Takes ownership from whichever thread held the name, without a lock.
    g_threadName.ownerThreadId = GetCurrentThreadId();
    LStrCpyNW(g_threadName.name, name ? name : u"", kLNameSize);
}

void LThreadName::Release()
{
    if (g_threadName.ownerThreadId == GetCurrentThreadId())
        g_threadName.ownerThreadId = 0;
}

void LDebugPrint(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    // vsnprintf truncates output longer than 511 bytes and always terminates it.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    OutputDebugStringA(line);
}
