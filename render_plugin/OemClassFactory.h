#pragma once
// OemClassFactory: the class factory DllGetClassObject hands out, one per
// call, with one reference. It makes COemUni2 objects; LockServer counts in
// OemModule's lock count (the shared OemClassFactoryT).
#include "plugin_common/OemClassFactoryT.h"
#include "render_plugin/COemUni2.h"
#include "render_plugin/OemModule.h"

using OemClassFactory = OemClassFactoryT<COemUni2, OemModule>;
