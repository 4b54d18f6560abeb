/*
 * Captures the bytes a TrueType table or a font subset writes into a std::vector, so tests can
 * compare them with gtest.
 */
#pragma once
// The bytes the TrueType writers write: one table, or a font's subset.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/LArray.h"
#include "foundation/LStreamInstance.h"
#include "pdf/TTFont.h"
#include "pdf/TTTable.h"

namespace pdftest {

inline std::vector<unsigned char> Written(TTTable& table)
{
    LArray<unsigned char> out;
    {
        // The stream is scoped to this block, so it is destroyed before out is read.
        LMemoryWriteStreamInstance stream;
        stream.GetWriter().Attach(out);
        table.Write(stream);
    }
    return std::vector<unsigned char>(out.GetConstData(), out.GetConstData() + out.GetCount());
}

inline std::vector<unsigned char> Subset(TTFont& font)
{
    LArray<unsigned char> out;
    // A failed write is a test failure, but whatever bytes were written are still returned.
    EXPECT_TRUE(font.WriteSubset(out));
    return std::vector<unsigned char>(out.GetConstData(), out.GetConstData() + out.GetCount());
}

}  // namespace pdftest
