#pragma once
// The graphics driver interface: types, engine objects, fonts, device
// capabilities and the DDI function table.
#include "winplat/ddi_base.h"
#include "winplat/ddi_device.h"
#include "winplat/ddi_font.h"
#include "winplat/ddi_functions.h"
#include "winplat/ddi_objects.h"
#include "winplat/ddi_raster.h"
