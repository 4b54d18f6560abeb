#pragma once
// A string's units exactly, its length and not its terminator deciding.
#include <string>

#include "foundation/LString.h"
#include "foundation/LStringA.h"

namespace vtest {

inline std::string Bytes(const LStringA& s) { return std::string(s.GetText(), s.GetLength()); }

}  // namespace vtest
