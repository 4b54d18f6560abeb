/*
 * Holds the module instance handle in one atomic that the getter reads and the setter replaces.
 */
#include "foundation/LGetModuleInstance.h"

#include <atomic>

namespace {

std::atomic<HINSTANCE> g_moduleInstance{nullptr};

}  // namespace

HINSTANCE LGetModuleInstance() { return g_moduleInstance.load(); }

void LSetModuleInstance(HINSTANCE instance) { g_moduleInstance.store(instance); }
