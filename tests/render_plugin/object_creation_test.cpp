// vellumdrv's COM entry points, as Unidrv reaches them through the loaded
// module: the class factory for each class and interface, the objects it
// makes, and when the module may be unloaded.
#include <gtest/gtest.h>

#include "render_plugin/OemEntryPoints.h"
#include "tests/render_plugin/failing_new.h"
#include "tests/render_plugin/render_fixture.h"
#include "winplat/printoem.h"

namespace {

using vtest::RenderModule;

// The module's DllGetClassObject, looked up by name from the loaded module, so each call goes
// through the export as Unidrv would reach it.
typedef HRESULT (*GetClassObjectFunction)(REFCLSID clsid, REFIID riid, LPVOID* object);
typedef HRESULT (*CanUnloadNowFunction)();

// What the module's exports answer.
class ObjectCreation : public testing::Test
{
protected:
    // Each ASSERT here ends the test before any call through an export that failed to resolve.
    void SetUp() override
    {
        ASSERT_TRUE(module_.IsLoaded());
        getClassObject_ = module_.Export<GetClassObjectFunction>("DllGetClassObject");
        canUnloadNow_ = module_.Export<CanUnloadNowFunction>("DllCanUnloadNow");
        ASSERT_TRUE(getClassObject_ && canUnloadNow_);
    }

    // The caller owns the one reference the factory comes back with and must Release it; factory
    // starts null, so a failed lookup hands back null for the caller's ASSERT_NE to catch.
    IClassFactory* Factory()
    {
        void* factory = nullptr;
        EXPECT_EQ(getClassObject_(CLSID_OEMRENDER, IID_IClassFactory, &factory), S_OK);
        return static_cast<IClassFactory*>(factory);
    }

    // The module stays loaded for the fixture's life; both function pointers point into it.
    RenderModule module_;
    GetClassObjectFunction getClassObject_ = nullptr;
    CanUnloadNowFunction canUnloadNow_ = nullptr;
};

// Something that is not null, to see that a failure clears *object.
void* const kJunk = reinterpret_cast<void*>(static_cast<ULONG_PTR>(0x5A5A5A5A));

// One request to DllGetClassObject: the class and interface asked for and the HRESULT expected;
// name labels failures through SCOPED_TRACE.
struct ClassCase {
    const char* name;
    const CLSID* clsid;
    const IID* iid;
    HRESULT result;
};

TEST_F(ObjectCreation, DllGetClassObjectHandsOutTheFactoryOfTheRenderingClassOnly)
{
    const ClassCase cases[] = {
        {"factory", &CLSID_OEMRENDER, &IID_IClassFactory, S_OK},
        {"factory as IUnknown", &CLSID_OEMRENDER, &IID_IUnknown, S_OK},
        {"the object's interface from the factory", &CLSID_OEMRENDER, &IID_IPrintOemUni2, E_NOINTERFACE},
        {"the UI plug-in's class", &CLSID_OEMUI, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
        {"another class", &IID_IPrintOemDriverUni, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
    };
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from kJunk rather than null shows that a failing call clears *object.
        void* object = kJunk;
        EXPECT_EQ(getClassObject_(*c.clsid, *c.iid, &object), c.result);
        if (c.result == S_OK) {
            ASSERT_NE(object, nullptr);
            // One reference, the caller's.
            IUnknown* factory = static_cast<IUnknown*>(object);
            // AddRef returning 2 proves exactly one reference came back; the two Releases then end
            // at 0, which leaves no factory for the CanUnloadNow check after the loop.
            EXPECT_EQ(factory->AddRef(), 2u);
            EXPECT_EQ(factory->Release(), 1u);
            EXPECT_EQ(factory->Release(), 0u);
        } else {
            EXPECT_EQ(object, nullptr);
        }
    }
    // A null out pointer is refused with E_POINTER.
    EXPECT_EQ(getClassObject_(CLSID_OEMRENDER, IID_IClassFactory, nullptr), E_POINTER);
    // A factory alone does not keep the module loaded.
    EXPECT_EQ(canUnloadNow_(), S_OK);
}

struct InstanceCase {
    const char* name;
    bool aggregate;
    const IID* iid;
    HRESULT result;
};

TEST_F(ObjectCreation, CreateInstanceMakesOneObjectPerCallForItsTwoInterfaces)
{
    const InstanceCase cases[] = {
        {"IUnknown", false, &IID_IUnknown, S_OK},
        {"IPrintOemUni2", false, &IID_IPrintOemUni2, S_OK},
        {"IClassFactory", false, &IID_IClassFactory, E_NOINTERFACE},
        {"the driver services", false, &IID_IPrintOemDriverUni, E_NOINTERFACE},
        {"aggregated", true, &IID_IUnknown, CLASS_E_NOAGGREGATION},
    };
    IClassFactory* factory = Factory();
    ASSERT_NE(factory, nullptr);
    for (const InstanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        void* object = kJunk;
        // The factory serves only as some non-null outer unknown; any outer is refused with
        // CLASS_E_NOAGGREGATION.
        IUnknown* outer = c.aggregate ? factory : nullptr;
        EXPECT_EQ(factory->CreateInstance(outer, *c.iid, &object), c.result);
        if (c.result != S_OK) {
            EXPECT_EQ(object, nullptr);
            // A refused creation must leave no object counted against unloading.
            EXPECT_EQ(canUnloadNow_(), S_OK) << "no object is left alive";
            continue;
        }
        ASSERT_NE(object, nullptr);
        IUnknown* plugin = static_cast<IUnknown*>(object);
        // While this object lives the module reports that it cannot unload.
        EXPECT_EQ(canUnloadNow_(), S_FALSE);
        // The creation reference is gone: the caller's is the only one.
        EXPECT_EQ(plugin->AddRef(), 2u);
        EXPECT_EQ(plugin->Release(), 1u);
        // Both interfaces are one object.
        void* unknown = nullptr;
        void* oem = nullptr;
        // Each successful QueryInterface adds a reference: the count goes from 1 to 3, and the
        // three Releases below give 2, 1 and 0.
        ASSERT_EQ(plugin->QueryInterface(IID_IUnknown, &unknown), S_OK);
        ASSERT_EQ(plugin->QueryInterface(IID_IPrintOemUni2, &oem), S_OK);
        EXPECT_EQ(unknown, oem);
        void* other = kJunk;
        EXPECT_EQ(plugin->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
        EXPECT_EQ(other, nullptr);
        EXPECT_EQ(plugin->Release(), 2u);
        EXPECT_EQ(plugin->Release(), 1u);
        EXPECT_EQ(plugin->Release(), 0u);
        EXPECT_EQ(canUnloadNow_(), S_OK);
    }
    // A null out pointer is refused with E_POINTER.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
    factory->Release();
}

TEST_F(ObjectCreation, TheModuleStaysWhileAnObjectLivesOrALockIsHeld)
{
    IClassFactory* factory = Factory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(canUnloadNow_(), S_OK);

    void* first = nullptr;
    void* second = nullptr;
    // Two calls make two distinct objects, and the module stays until both are released.
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemUni2, &first), S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemUni2, &second), S_OK);
    EXPECT_NE(first, second);
    static_cast<IUnknown*>(first)->Release();
    EXPECT_EQ(canUnloadNow_(), S_FALSE) << "one object still lives";
    static_cast<IUnknown*>(second)->Release();
    EXPECT_EQ(canUnloadNow_(), S_OK);

    // Locks are counted, not flags: two TRUE calls need two FALSE calls before CanUnloadNow
    // answers S_OK again.
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    factory->Release();
    EXPECT_EQ(canUnloadNow_(), S_FALSE) << "locked, with no factory or object left";
    IClassFactory* another = Factory();
    ASSERT_NE(another, nullptr);
    // The locks belong to the module rather than to one factory, so a second factory can release
    // locks the first one took.
    EXPECT_EQ(another->LockServer(FALSE), S_OK);
    EXPECT_EQ(canUnloadNow_(), S_FALSE) << "one lock is left";
    EXPECT_EQ(another->LockServer(FALSE), S_OK);
    EXPECT_EQ(canUnloadNow_(), S_OK);
    another->Release();
}

TEST(ObjectCreationMemory, AFactoryOrObjectThatCannotBeMadeLeavesNothingBehind)
{
    void* factory = kJunk;
    {
        // Only inside this block must the allocation fail; leaving the braces lets the next
        // DllGetClassObject succeed.
        vtest::FailingNew failing;
        EXPECT_EQ(DllGetClassObject(CLSID_OEMRENDER, IID_IClassFactory, &factory), E_OUTOFMEMORY);
    }
    EXPECT_EQ(factory, nullptr);
    // These calls use the linked exports directly rather than the fixture's loaded module.
    ASSERT_EQ(DllGetClassObject(CLSID_OEMRENDER, IID_IClassFactory, &factory), S_OK);
    void* object = kJunk;
    {
        vtest::FailingNew failing;
        EXPECT_EQ(static_cast<IClassFactory*>(factory)->CreateInstance(nullptr, IID_IPrintOemUni2, &object),
                  E_OUTOFMEMORY);
    }
    EXPECT_EQ(object, nullptr);
    // A failed CreateInstance counts no object, so only the factory is left, and a factory alone
    // does not hold the module.
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    static_cast<IClassFactory*>(factory)->Release();
}

}  // namespace
