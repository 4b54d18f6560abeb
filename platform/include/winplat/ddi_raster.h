#pragma once
// Values of the raster drawing calls: hatch styles, stretching modes and
// the palettes a colour translation reports.
#include "winplat/ddi_base.h"

// Hatch styles of a hatch brush (DrvRealizeBrush's iHatch). A brush that is
// not a hatch comes with iHatch HS_DDI_MAX or above.
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5
#define HS_DDI_MAX 6

// Stretching modes (the iMode of DrvStretchBlt, DrvStretchBltROP and
// DrvPlgBlt): how source pixels that fall on one destination pixel combine.
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4

// XLATEOBJ_cGetPalette: which palette of the translation to read.
#define XO_SRCPALETTE 1
#define XO_DESTPALETTE 2
#define XO_DESTDCPALETTE 3
#define XO_SRCBITFIELDS 4
#define XO_DESTBITFIELDS 5
