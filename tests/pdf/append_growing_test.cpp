// A piece appended to point by point grows its buffer geometrically: a path
// of n points must not copy the piece n times (100,000 points in one path
// took minutes so), and the text is exactly what was appended.
#include <gtest/gtest.h>

#include <string>

#include "pdf/PdfAppendGrowing.h"

namespace {

TEST(AppendGrowing, ManyPointsMoveTheBufferOnlyLogarithmicallyOften)
{
    LStringA piece;
    std::string expected;
    int moves = 0;
    uint64_t capacity = piece.GetCapacity();
    for (int i = 0; i < 100000; ++i) {
        const char* text = i % 3 ? "12.500000 830.250000 l " : "h\r\n";
        PdfAppendGrowing(piece, text);
        expected += text;
        if (piece.GetCapacity() != capacity) {
            ++moves;
            capacity = piece.GetCapacity();
        }
    }
    EXPECT_EQ(std::string(piece.GetText(), piece.GetLength()), expected);
    EXPECT_LE(moves, 30);
    EXPECT_LE(piece.GetCapacity(), 2 * (expected.size() + 1));
}

}  // namespace
