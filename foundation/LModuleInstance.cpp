#include "foundation/LModuleInstance.h"

#include <atomic>

namespace {

// Set once by the entry point, read from any thread.
std::atomic<HINSTANCE> g_instance{nullptr};

}  // namespace

HINSTANCE LGetModuleInstance() { return g_instance.load(); }

void LSetModuleInstance(HINSTANCE instance) { g_instance.store(instance); }
