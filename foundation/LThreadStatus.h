#pragma once
// The per-thread status facility for diagnostics: up to 64 threads each keep
// a short tag and a status text, from which a one-line status is built; a
// thread may own the module's thread name; a running-instance marker file in
// the temporary folder tells whether another instance of the product runs.
#include <cstdint>

#include "foundation/LStrFunctions.h"
#include "winplat/types.h"

struct LThreadStatusSlot {
    int32_t threadId;  // -1 free, -2 being claimed
    char status[32];
    char tag[8];
};

class LThreadStatus
{
public:
    static constexpr int kSlots = 64;

    // Claims the lowest free slot for the calling thread; nothing when all
    // 64 are in use. Without a tag the thread id's last four digits.
    static void RegisterThread(const char* tag);
    static void UnregisterThread();
    // The calling thread's slot, or null.
    static LThreadStatusSlot* FindSlot();
    // At most 4 characters (a wide tag as UTF-8).
    static void SetTag(const char* tag);
    static void SetTag(const WCHAR* tag);
    // The text, then the thread id's units, tens and hundreds digits.
    static void SetStatus(const char* status);
    static void SetStatus(const WCHAR* status);
    // "<prefix>-Win<major><minor>-<suffix>-<tag><status><name>" into 260
    // characters.
    static void FormatStatusLine(WCHAR* out, const WCHAR* prefix, const WCHAR* suffix);

    // Creates the marker and holds it open; a stale one (nobody holds it) is
    // deleted instead, and one another instance holds is left alone.
    static void CreateInstanceMarker();
    static bool RemoveInstanceMarker();
};

// Sets a tag on the calling thread's slot for a scope and puts the old one
// back at its end.
class LThreadTagScope
{
public:
    explicit LThreadTagScope(const char* tag);
    ~LThreadTagScope();
    LThreadTagScope(const LThreadTagScope&) = delete;
    LThreadTagScope& operator=(const LThreadTagScope&) = delete;

    char savedTag[8];
    int32_t slotIndex;
};

// The module's thread name, owned by one thread at a time.
class LThreadName
{
public:
    static void Set(const WCHAR* name);
    static void Release();
};

// printf into 512 bytes, then the debugger's output.
void LDebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
