// The cross-reference offsets in five bytes an entry: every offset the
// table's ten digits hold comes back as it was stored, past 4 GiB too, and
// a reserved number reads as unwritten until its offset is set.
#include <gtest/gtest.h>

#include <cstdint>

#include "pdf/PdfDocument.h"
#include "pdf/PdfXrefOffsets.h"

namespace {

TEST(XrefOffsets, EveryOffsetTheTableHoldsComesBack)
{
    PdfXrefOffsets offsets;
    const int64_t values[] = {0, 15, 4294967295ll, 4294967296ll, 8589934593ll,
                              static_cast<int64_t>(PdfDocument::kMaxXrefOffset)};
    for (int64_t value : values)
        ASSERT_TRUE(offsets.Append(value));
    ASSERT_TRUE(offsets.Append(PdfXrefOffsets::kUnwritten));
    ASSERT_EQ(offsets.GetCount(), 7u);
    for (uint64_t i = 0; i < 6; ++i)
        EXPECT_EQ(offsets[i], values[i]) << i;
    EXPECT_EQ(offsets[6], PdfXrefOffsets::kUnwritten);
    offsets.Set(6, 12345678901ll);
    EXPECT_EQ(offsets[6], 12345678901ll);
    offsets.Set(0, PdfXrefOffsets::kUnwritten);
    EXPECT_EQ(offsets[0], PdfXrefOffsets::kUnwritten);
}

TEST(XrefOffsets, ThousandsOfEntriesAcrossBlocks)
{
    PdfXrefOffsets offsets;
    for (int64_t i = 0; i < 5000; ++i)
        ASSERT_TRUE(offsets.Append(i * 3000000ll));
    for (uint64_t i = 0; i < 5000; ++i)
        ASSERT_EQ(offsets[i], static_cast<int64_t>(i) * 3000000ll);
}

}  // namespace
