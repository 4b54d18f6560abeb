#pragma once
// A test hook of the graphics engine's string objects, beside the others
// of winplat/testing.h.
namespace winplat {
namespace test {

// While on, STROBJ_bEnum answers DDI_ERROR and hands out no glyphs.
void FailStringEnumeration(bool fail);

}  // namespace test
}  // namespace winplat
