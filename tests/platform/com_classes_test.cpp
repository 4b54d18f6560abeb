// The COM class table: a registered class is created through CoCreateInstance.
#include <gtest/gtest.h>

#include "winplat/winplat.h"

namespace {

// {1C4D5A10-0000-4000-8000-00000000A001}
constexpr CLSID kClsidThing = {0x1C4D5A10, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xA0, 0x01}};
constexpr IID kIidThing = {0x1C4D5A11, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xA0, 0x01}};

struct IThing : public IUnknown {
    virtual int Answer() = 0;
};

LONG g_live_things = 0;

class Thing : public IThing
{
public:
    Thing() { ++g_live_things; }
    virtual ~Thing() { --g_live_things; }
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kIidThing)) {
            *object = static_cast<IThing*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG Release() override
    {
        LONG left = InterlockedDecrement(&refs_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }
    int Answer() override { return 42; }

private:
    LONG refs_ = 1;
};

class ThingFactory : public IClassFactory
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
        Thing* thing = new (std::nothrow) Thing;
        if (!thing)
            return E_OUTOFMEMORY;
        HRESULT hr = thing->QueryInterface(riid, object);
        thing->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
    LONG refs = 1;
};

}  // namespace

TEST(ComClassTable, CreatesARegisteredClass)
{
    ThingFactory factory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kClsidThing, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    EXPECT_EQ(factory.refs, 2) << "the table holds a reference";

    IThing* thing = nullptr;
    ASSERT_EQ(CoCreateInstance(kClsidThing, nullptr, CLSCTX_INPROC_SERVER, kIidThing,
                               reinterpret_cast<void**>(&thing)),
              S_OK);
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->Answer(), 42);
    EXPECT_EQ(thing->Release(), 0u);
    EXPECT_EQ(g_live_things, 0);

    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(kClsidThing, nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory, &object),
              E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);

    ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(factory.refs, 1);
    EXPECT_EQ(CoCreateInstance(kClsidThing, nullptr, CLSCTX_INPROC_SERVER, kIidThing, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoRevokeClassObject(cookie), E_INVALIDARG);
}

TEST(ComClassTable, PassesAggregationRefusalThrough)
{
    ThingFactory factory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kClsidThing, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(kClsidThing, reinterpret_cast<IUnknown*>(&factory), CLSCTX_INPROC_SERVER,
                               kIidThing, &object),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(CoCreateInstance(kClsidThing, nullptr, CLSCTX_LOCAL_SERVER, kIidThing, &object),
              REGDB_E_CLASSNOTREG)
        << "an in-process class is not found for another context";
    CoRevokeClassObject(cookie);
}

TEST(ComInitialize, CountsPerThread)
{
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
}
