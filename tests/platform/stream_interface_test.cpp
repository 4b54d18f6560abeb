// The COM stream interfaces: identifiers, the STATSTG record and the slot
// order that code seeing only IStream calls through.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "winplat/winplat.h"

namespace {

// The vtable slot of a virtual member function under the Itanium C++ ABI:
// the pointer holds 1 + the slot's byte offset.
template <typename Method>
size_t VtableSlot(Method method)
{
    static_assert(sizeof(Method) == 2 * sizeof(ptrdiff_t), "Itanium member pointer");
    ptrdiff_t raw[2];
    std::memcpy(raw, &method, sizeof raw);
    return static_cast<size_t>(raw[0] - 1) / sizeof(void*);
}

std::u16string IidText(REFIID iid)
{
    WCHAR text[39];
    EXPECT_EQ(StringFromGUID2(iid, text, 39), 39);
    return text;
}

}  // namespace

TEST(StreamInterface, MethodsSitInTheirComSlots)
{
    EXPECT_EQ(VtableSlot(&IStream::QueryInterface), 0u);
    EXPECT_EQ(VtableSlot(&IStream::AddRef), 1u);
    EXPECT_EQ(VtableSlot(&IStream::Release), 2u);
    EXPECT_EQ(VtableSlot(&IStream::Read), 3u);
    EXPECT_EQ(VtableSlot(&IStream::Write), 4u);
    EXPECT_EQ(VtableSlot(&IStream::Seek), 5u);
    EXPECT_EQ(VtableSlot(&IStream::SetSize), 6u);
    EXPECT_EQ(VtableSlot(&IStream::CopyTo), 7u);
    EXPECT_EQ(VtableSlot(&IStream::Commit), 8u);
    EXPECT_EQ(VtableSlot(&IStream::Revert), 9u);
    EXPECT_EQ(VtableSlot(&IStream::LockRegion), 10u);
    EXPECT_EQ(VtableSlot(&IStream::UnlockRegion), 11u);
    EXPECT_EQ(VtableSlot(&IStream::Stat), 12u);
    EXPECT_EQ(VtableSlot(&IStream::Clone), 13u);
    EXPECT_EQ(VtableSlot(&ISequentialStream::Write), 4u);
}

TEST(StreamInterface, IdentifiersAndRecords)
{
    EXPECT_EQ(IidText(IID_IStream), u"{0000000C-0000-0000-C000-000000000046}");
    EXPECT_EQ(IidText(IID_ISequentialStream), u"{0C733A30-2A1C-11CE-ADE5-00AA0044773D}");
    EXPECT_EQ(sizeof(STATSTG), 80u);
    EXPECT_EQ(offsetof(STATSTG, type), 8u);
    EXPECT_EQ(offsetof(STATSTG, mtime), 24u);
    EXPECT_EQ(offsetof(STATSTG, grfStateBits), 72u);
    EXPECT_EQ(STGTY_STREAM, 2);
    EXPECT_EQ(STREAM_SEEK_END, 2);
    EXPECT_EQ(STATFLAG_NONAME, 1);
}
