#pragma once
// LThreadList: the self-deleting threads of an owner, linked through their
// next field. The lock is held only while walking or unlinking; stopping
// and deleting happen outside it, so a thread that removes itself cannot
// deadlock with StopAll.
#include "foundation/LCriticalSection.h"

class LThread;

class LThreadList
{
public:
    LThreadList() = default;
    LThreadList(const LThreadList&) = delete;
    LThreadList& operator=(const LThreadList&) = delete;

    // Links a thread in at the head; done before the thread starts.
    void Add(LThread* thread);
    // Sets every listed thread's stop event.
    void SignalAll();
    // Signals all, then takes the threads out one by one, stops each
    // without a time limit and deletes it, until the list is empty.
    void StopAll();
    // Unlinks the thread and deletes it when it was listed.
    void Remove(LThread* thread);
    // Unlinks the thread; false when it was not listed.
    bool Unlink(LThread* thread);

    LThread* head = nullptr;
    LCriticalSection lock;
};
