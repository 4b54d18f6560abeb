/*
 * Kills the due timer before OnTimer runs, so it fires once; a null object is ignored.
 */
#include "foundation/LOneShotTimer.h"

#include "winplat/window_classes.h"

void LOneShotTimer::Fire(UINT_PTR id, LOneShotTimer* object)
{
    if (!object)
        return;
    KillTimer(object->window, id);
    object->OnTimer(id);
}
