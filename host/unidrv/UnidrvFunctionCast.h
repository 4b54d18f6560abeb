#pragma once
// A function pointer as another function type, through void (*)(), the
// form the compiler accepts as deliberate: DRVFN entries and exports travel
// as generic pointers and are called through their real types.
template <typename To, typename From>
To UnidrvFunctionCast(From function)
{
    return reinterpret_cast<To>(reinterpret_cast<void (*)()>(function));
}
