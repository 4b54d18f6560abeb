#pragma once
// OemUIClassFactory: the class factory DllGetClassObject hands out, one per
// call, with one reference; it makes COemUI2 objects and counts locks in
// OemUIModule (the shared OemClassFactoryT).
#include "plugin_common/OemClassFactoryT.h"
#include "ui_plugin/COemUI2.h"
#include "ui_plugin/OemUIModule.h"

using OemUIClassFactory = OemClassFactoryT<COemUI2, OemUIModule>;
