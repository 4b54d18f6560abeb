#pragma once
// LImageRowIterator: walks an image's rows in picture order (top row first)
// whatever its row order, handing out each row's first byte plus a byte
// offset fixed at construction. LConstImageRowIterator is the read-only
// twin. Without a valid image there is no row.
#include <cstdint>

#include "imaging/LImage.h"

template <typename Byte, typename Image>
class LImageRowWalk
{
public:
    explicit LImageRowWalk(Image& image, int64_t byteOffset = 0)
        : first(image.IsValid() ? image.GetPixels() + byteOffset : nullptr),
          stride(image.GetFormat().stride),
          rows(image.IsValid() ? image.GetFormat().height : 0),
          bottomUp(image.GetFormat().bottomUp)
    {
    }

    bool IsValid() const { return row < rows; }
    void Next()
    {
        if (row < rows)
            ++row;
    }
    // The current row (picture row GetRow()); only while IsValid.
    Byte* Get() const { return first + (bottomUp ? rows - 1 - row : row) * stride; }
    int32_t GetRow() const { return row; }

private:
    Byte* first;  // memory row 0
    int64_t stride;
    int32_t rows;
    bool bottomUp;
    int32_t row = 0;  // in picture order
};

typedef LImageRowWalk<unsigned char, LImage> LImageRowIterator;
typedef LImageRowWalk<const unsigned char, const LImage> LConstImageRowIterator;
