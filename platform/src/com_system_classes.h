#pragma once
// The platform's own in-process COM classes, found when no one registered
// the class: the Task Scheduler services.
#include "winplat/com.h"

namespace winplat {

// A factory with one reference for the caller, or null.
IUnknown* FindSystemClassFactory(REFCLSID clsid);

}  // namespace winplat
