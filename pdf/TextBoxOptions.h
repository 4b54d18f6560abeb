#pragma once
// TextBoxOptions: the alignment of a text in its box, handed with every
// line the layout functions draw. The vector writer places lines itself and
// ignores it; the text-as-image drawer aligns with it.
#include <cstdint>

struct TextBoxOptions {
    static constexpr int32_t kLeft = 0;
    static constexpr int32_t kCentre = 1;
    static constexpr int32_t kRight = 2;
    static constexpr int32_t kTop = 0;
    static constexpr int32_t kMiddle = 1;
    static constexpr int32_t kBottom = 2;

    int32_t horizontalAlign = kLeft;
    int32_t verticalAlign = kTop;
};
