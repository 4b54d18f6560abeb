// Events: CreateEventW, SetEvent and ResetEvent.
#include "kernel_names.h"
#include "waitable_object.h"
#include "winplat/sync.h"

namespace winplat {
namespace {

class EventObject : public WaitableObject
{
public:
    EventObject(bool manual_reset, bool signalled) : manual_reset_(manual_reset), signalled_(signalled) {}

    bool IsSignalledFor(DWORD) const override { return signalled_; }
    bool Acquire(DWORD) override
    {
        if (!manual_reset_)
            signalled_ = false;
        return false;
    }
    // With a SignalChange held.
    void SetSignalled(bool signalled) { signalled_ = signalled; }

private:
    const bool manual_reset_;
    bool signalled_;
};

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

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manual_reset, BOOL initial_state, LPCWSTR name)
{
    std::shared_ptr<winplat::KernelObject> object =
        std::make_shared<winplat::EventObject>(manual_reset != FALSE, initial_state != FALSE);
    DWORD error = ERROR_SUCCESS;
    if (name && *name) {
        bool existed = false;
        object = winplat::FindOrEnterNamedObject(name, object, &existed);
        if (!std::dynamic_pointer_cast<winplat::EventObject>(object)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        if (existed)
            error = ERROR_ALREADY_EXISTS;
    }
    HANDLE handle = winplat::InsertHandle(std::move(object));
    SetLastError(error);
    return handle;
}

BOOL SetEvent(HANDLE event) { return winplat::ChangeEvent(event, true); }

BOOL ResetEvent(HANDLE event) { return winplat::ChangeEvent(event, false); }
