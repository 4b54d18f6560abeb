// LComRef<T>: creation through the COM class table and reference counting.
#include <gtest/gtest.h>

#include "foundation/LComRef.h"
#include "winplat/winplat.h"

namespace {

// {5E1F3C20-0000-4000-8000-00000000B001}
constexpr CLSID kClsidCounter = {0x5E1F3C20, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xB0, 0x01}};
constexpr IID kIidCounter = {0x5E1F3C21, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xB0, 0x01}};
constexpr CLSID kClsidMissing = {0x5E1F3C2F, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xB0, 0x01}};

struct ICounter : public IUnknown {
    virtual int Next() = 0;
};

LONG g_live_counters = 0;

class Counter : public ICounter
{
public:
    Counter() { ++g_live_counters; }
    virtual ~Counter() { --g_live_counters; }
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
    ULONG AddRef() override { return static_cast<ULONG>(++refs_); }
    ULONG Release() override { return static_cast<ULONG>(--refs_); }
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

private:
    LONG refs_ = 1;
};

// Registers the counter class for the length of a test.
class ComRefTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_live_counters = 0;
        ASSERT_EQ(CoRegisterClassObject(kClsidCounter, &factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                        &cookie_),
                  S_OK);
    }
    void TearDown() override { CoRevokeClassObject(cookie_); }

    CounterFactory factory_;
    DWORD cookie_ = 0;
};

}  // namespace

TEST_F(ComRefTest, CreatesAnInstanceAndReleasesItOnDestruction)
{
    {
        LComRef<ICounter> counter(kClsidCounter, kIidCounter);
        ASSERT_TRUE(counter.IsSet());
        EXPECT_EQ(counter.Get()->Next(), 1);
        EXPECT_EQ(counter.Get()->Next(), 2);
        EXPECT_EQ(g_live_counters, 1);
    }
    EXPECT_EQ(g_live_counters, 0);
}

TEST_F(ComRefTest, StaysEmptyWhenCreationFails)
{
    LComRef<ICounter> missing(kClsidMissing, kIidCounter);
    EXPECT_FALSE(missing.IsSet());
    EXPECT_EQ(missing.Get(), nullptr);

    LComRef<ICounter> wrong_interface(kClsidCounter, IID_IClassFactory);
    EXPECT_FALSE(wrong_interface.IsSet());
    EXPECT_EQ(g_live_counters, 0);
}

TEST_F(ComRefTest, CreateInstanceReleasesWhatWasHeld)
{
    LComRef<ICounter> counter;
    EXPECT_FALSE(counter.IsSet());
    ASSERT_TRUE(counter.CreateInstance(kClsidCounter, kIidCounter));
    ICounter* first = counter.Get();
    first->Next();
    ASSERT_TRUE(counter.CreateInstance(kClsidCounter, kIidCounter));
    EXPECT_EQ(g_live_counters, 1) << "the first instance is gone";
    EXPECT_EQ(counter.Get()->Next(), 1);
    EXPECT_FALSE(counter.CreateInstance(kClsidMissing, kIidCounter));
    EXPECT_EQ(g_live_counters, 0);
    EXPECT_FALSE(counter.IsSet());
}

TEST_F(ComRefTest, HoldingAPointerTakesAReferenceOfItsOwn)
{
    Counter* counter = new Counter;  // one reference, ours
    {
        LComRef<ICounter> held(counter);
        EXPECT_EQ(counter->refs, 2);
        EXPECT_EQ(held.Get(), counter);
    }
    EXPECT_EQ(counter->refs, 1);
    counter->Release();
    EXPECT_EQ(g_live_counters, 0);
}

TEST_F(ComRefTest, ReleaseAndClearReleaseOnce)
{
    Counter* counter = new Counter;
    {
        LComRef<ICounter> held(counter);
        held.Release();
        EXPECT_EQ(counter->refs, 1);
        EXPECT_FALSE(held.IsSet());
    }
    EXPECT_EQ(counter->refs, 1) << "the destructor does not release a second time";
    {
        LComRef<ICounter> held(counter);
        held.Clear();
        held.Clear();
        EXPECT_EQ(counter->refs, 1);
    }
    counter->Release();
    EXPECT_EQ(g_live_counters, 0);
}
