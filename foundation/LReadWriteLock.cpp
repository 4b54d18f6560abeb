// LReadWriteLock (LReadWriteLock.h).
#include "foundation/LReadWriteLock.h"

LReadWriteLock::LReadWriteLock()
{
    InitializeCriticalSection(&lock);
    noReaders.Create(true, true);
}

LReadWriteLock::~LReadWriteLock() { DeleteCriticalSection(&lock); }

void LReadWriteLock::ReadLock()
{
    EnterCriticalSection(&lock);
    // The event is reset under the section, so a writer that sees readers above zero and waits is
    // not released before this reader unlocks.
    noReaders.Reset();
    ++readers;
    LeaveCriticalSection(&lock);
}

void LReadWriteLock::ReadUnlock()
{
    EnterCriticalSection(&lock);
    if (--readers <= 0)
        noReaders.Set();
    LeaveCriticalSection(&lock);
}

void LReadWriteLock::WriteLock()
{
    for (;;) {
        EnterCriticalSection(&lock);
        // Returns while still holding the section; WriteUnlock leaves it, and readers block on the
        // section in the meantime.
        if (readers <= 0)
            return;
        LeaveCriticalSection(&lock);
        noReaders.Wait();
    }
}

void LReadWriteLock::UpgradeToWrite()
{
    EnterCriticalSection(&lock);
    if (--readers <= 0)
        noReaders.Set();
    LeaveCriticalSection(&lock);
    WriteLock();
}

void LReadWriteLock::DowngradeToRead()
{
    // Runs while still holding the section taken by WriteLock, and leaves it only at the end.
    noReaders.Reset();
    ++readers;
    LeaveCriticalSection(&lock);
}
