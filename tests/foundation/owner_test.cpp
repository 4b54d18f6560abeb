// LOwner<T>: one owned object, deleted through its virtual destructor.
#include <gtest/gtest.h>

#include "foundation/LOwner.h"

namespace {

// Constructors minus destructors across both types; a FileStorage counts twice, once for each
// class in it.
int g_live = 0;

struct Storage {
    Storage() { ++g_live; }
    virtual ~Storage() { --g_live; }
    int id = 0;
};

struct FileStorage : Storage {
    FileStorage() { ++g_live; }
    ~FileStorage() override { --g_live; }
};

}  // namespace

TEST(Owner, DeletesThroughTheVirtualDestructor)
{
    g_live = 0;
    {
        LOwner<Storage> owner(new FileStorage);
        EXPECT_TRUE(owner.IsSet());
        EXPECT_FALSE(owner.IsNull());
        // Two, because building a FileStorage runs both the Storage and the FileStorage
        // constructor.
        EXPECT_EQ(g_live, 2);
    }
    // The owner holds a Storage pointer, so the derived destructor runs only because the base
    // destructor is virtual.
    EXPECT_EQ(g_live, 0) << "both destructors ran";
}

TEST(Owner, ResetDeletesTheOldObject)
{
    g_live = 0;
    LOwner<Storage> owner;
    EXPECT_TRUE(owner.IsNull());
    EXPECT_EQ(owner.Get(), nullptr);
    Storage* first = new Storage;
    owner.Reset(first);
    EXPECT_EQ(owner.GetPointer(), first);
    Storage* second = new Storage;
    // Reset deletes the object it held before taking the new one, which leaves one object alive.
    owner.Reset(second);
    EXPECT_EQ(g_live, 1);
    EXPECT_EQ(owner.Get(), second);
    owner.Clear();
    EXPECT_EQ(g_live, 0);
    EXPECT_TRUE(owner.IsNull());
}

TEST(Owner, ResetToTheHeldObjectKeepsIt)
{
    g_live = 0;
    LOwner<Storage> owner(new Storage);
    owner.Get()->id = 7;
    // Resetting to the pointer already held must not delete it; id 7 can still be read afterward.
    owner.Reset(owner.Get());
    ASSERT_TRUE(owner.IsSet());
    EXPECT_EQ(g_live, 1);
    EXPECT_EQ(owner.Get()->id, 7) << "still alive";
}

TEST(Owner, EmptyOwnersDestroyQuietly)
{
    LOwner<Storage> empty;
    // Clear on an owner that holds nothing leaves it null.
    empty.Clear();
    EXPECT_TRUE(empty.IsNull());
}
