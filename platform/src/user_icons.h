#pragma once
// The icon objects behind HICON: their own table, apart from GDI's, with
// handles that count up and are never reused.
#include <memory>
#include <vector>

#include "winplat/types.h"

namespace winplat {
namespace icons {

struct Icon {
    LONG width = 0;
    LONG height = 0;
    std::vector<DWORD> colour;  // 0xAARRGGBB, top row first
    std::vector<BYTE> mask;     // 1 where the icon is transparent
};

// Enters an icon; null when memory is short.
HICON Enter(std::shared_ptr<Icon> icon);
std::shared_ptr<Icon> Find(HICON icon);
bool Remove(HICON icon);
// A copy of the icon stretched to width x height (the pixel under each
// pixel's centre).
std::shared_ptr<Icon> Stretch(const Icon& icon, LONG width, LONG height);

}  // namespace icons
}  // namespace winplat
