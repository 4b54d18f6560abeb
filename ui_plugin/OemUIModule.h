#pragma once
// OemUIModule: the values vellumui keeps for the whole module
// (OemModuleT): the live COemUI2 objects, the locks of its class factory
// and the instance handle, which loads the module's strings and is the
// instance of its dialogs.
#include "plugin_common/OemModuleT.h"

class OemUIModule : public OemModuleT<OemUIModule>
{
};
