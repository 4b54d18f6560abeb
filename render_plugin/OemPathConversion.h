#pragma once
// Engine paths and clip regions as graphics paths in page points (origin at
// the page's top left, y downward; the PDF writer turns y upward). GDI+
// must be running (the document's session).
//
// A device point (x, y) of FIX (28.4) becomes ((x / 16 + offsetX) / 4,
// (y / 16 + offsetY) / 4); a path with PO_ALL_INTEGERS holds whole device
// units and is not divided by 16. The offsets are device units: the hooks
// pass 0 and the band top (a cosmetic stroke half a unit more, see
// OemPathRecording.cpp), the text hook a glyph's origin.
#include "imaging/LGraphicsPath.h"
#include "winplat/ddi.h"

// Adds the path's figures. An ellipse (PO_ELLIPSE without PO_ALL_INTEGERS)
// is added as one ellipse in its bounds, whatever its points. Otherwise
// every batch the engine hands out, the last one included, is added: a
// batch that begins a subpath (or follows one that ended) starts a figure;
// its points are lines, or Bézier points (the first batch of a subpath with
// its start point, later ones in threes from the figure's last point); a
// batch with PD_CLOSEFIGURE closes the figure. False when the point buffer
// cannot be had (the path then holds what was added before).
bool PathObjToGraphicsPath(LGraphicsPath& path, PATHOBJ* ppo, double offsetX, double offsetY);

// Adds the clip region: its rectangles (TC_RECTANGLES), each as a
// rectangle of the path, or its path (any other mode), taken from the
// engine and freed again. False when the engine's path could not be had or
// converted.
bool ClipObjToGraphicsPath(LGraphicsPath& path, CLIPOBJ* pco, int offsetX, int offsetY);

// The path written straight into the current document's path piece
// (PathMoveTo, PathLineTo, PathCurveTo) instead of a graphics path: a point
// is (x / 64 + offsetX, y / 64 + offsetY) in points, the offsets in points
// too. The path's first point is a move-to that first strokes what is
// pending; the first point of each later subpath (a batch with
// PD_BEGINSUBPATH after one with PD_ENDSUBPATH) a plain move-to; other
// points are line-tos, or with PD_BEZIERS one curve-to for each three
// points from the current point. When the last batch has PD_CLOSEFIGURE, a
// line-to back to the path's first point ends it. Ellipses and whole-unit
// paths are read as any other. Nothing without a current document
// (OemJob::GetDocument) or a path.
void PathObjToPdfPathFixed26(PATHOBJ* ppo, int offsetX, int offsetY);
