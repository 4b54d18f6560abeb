#pragma once
// LProgressRelay: a worker thread whose texts and progress are shown by a
// target progress object on a window's thread. The worker's calls post
// notifications; the window's message loop hands them to the target. Make
// and destroy the relay on the window's thread, which the target belongs
// to; stop the worker before destroying it.
//
// Status texts travel through one slot per level under the lock, so only
// the latest text of each level is shown; progress travels in whole
// percent.
#include "foundation/LCriticalSection.h"
#include "foundation/LQueuedNotifyDataHandler.h"
#include "foundation/LThread.h"

class LProgressRelay : public LThread
{
public:
    explicit LProgressRelay(LProgress* target, const char* tag = nullptr);

    // Worker side.
    void SetText(const WCHAR* text) override;
    // Levels 0 and 1; others are ignored.
    void SetStatusText(const WCHAR* text, uint32_t level) override;
    void SetProgress(double fraction) override;
    void Hook1() override;
    void Hook2() override;

    // Window side: one notification for the target.
    void Receive(uint32_t code, const unsigned char* data, uint64_t sizeOrValue);

    class Notifier : public LQueuedNotifyDataHandler
    {
    public:
        explicit Notifier(LProgressRelay* relay) : relay_(relay) {}
        ~Notifier() = default;
        void OnNotify(uint32_t code, const unsigned char* data, uint64_t sizeOrValue) override
        {
            relay_->Receive(code, data, sizeOrValue);
        }

    private:
        LProgressRelay* relay_;
    };

    LProgress* target;
    Notifier notifier;
    LCriticalSection lock;
    WCHAR statusText0[260] = {};
    WCHAR statusText1[260] = {};
};
