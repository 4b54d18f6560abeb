// LNamedList<T>: values by exact name, owned objects replaced and deleted.
#include <gtest/gtest.h>

#include <string>

#include "foundation/LNamedList.h"
#include "foundation/LOwner.h"

namespace {

// Count of Font objects alive: each constructor adds one and each destructor takes one away, so a
// leak or a double delete leaves it away from zero.
int g_live_fonts = 0;

struct Font {
    explicit Font(int id_) : id(id_) { ++g_live_fonts; }
    ~Font() { --g_live_fonts; }
    int id;
};

// The list holds LOwner<Font> values, so the list deletes a font when its name's value is replaced
// and when the list itself is destroyed, as the counts below check.
typedef LNamedList<LOwner<Font>> FontList;

// The names from the head, joined by commas.
std::string Names(const FontList& list)
{
    std::string names;
    // The cursor starts at the list's head and steps with Next until IsValid fails, so the names
    // come out in list order with no comma before the first.
    LListIterator<FontList::Item> cursor;
    for (cursor.Assign(list); cursor.IsValid(); cursor.Next())
        names += std::string(names.empty() ? "" : ",") + cursor.Get()->name;
    return names;
}

class NamedListTest : public testing::Test
{
protected:
    // The counter is one global for every test here, so it is zeroed before each test.
    void SetUp() override { g_live_fonts = 0; }
    // Each test's list is a local, so by TearDown it is destroyed; a nonzero count means a font
    // the list owned was never deleted, or was deleted twice.
    void TearDown() override { EXPECT_EQ(g_live_fonts, 0) << "every font is deleted with its list"; }
};

}  // namespace

TEST_F(NamedListTest, ReplacesTheValueOfAKnownName)
{
    FontList fonts;
    fonts.InsertOrReplace("Arial", new Font(1));
    // The same name a second time replaces rather than adds, which is why the count stays 1 and
    // only font 2 is still alive.
    fonts.InsertOrReplace("Arial", new Font(2));
    EXPECT_EQ(fonts.GetCount(), 1u);
    EXPECT_EQ(g_live_fonts, 1) << "the first font is deleted";
    // Find returns this fallback owner only when the name is missing; here "Arial" is present, so
    // the stored owner comes back.
    LOwner<Font> none;
    EXPECT_EQ(fonts.Find("Arial", none).Get()->id, 2);
}

TEST_F(NamedListTest, ReinsertingTheHeldObjectKeepsIt)
{
    FontList fonts;
    Font* font = new Font(5);
    fonts.InsertOrReplace("Courier", font);
    // Reinserting the pointer the item already owns must not delete it, or the font would be gone
    // while still stored; the live count of 1 and the readable id 5 show it survives.
    fonts.InsertOrReplace("Courier", font);
    EXPECT_EQ(g_live_fonts, 1);
    LOwner<Font> none;
    EXPECT_EQ(fonts.Find("Courier", none).Get(), font);
    EXPECT_EQ(font->id, 5);
}

TEST_F(NamedListTest, NewNamesGoToTheFront)
{
    FontList fonts;
    fonts.InsertOrReplace("Arial", new Font(1));
    fonts.InsertOrReplace("Times", new Font(2));
    fonts.InsertOrReplace("Courier", new Font(3));
    // Each new name goes in at the head, so the order is the reverse of insertion: Arial first,
    // Courier last, giving "Courier,Times,Arial".
    EXPECT_EQ(Names(fonts), "Courier,Times,Arial");
}

TEST_F(NamedListTest, FindsOnlyTheExactName)
{
    FontList fonts;
    fonts.InsertOrReplace("Arial", new Font(1));
    LOwner<Font> fallback;
    struct Case {
        const char* name;
        bool found;
    };
    // A difference in letter case, a trailing blank, a shorter prefix and the empty name are all
    // misses: only byte-for-byte equal names match.
    const Case cases[] = {{"Arial", true}, {"arial", false}, {"Arial ", false}, {"Aria", false}, {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(fonts.Contains(c.name), c.found) << c.name;
        // Find returns a reference, so comparing addresses shows that a miss hands back the
        // caller's own fallback object, not a copy.
        EXPECT_EQ(&fonts.Find(c.name, fallback) == &fallback, !c.found) << c.name;
    }
}

TEST_F(NamedListTest, NamesOf260BytesAreStoredCutAndNeverFound)
{
    FontList fonts;
    std::string exact(259, 'e');
    // 259 characters plus the terminating NUL fit in the name field whole, so the second insertion
    // finds the name and replaces its font.
    fonts.InsertOrReplace(exact.c_str(), new Font(1));
    fonts.InsertOrReplace(exact.c_str(), new Font(2));
    EXPECT_TRUE(fonts.Contains(exact.c_str()));
    EXPECT_EQ(fonts.GetCount(), 1u) << "a 259-byte name is stored whole";

    std::string too_long(260, 'l');
    // A 260-character name is stored cut to 259 characters while lookups compare the full name, so
    // neither insertion finds the earlier one and each adds an item: the count becomes 1 + 2 = 3.
    fonts.InsertOrReplace(too_long.c_str(), new Font(3));
    fonts.InsertOrReplace(too_long.c_str(), new Font(4));
    EXPECT_FALSE(fonts.Contains(too_long.c_str()));
    EXPECT_EQ(fonts.GetCount(), 3u) << "each insertion adds an item";
    // The head is the latest insertion, the one holding font 4, and its stored name is the first
    // 259 characters.
    EXPECT_EQ(std::string(fonts.GetHead()->name), too_long.substr(0, 259));
    // Looking up the cut form does match the stored items, although the name that was inserted
    // never will.
    EXPECT_TRUE(fonts.Contains(too_long.substr(0, 259).c_str()));
}

TEST(NamedList, HoldsPlainValues)
{
    // With plain int values, replacing a name only overwrites the value; there is nothing to
    // delete.
    LNamedList<int> objects;
    objects.InsertOrReplace("Im1", 12);
    objects.InsertOrReplace("F1", 14);
    objects.InsertOrReplace("Im1", 20);
    int missing = -1;
    EXPECT_EQ(objects.Find("Im1", missing), 20);
    EXPECT_EQ(objects.Find("F1", missing), 14);
    // As with owners, a miss returns a reference to the caller's fallback variable itself, checked
    // here by address.
    EXPECT_EQ(&objects.Find("F2", missing), &missing);

    // An item can be built by hand and linked with PushFront, skipping InsertOrReplace;
    // LCopyItemName fills its fixed-size name field.
    LNamedList<int>::Item* item = new LNamedList<int>::Item;
    LCopyItemName(item->name, "Im9");
    item->value = 30;
    objects.PushFront(item);
    EXPECT_EQ(objects.Find("Im9", missing), 30);
    // Three items: Im1 (replaced, not added again), F1 and the hand-built Im9.
    EXPECT_EQ(objects.GetCount(), 3u);
}

TEST(NamedList, CopyItemNameReturnsTheField)
{
    char field[kLNameSize];
    // LCopyItemName returns the destination field it was given, so calls can be nested.
    EXPECT_EQ(LCopyItemName(field, "Helvetica"), field);
    EXPECT_STREQ(field, "Helvetica");
}
