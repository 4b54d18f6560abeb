// Events: CreateEventW, SetEvent and ResetEvent.
#include "kernel_names.h"
#include "kernel_shared_names.h"
#include "waitable_object.h"
#include "winplat/sync.h"

namespace winplat {
namespace {

// An event whose state is either held in this object or, for a named event given a shared slot,
// kept in that slot. Waits reach it through the WaitableObject overrides, and SetEvent and
// ResetEvent reach it through ChangeEvent.
class EventObject : public WaitableObject
{
public:
    EventObject(bool manual_reset, bool signalled) : manual_reset_(manual_reset), signalled_(signalled) {}
    // A named event whose state all processes of the root share.
    explicit EventObject(std::unique_ptr<SharedSlot> shared)
        : manual_reset_(false), signalled_(false), shared_(std::move(shared))
    {
    }

    // The thread argument is ignored; every waiter sees the same state.
    bool IsSignalledFor(DWORD) const override { return shared_ ? shared_->EventSignalled() : signalled_; }
    // A successful wait clears an auto-reset event and leaves a manual-reset one signalled. For a
    // shared event, the slot decides.
    bool Acquire(DWORD) override
    {
        if (shared_)
            shared_->EventAcquire();
        else if (!manual_reset_)
            signalled_ = false;
        return false;
    }
    bool IsShared() const override { return shared_ != nullptr; }
    // Dereferences shared_, so it may only be called on a shared event.
    void LockShared() override { shared_->Lock(); }
    void UnlockShared() override { shared_->Unlock(); }
    // With a SignalChange held.
    void SetSignalled(bool signalled)
    {
        if (shared_)
            shared_->EventSet(signalled);
        else
            signalled_ = signalled;
    }

private:
    const bool manual_reset_;
    bool signalled_;
    std::unique_ptr<SharedSlot> shared_;
};

// Fails with ERROR_INVALID_HANDLE unless the handle names an event. The SignalChange stays alive
// until the function returns, so the new state is set while it is held, as SetSignalled requires.
BOOL ChangeEvent(HANDLE handle, bool signalled)
{
    std::shared_ptr<EventObject> event = LookupHandleAs<EventObject>(handle);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    SignalChange change;
    event->SetSignalled(signalled);
    return TRUE;
}

}  // namespace
}  // namespace winplat

// Security attributes are ignored. On success the last error is set too: ERROR_SUCCESS for a new
// event, or ERROR_ALREADY_EXISTS when the name was already in use.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manual_reset, BOOL initial_state, LPCWSTR name)
{
    std::shared_ptr<winplat::KernelObject> object;
    DWORD error = ERROR_SUCCESS;
    if (name && *name) {
        // The processes of the root share the name; within the process the
        // name table keeps one object per name.
        std::unique_ptr<winplat::SharedSlot> shared;
        error = winplat::SharedSlot::Open(name, winplat::SharedKind::Event, 0, manual_reset != FALSE,
                                          initial_state != FALSE, &shared);
        if (error != ERROR_SUCCESS && error != ERROR_ALREADY_EXISTS) {
            SetLastError(error);
            return nullptr;
        }
        // The slot can be opened without a slot object being returned; the event then lives only
        // in this process.
        if (shared)
            object = std::make_shared<winplat::EventObject>(std::move(shared));
        else
            object = std::make_shared<winplat::EventObject>(manual_reset != FALSE, initial_state != FALSE);
        bool existed = false;
        // If the name is already entered, the existing object is used and the one built above is
        // dropped. A non-event under that name answers ERROR_INVALID_HANDLE.
        object = winplat::FindOrEnterNamedObject(name, object, &existed);
        if (!std::dynamic_pointer_cast<winplat::EventObject>(object)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        if (existed)
            error = ERROR_ALREADY_EXISTS;
    } else {
        object = std::make_shared<winplat::EventObject>(manual_reset != FALSE, initial_state != FALSE);
    }
    // Every call gets a new handle, even for an event that already exists.
    HANDLE handle = winplat::InsertHandle(std::move(object));
    SetLastError(error);
    return handle;
}

BOOL SetEvent(HANDLE event) { return winplat::ChangeEvent(event, true); }

BOOL ResetEvent(HANDLE event) { return winplat::ChangeEvent(event, false); }
