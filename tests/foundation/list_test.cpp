// LList<T> and LListIterator<T>: order, counting and deletion of the items.
#include <gtest/gtest.h>

#include <string>

#include "foundation/LList.h"
#include "foundation/LListIterator.h"

namespace {

// Counts Entry objects built but not yet destroyed. It shows whether the list deletes the items it
// holds.
int g_live_items = 0;

struct Entry : LListItem {
    explicit Entry(char id_) : id(id_) { ++g_live_items; }
    ~Entry() { --g_live_items; }
    char id;
};

// The ids from the head, in order.
std::string Walk(const LList<Entry>& list)
{
    std::string ids;
    LListIterator<Entry> cursor;
    // Assign places the cursor at the head. IsValid turns false once Next steps past the last
    // item.
    for (cursor.Assign(list); cursor.IsValid(); cursor.Next())
        ids += cursor.Get()->id;
    return ids;
}

}  // namespace

TEST(List, AppendKeepsOrderAndPushFrontReversesIt)
{
    struct Case {
        bool push_front;
        const char* ids;
        const char* walked;
    };
    const Case cases[] = {
        {false, "abc", "abc"},
        {true, "abc", "cba"},
        {false, "a", "a"},
        {false, "", ""},
    };
    for (const Case& c : cases) {
        LList<Entry> list;
        // The list takes ownership of each item made with new and deletes it when the list goes.
        for (const char* id = c.ids; *id; ++id) {
            if (c.push_front)
                list.PushFront(new Entry(*id));
            else
                list.Append(new Entry(*id));
        }
        EXPECT_EQ(Walk(list), c.walked);
        EXPECT_EQ(list.GetCount(), std::string(c.ids).size());
    }
    // Each list is destroyed at the end of its loop pass, so all items of all cases must be gone
    // by now.
    EXPECT_EQ(g_live_items, 0) << "destroying a list deletes its items";
}

TEST(List, AppendAndPushFrontMix)
{
    LList<Entry> list;
    list.Append(new Entry('b'));
    EXPECT_EQ(list.GetHead()->id, 'b') << "the first item appended becomes the head";
    list.PushFront(new Entry('a'));
    list.Append(new Entry('c'));
    EXPECT_EQ(Walk(list), "abc");
}

TEST(List, IteratorStaysPastTheEnd)
{
    LList<Entry> list;
    list.Append(new Entry('x'));
    LListIterator<Entry> cursor;
    EXPECT_FALSE(cursor.IsValid());
    cursor.Assign(list);
    ASSERT_TRUE(cursor.IsValid());
    // Next returns false at the end. The cursor then stays past the end, where further Next calls
    // keep failing and Get gives null.
    EXPECT_FALSE(cursor.Next()) << "no item after the last";
    EXPECT_FALSE(cursor.IsValid());
    EXPECT_FALSE(cursor.Next());
    EXPECT_EQ(cursor.Get(), nullptr);

    LList<Entry> empty;
    // Assigning an empty list gives a cursor that is invalid from the start.
    cursor.Assign(empty);
    EXPECT_FALSE(cursor.IsValid());
}

TEST(List, DeleteAllEmptiesTheList)
{
    // The counter is reset, so items counted by earlier tests do not affect this one.
    g_live_items = 0;
    LList<Entry> list;
    list.Append(new Entry('a'));
    list.Append(new Entry('b'));
    list.DeleteAll();
    EXPECT_EQ(g_live_items, 0);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetHead(), nullptr);
    list.Append(new Entry('c'));
    EXPECT_EQ(Walk(list), "c") << "the list is usable again";
}

TEST(List, IgnoresAnItemThatWasNotAllocated)
{
    LList<Entry> list;
    list.Append(new Entry('a'));
    // Null pointers passed to Append or PushFront leave the walk unchanged.
    list.Append(nullptr);
    list.PushFront(nullptr);
    EXPECT_EQ(Walk(list), "a");
}
