#pragma once
// Which allocation LArray<T>::Reallocate and LArrayOwner<T>::Reallocate use
// for an element type. Two policies:
//   LPlainArrayAllocator<T>    the non-throwing new[] (LNewArray), no memory test;
//   LCheckedArrayAllocator<T>  LCheckedAllocArray: refuses a large request when
//                              memory is short.
// A type without a specialisation gets the checked policy, which suits data
// whose size comes from a file. To give a type the plain policy, specialise
// the trait next to the type's definition (so that every user of the type
// sees it), as LPointF.h does:
//
//   template <> struct LArrayAllocator<MyType> : LPlainArrayAllocator<MyType> {};
//
// The specialisation must be visible wherever LArray<MyType> or
// LArrayOwner<MyType> is used, or the program would hold two policies.
#include <cstdint>

#include "foundation/LCheckedAlloc.h"

template <typename T>
struct LPlainArrayAllocator {
    static T* Allocate(uint64_t count) { return LNewArray<T>(count); }
};

template <typename T>
struct LCheckedArrayAllocator {
    static T* Allocate(uint64_t count) { return LCheckedAllocArray<T>(count); }
};

template <typename T>
struct LArrayAllocator : LCheckedArrayAllocator<T> {
};

// Byte buffers: through LCheckedAlloc.
template <>
struct LArrayAllocator<unsigned char> {
    static unsigned char* Allocate(uint64_t count)
    {
        return static_cast<unsigned char*>(LCheckedAlloc(count));
    }
};

// Dash arrays (float) and glyph-index arrays (unsigned short): plain new[].
template <>
struct LArrayAllocator<float> : LPlainArrayAllocator<float> {
};
template <>
struct LArrayAllocator<unsigned short> : LPlainArrayAllocator<unsigned short> {
};

// Font-table arrays sized from the font file (loca offsets, side bearings):
// checked, as the default; named so that the choice is on record.
template <>
struct LArrayAllocator<unsigned int> : LCheckedArrayAllocator<unsigned int> {
};
template <>
struct LArrayAllocator<short> : LCheckedArrayAllocator<short> {
};
