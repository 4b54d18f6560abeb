#pragma once
// The namespace of named kernel objects. Events, mutexes and the other named
// kinds share it, as on Windows; names compare case-sensitively. A name lasts
// as long as its object does, that is until the last handle to it is closed.
#include <memory>
#include <string>

#include "kernel_object.h"

namespace winplat {

// Finds the live object of that name; when there is none, enters `created`
// under the name and returns it. *existed tells which happened.
std::shared_ptr<KernelObject> FindOrEnterNamedObject(const std::u16string& name,
                                                     std::shared_ptr<KernelObject> created,
                                                     bool* existed);

}  // namespace winplat
