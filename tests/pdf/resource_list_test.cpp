// PdfResourceList: entries once each, latest first, through the index and
// without it (no memory for its slots), across many entries and after the
// list is emptied.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "foundation/LListIterator.h"
#include "pdf/PdfResourceList.h"
#include "tests/foundation/failing_allocation.h"

namespace {

std::vector<std::string> Texts(const PdfResourceList& list)
{
    std::vector<std::string> texts;
    LListIterator<PdfResourceEntry> cursor;
    for (cursor.Assign(list.GetItems()); cursor.IsValid(); cursor.Next())
        texts.push_back(cursor.Get()->text);
    return texts;
}

PdfResourceEntry* Entry(const char* text)
{
    PdfResourceEntry* entry = new (std::nothrow) PdfResourceEntry;
    if (entry)
        LCopyName(entry->text, text);
    return entry;
}

// Adds "/F0 1 0 R" to "/F<count-1> ..." twice over, each pass in the same
// order, with a pushed duplicate and a prefix of a name between them.
void AddMany(PdfResourceList& list, int count)
{
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count; ++i)
            list.AddOnce(("/F" + std::to_string(i) + " " + std::to_string(i + 1) + " 0 R").c_str());
    }
    list.PushFront(Entry("/F0 1 0 R"));
    list.AddOnce("/F0 1 0 R");
    list.AddOnce("/F0 1 0");
}

std::vector<std::string> Expected(int count)
{
    std::vector<std::string> texts = {"/F0 1 0", "/F0 1 0 R"};
    for (int i = count - 1; i >= 0; --i)
        texts.push_back("/F" + std::to_string(i) + " " + std::to_string(i + 1) + " 0 R");
    return texts;
}

TEST(ResourceList, EachTextOnceLatestFirstWithAndWithoutTheIndex)
{
    for (bool indexed : {true, false}) {
        for (int count : {1, 7, 8, 9, 5000}) {
            SCOPED_TRACE(std::to_string(count) + (indexed ? " indexed" : " without the index"));
            PdfResourceList list;
            {
                std::unique_ptr<vtest::FailingAllocations> failing;
                if (!indexed)
                    failing.reset(new vtest::FailingAllocations);
                AddMany(list, count);
            }
            EXPECT_EQ(Texts(list), Expected(count));
            EXPECT_TRUE(list.Contains("/F0 1 0 R"));
            EXPECT_FALSE(list.Contains("/F0"));
            EXPECT_FALSE(list.Contains(""));
        }
    }
}

TEST(ResourceList, AnEmptiedListIndexesAgain)
{
    PdfResourceList list;
    {
        vtest::FailingAllocations failing;
        AddMany(list, 20);
    }
    list.DeleteAll();
    EXPECT_TRUE(Texts(list).empty());
    EXPECT_FALSE(list.Contains("/F0 1 0 R"));
    const size_t before = vtest::CountNothrowArrayAllocations();
    AddMany(list, 20);
    EXPECT_GT(vtest::CountNothrowArrayAllocations(), before);
    EXPECT_EQ(Texts(list), Expected(20));
    list.PushFront(nullptr);
    EXPECT_EQ(Texts(list), Expected(20));
}

}  // namespace
