#pragma once
// GDI+ as the system uses it: start-up, the flat API and the C++ classes of
// namespace Gdiplus (paths, pens, brushes, matrices, text formats, bitmaps and
// the image encoders).
#include "winplat/gdiplus_base.h"
#include "winplat/gdiplus_brush.h"
#include "winplat/gdiplus_enums.h"
#include "winplat/gdiplus_flat.h"
#include "winplat/gdiplus_image.h"
#include "winplat/gdiplus_imaging.h"
#include "winplat/gdiplus_matrix.h"
#include "winplat/gdiplus_path.h"
#include "winplat/gdiplus_pen.h"
#include "winplat/gdiplus_text.h"
#include "winplat/gdiplus_types.h"
