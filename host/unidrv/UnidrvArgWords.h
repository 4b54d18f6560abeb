#pragma once
// The arguments of a DDI call as machine words, so that a log can show that
// a call arrived with exactly the arguments it was made with: pointers as
// their addresses, integers sign- or zero-extended as their types are.
#include <type_traits>
#include <vector>

#include "winplat/types.h"

template <typename T>
ULONG_PTR UnidrvArgWord(T value)
{
    if constexpr (std::is_pointer<T>::value)
        return reinterpret_cast<ULONG_PTR>(value);
    else if constexpr (std::is_signed<T>::value)
        return static_cast<ULONG_PTR>(static_cast<LONG_PTR>(value));
    else
        return static_cast<ULONG_PTR>(value);
}

template <typename... T>
std::vector<ULONG_PTR> UnidrvArgWords(T... values)
{
    return std::vector<ULONG_PTR>{UnidrvArgWord(values)...};
}
