#pragma once
// The band fallback of the drawing hooks: a drawing that cannot be recorded
// as vectors (a mix other than copy, inverted copy, black or white; a brush
// without a solid colour) is recorded instead as the pixels Unidrv rendered
// for it, the rectangle of the band given in band device units.
//
// Placing band pixels needs the writer's images, which the document does
// not write yet: for now the fallback records nothing, and such a drawing
// is missing from a vector page (it is still in the rendered bands).
#include "winplat/ddi.h"

// Places the band area rect of pso on the page, band top added to its y.
// Records nothing for now (see above); TRUE.
BOOL CopySurfaceRectToPdf(SURFOBJ* pso, RECTL* rect, LONG bandTop);
