#pragma once
// LReadWriteLock: readers share, a writer holds the section alone once no
// reader is left. The reader count changes only under the section;
// noReaders (manual-reset) is set whenever the count is 0.
#include <cstdint>

#include "foundation/LEvent.h"
#include "winplat/sync_locks.h"

class LReadWriteLock
{
public:
    LReadWriteLock();
    ~LReadWriteLock();
    LReadWriteLock(const LReadWriteLock&) = delete;
    LReadWriteLock& operator=(const LReadWriteLock&) = delete;

    void ReadLock();
    void ReadUnlock();
    void WriteLock();
    void WriteUnlock() { LeaveCriticalSection(&lock); }
    // From a read lock to the write lock; the wait for other readers runs
    // outside the section, so that their ReadUnlock can take it.
    void UpgradeToWrite();
    // From the write lock to a read lock.
    void DowngradeToRead();

    CRITICAL_SECTION lock;
    LEvent noReaders;
    int32_t readers = 0;
};
