/*
 * An empty body: every trace text is dropped.
 */
#include "foundation/LTrace.h"

void LTrace(const char*) {}
