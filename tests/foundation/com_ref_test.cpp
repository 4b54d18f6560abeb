// LComRef<T>: creation through the COM class table and reference counting.
#include <gtest/gtest.h>

#include "foundation/LComRef.h"
#include "tests/support/com_counter.h"
#include "winplat/winplat.h"

namespace {

using vtest::Counter;
using vtest::CounterFactory;
using vtest::g_liveCounters;
using vtest::ICounter;
using vtest::kClsidCounter;
using vtest::kIidCounter;

constexpr CLSID kClsidMissing = {0x5E1F3C2F, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xB0, 0x01}};

// Registers the counter class for the length of a test.
class ComRefTest : public testing::Test
{
protected:
    // The live-instance count is reset before the class is registered, so each test's counts start
    // at zero whatever an earlier test left. The ASSERT stops the test if registration fails,
    // because every creation below depends on it.
    void SetUp() override
    {
        g_liveCounters = 0;
        ASSERT_EQ(CoRegisterClassObject(kClsidCounter, &factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                        &cookie_),
                  S_OK);
    }
    // Revokes with the cookie that registration filled in, so the class table never keeps pointing
    // at factory_ after the fixture that owns it is destroyed.
    void TearDown() override { CoRevokeClassObject(cookie_); }

    // The factory lives in the fixture, so it is registered object by object for one test only.
    CounterFactory factory_;
    DWORD cookie_ = 0;
};

}  // namespace

TEST_F(ComRefTest, CreatesAnInstanceAndReleasesItOnDestruction)
{
    {
        // Creation goes through the class registered in SetUp. A count of one live counter shows
        // that the holder took exactly one instance.
        LComRef<ICounter> counter(kClsidCounter, kIidCounter);
        ASSERT_TRUE(counter.IsSet());
        EXPECT_EQ(counter.Get()->Next(), 1);
        EXPECT_EQ(counter.Get()->Next(), 2);
        EXPECT_EQ(g_liveCounters, 1);
    }
    // The inner scope has ended, so the zero count shows that the destructor released the only
    // reference.
    EXPECT_EQ(g_liveCounters, 0);
}

TEST_F(ComRefTest, StaysEmptyWhenCreationFails)
{
    LComRef<ICounter> missing(kClsidMissing, kIidCounter);
    EXPECT_FALSE(missing.IsSet());
    EXPECT_EQ(missing.Get(), nullptr);

    // The class exists but is asked for an interface the counter does not answer. The zero count
    // shows that no instance is left behind by the failed query.
    LComRef<ICounter> wrong_interface(kClsidCounter, IID_IClassFactory);
    EXPECT_FALSE(wrong_interface.IsSet());
    EXPECT_EQ(g_liveCounters, 0);
}

TEST_F(ComRefTest, CreateInstanceReleasesWhatWasHeld)
{
    LComRef<ICounter> counter;
    EXPECT_FALSE(counter.IsSet());
    ASSERT_TRUE(counter.CreateInstance(kClsidCounter, kIidCounter));
    ICounter* first = counter.Get();
    first->Next();
    // A second creation on a holder that is already set gives a count of one and a Next that
    // starts over at 1. That shows the first instance was released and a fresh one taken.
    ASSERT_TRUE(counter.CreateInstance(kClsidCounter, kIidCounter));
    EXPECT_EQ(g_liveCounters, 1) << "the first instance is gone";
    EXPECT_EQ(counter.Get()->Next(), 1);
    // A failed creation still drops what was held, so the holder ends empty and no counter is
    // alive.
    EXPECT_FALSE(counter.CreateInstance(kClsidMissing, kIidCounter));
    EXPECT_EQ(g_liveCounters, 0);
    EXPECT_FALSE(counter.IsSet());
}

TEST_F(ComRefTest, HoldingAPointerTakesAReferenceOfItsOwn)
{
    Counter* counter = new Counter;  // one reference, ours
    {
        // Wrapping a raw pointer adds a reference, taking refs from 1 to 2; leaving the scope
        // gives it back.
        LComRef<ICounter> held(counter);
        EXPECT_EQ(counter->refs, 2);
        EXPECT_EQ(held.Get(), counter);
    }
    EXPECT_EQ(counter->refs, 1);
    counter->Release();
    EXPECT_EQ(g_liveCounters, 0);
}

TEST_F(ComRefTest, ReleaseAndClearReleaseOnce)
{
    Counter* counter = new Counter;
    {
        LComRef<ICounter> held(counter);
        // Release drops the holder's reference and empties it, so the destructor has nothing left
        // to release.
        held.Release();
        EXPECT_EQ(counter->refs, 1);
        EXPECT_FALSE(held.IsSet());
    }
    EXPECT_EQ(counter->refs, 1) << "the destructor does not release a second time";
    {
        LComRef<ICounter> held(counter);
        // A second Clear on an empty holder leaves the count untouched.
        held.Clear();
        held.Clear();
        EXPECT_EQ(counter->refs, 1);
    }
    counter->Release();
    EXPECT_EQ(g_liveCounters, 0);
}
