#pragma once
// The spooler's internals shared by its files.
#include <string>

#include "winplat/types.h"

namespace winplat {

// The name of the printer behind an open handle; false for another handle.
bool PrinterOfHandle(HANDLE printer, std::u16string* name);

}  // namespace winplat
