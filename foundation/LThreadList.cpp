/*
 * Keeps threads in a singly linked list through their next field, guarded by lock, and settles
 * which side deletes a self-deleting thread: the side that takes it out of the list first.
 */
#include "foundation/LThreadList.h"

#include "foundation/LThread.h"

void LThreadList::Add(LThread* thread)
{
    LCriticalSectionLock guard(&lock);
    thread->next = head;
    head = thread;
}

void LThreadList::SignalAll()
{
    LCriticalSectionLock guard(&lock);
    for (LThread* thread = head; thread; thread = thread->next)
        thread->stopEvent.Set();
}

void LThreadList::StopAll()
{
    SignalAll();
    for (;;) {
        LThread* thread;
        {
            // The thread is taken out under the lock and waited for outside it, so its own Unlink
            // can take the lock, finds it gone and leaves the deleting to this loop.
            LCriticalSectionLock guard(&lock);
            thread = head;
            if (!thread)
                return;
            head = thread->next;
            thread->next = nullptr;
        }
        thread->StopAndWait();
        delete thread;
    }
}

bool LThreadList::Unlink(LThread* thread)
{
    LCriticalSectionLock guard(&lock);
    for (LThread** link = &head; *link; link = &(*link)->next) {
        if (*link == thread) {
            *link = thread->next;
            thread->next = nullptr;
            return true;
        }
    }
    return false;
}

void LThreadList::Remove(LThread* thread)
{
    if (Unlink(thread))
        delete thread;
}
