// The COM class table: a registered class is created through CoCreateInstance.
#include <gtest/gtest.h>

#include "tests/support/com_counter.h"
#include "winplat/winplat.h"

namespace {

using vtest::CounterFactory;
using vtest::g_liveCounters;
using vtest::ICounter;
using vtest::kClsidCounter;
using vtest::kIidCounter;

}  // namespace

TEST(ComClassTable, CreatesARegisteredClass)
{
    // The factory lives on the stack, so every registration below is revoked before it goes out of
    // scope.
    CounterFactory factory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kClsidCounter, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    // refs rises from the test's own reference to 2, so registration took a reference on the
    // factory.
    EXPECT_EQ(factory.refs, 2) << "the table holds a reference";

    ICounter* counter = nullptr;
    // CoCreateInstance finds kClsidCounter in the table, has the factory make the object, and
    // returns the kIidCounter interface.
    ASSERT_EQ(CoCreateInstance(kClsidCounter, nullptr, CLSCTX_INPROC_SERVER, kIidCounter,
                               reinterpret_cast<void**>(&counter)),
              S_OK);
    ASSERT_NE(counter, nullptr);
    // The first Next on a new counter returns 1. Releasing the only reference brings the count to
    // 0 and g_liveCounters back to 0, so no object leaks.
    EXPECT_EQ(counter->Next(), 1);
    EXPECT_EQ(counter->Release(), 0u);
    EXPECT_EQ(g_liveCounters, 0);

    // The out pointer starts non-null so the test can show that a failed call clears it.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(kClsidCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory, &object),
              E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);

    // Revoking drops the table's reference, leaving refs at 1. The class is then unknown, and a
    // second revoke with the same cookie fails with E_INVALIDARG.
    ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(factory.refs, 1);
    EXPECT_EQ(CoCreateInstance(kClsidCounter, nullptr, CLSCTX_INPROC_SERVER, kIidCounter, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoRevokeClassObject(cookie), E_INVALIDARG);
}

TEST(ComClassTable, PassesAggregationRefusalThrough)
{
    CounterFactory factory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kClsidCounter, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    void* object = nullptr;
    // A non-null outer object asks for aggregation; the factory's CLASS_E_NOAGGREGATION comes back
    // from CoCreateInstance unchanged.
    EXPECT_EQ(CoCreateInstance(kClsidCounter, reinterpret_cast<IUnknown*>(&factory), CLSCTX_INPROC_SERVER,
                               kIidCounter, &object),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(CoCreateInstance(kClsidCounter, nullptr, CLSCTX_LOCAL_SERVER, kIidCounter, &object),
              REGDB_E_CLASSNOTREG)
        << "an in-process class is not found for another context";
    // Revoked so the table holds no reference to this stack-based factory after the test.
    CoRevokeClassObject(cookie);
}

TEST(ComInitialize, CountsPerThread)
{
    // Initialization is counted: the second call returns S_FALSE, and each success needs its own
    // CoUninitialize.
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();
    CoUninitialize();
    // After two uninitializes the thread is no longer initialized, so asking for the multithreaded
    // model succeeds with S_OK.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
}
