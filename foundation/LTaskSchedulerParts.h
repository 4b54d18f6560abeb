#pragma once
// What the Task Scheduler's callers share: an interface held until the end
// of its scope (filled through Out), a BSTR owned likewise, and an empty
// VARIANT.
#include "winplat/com.h"
#include "winplat/oleauto.h"

template <typename T>
class LHeldInterface
{
public:
    LHeldInterface() = default;
    ~LHeldInterface() { Clear(); }
    LHeldInterface(const LHeldInterface&) = delete;
    LHeldInterface& operator=(const LHeldInterface&) = delete;

    T** Out()
    {
        Clear();
        return &object_;
    }
    void Clear()
    {
        if (object_)
            object_->Release();
        object_ = nullptr;
    }
    T* operator->() const { return object_; }
    T* Get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

class LHeldBstr
{
public:
    explicit LHeldBstr(const WCHAR* text) : text_(SysAllocString(text)) {}
    ~LHeldBstr() { SysFreeString(text_); }
    LHeldBstr(const LHeldBstr&) = delete;
    LHeldBstr& operator=(const LHeldBstr&) = delete;
    BSTR Get() const { return text_; }

private:
    BSTR text_;
};

inline VARIANT LEmptyVariant()
{
    VARIANT value;
    VariantInit(&value);
    return value;
}

// The machine settings' section of the tasks made.
constexpr const WCHAR* kLSchedulerSection = u"Scheduler";

// CoInitializeSecurity as the 1.0 scheduler and the task list ask for it;
// its answer is not examined.
void LSetTaskSchedulerSecurity();
