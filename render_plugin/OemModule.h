#pragma once
// OemModule: the values vellumdrv keeps for the whole module (OemModuleT):
// the live COemUni2 objects, the locks of its class factory and the
// module's instance handle, kept from process attach.
//
// The job state of the hooks (one document at a time per process) belongs
// beside these values, in a class of its own.
#include "plugin_common/OemModuleT.h"

class OemModule : public OemModuleT<OemModule>
{
};
