#pragma once
// Named mutexes and events shared by every process of one platform root.
//
// Their state lives in a table of slots mapped from the file
// "kernel-objects" in the root; a slot keeps its object's name as text, so
// a name never becomes a path. Between processes, open-file-description
// locks on bytes of that file far past the table stand for what a process
// holds, and go when the process ends, however it ends:
// - the table byte, held for write while a process reads or changes slots;
// - a reference byte per slot, held for read by every process that has the
//   object open: a slot that no process references is free;
// - an owner byte per slot, held for write by the process one of whose
//   threads owns the mutex: an owner record without its owner byte was left
//   by a process that ended, and the mutex is abandoned.
// Within the process the table has one recursive lock; it is taken after
// WaitLock() when both are needed, never before.
//
// Other processes do not wake this process's waiters: a wait on a shared
// object looks again every few milliseconds (kernel_wait.cpp).
#include <cstdint>
#include <memory>
#include <string>

#include "winplat/types.h"

namespace winplat {

class SharedTable;

enum class SharedKind : uint32_t { Mutex = 1, Event = 2 };

// This process's hold on one slot, for as long as its object lives.
class SharedSlot
{
public:
    // Finds the live object of that name among all processes of the root,
    // or makes one: a mutex owned by initial_owner (a thread id; 0 for
    // none), an event with that reset kind and state. Answers
    // ERROR_SUCCESS (made), ERROR_ALREADY_EXISTS (found),
    // ERROR_INVALID_HANDLE (the name belongs to another kind),
    // ERROR_FILENAME_EXCED_RANGE (a name over MAX_PATH characters) or
    // ERROR_NOT_ENOUGH_MEMORY (no free slot). *slot stays null, with
    // ERROR_SUCCESS, when the root offers no table: the object is then the
    // process's own.
    static DWORD Open(const std::u16string& name, SharedKind kind, DWORD initial_owner, bool manual_reset,
                      bool initial_state, std::unique_ptr<SharedSlot>* slot);
    ~SharedSlot();
    SharedSlot(const SharedSlot&) = delete;
    SharedSlot& operator=(const SharedSlot&) = delete;

    // The table's lock, held around a wait's test and take (recursive).
    void Lock();
    void Unlock();

    // Mutexes. Acquire answers whether the mutex was abandoned, and in
    // *first whether the thread did not own it already.
    bool MutexSignalledFor(DWORD thread);
    bool MutexAcquire(DWORD thread, bool* first);
    bool MutexRelease(DWORD thread);
    void MutexAbandon(DWORD thread);

    // Events. Acquire resets an auto-reset event.
    bool EventSignalled();
    void EventAcquire();
    void EventSet(bool signalled);

private:
    SharedSlot(std::shared_ptr<SharedTable> table, uint32_t index) : table_(std::move(table)), index_(index) {}

    std::shared_ptr<SharedTable> table_;
    uint32_t index_;
};

}  // namespace winplat
