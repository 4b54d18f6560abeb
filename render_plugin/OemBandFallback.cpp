#include "render_plugin/OemBandFallback.h"

BOOL CopySurfaceRectToPdf(SURFOBJ*, RECTL*, LONG) { return TRUE; }
