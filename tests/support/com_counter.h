#pragma once
// A COM class for tests of COM creation: Counter (interface ICounter, whose
// Next answers 1, 2, ... per object) and its class factory, which a test
// registers in the COM class table for as long as it needs the class.
// Counter starts with one reference, its creator's, and deletes itself when
// the last goes; g_liveCounters counts the objects alive. The factory is
// the test's own object: its Release never deletes it.
#include <new>

#include "winplat/winplat.h"

namespace vtest {

// {5E1F3C20-0000-4000-8000-00000000B001}
constexpr CLSID kClsidCounter = {0x5E1F3C20, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xB0, 0x01}};
constexpr IID kIidCounter = {0x5E1F3C21, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xB0, 0x01}};

struct ICounter : public IUnknown {
    virtual int Next() = 0;
};

inline LONG g_liveCounters = 0;

class Counter : public ICounter
{
public:
    Counter() { ++g_liveCounters; }
    virtual ~Counter() { --g_liveCounters; }
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kIidCounter)) {
            *object = static_cast<ICounter*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs)); }
    ULONG Release() override
    {
        LONG left = InterlockedDecrement(&refs);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }
    int Next() override { return ++value_; }

    LONG refs = 1;

private:
    int value_ = 0;
};

class CounterFactory : public IClassFactory
{
public:
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG Release() override { return static_cast<ULONG>(--refs); }
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        Counter* counter = new (std::nothrow) Counter;
        if (!counter)
            return E_OUTOFMEMORY;
        HRESULT hr = counter->QueryInterface(riid, object);
        counter->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

    LONG refs = 1;  // the test's own
};

}  // namespace vtest
