#pragma once
// The GDI+ flat API: opaque objects and the functions on them. The C++
// classes (gdiplus_path.h, gdiplus_pen.h, ...) are thin wrappers over these,
// so both views share one state.
//
// Common rules (beside those of gdiplus_base.h):
// - A null object or a null out-pointer answers InvalidParameter; counts
//   below what the call needs answer InvalidParameter, too-small output
//   buffers InsufficientBuffer.
// - A creation that fails leaves *out null.
// - Enumeration values outside their enumeration answer InvalidParameter.
// - Every Gdip...Create... and Clone is undone by the matching Delete (for
//   images: GdipDisposeImage).
#include "winplat/gdi_records.h"
#include "winplat/gdiplus_enums.h"
#include "winplat/gdiplus_imaging.h"
#include "winplat/gdiplus_types.h"

struct IStream;

namespace Gdiplus {

// Opaque objects. Brushes and images form hierarchies, so that a derived
// object passes where its base is asked for.
class GpPath;
class GpMatrix;
class GpPen;
class GpStringFormat;
class GpFontFamily;
class GpFontCollection;
class GpFont;
class GpGraphics;

class GpBrush
{
public:
    virtual ~GpBrush() = default;

protected:
    GpBrush() = default;
    GpBrush(const GpBrush&) = default;
};
class GpSolidFill : public GpBrush
{
protected:
    GpSolidFill() = default;
};
class GpLineGradient : public GpBrush
{
protected:
    GpLineGradient() = default;
};
class GpPathGradient : public GpBrush
{
protected:
    GpPathGradient() = default;
};

class GpImage
{
public:
    virtual ~GpImage() = default;

protected:
    GpImage() = default;
    GpImage(const GpImage&) = default;
};
class GpBitmap : public GpImage
{
protected:
    GpBitmap() = default;
};

// A path's points and types as the flat API copies them out: the caller
// provides Points and Types of Count entries.
struct GpPathData {
    INT Count;
    GpPointF* Points;
    BYTE* Types;
};

namespace DllExports {

// Paths (figure rules: gdiplus_path.h).
Status WINAPI GdipCreatePath(FillMode fillMode, GpPath** path);
// A path from points and types. The types must describe figures: a Start
// first, Bezier points in threes, a close mark only on a figure's last point.
Status WINAPI GdipCreatePath2(const GpPointF* points, const BYTE* types, INT count, FillMode fillMode,
                              GpPath** path);
Status WINAPI GdipClonePath(GpPath* path, GpPath** clone);
Status WINAPI GdipDeletePath(GpPath* path);
Status WINAPI GdipResetPath(GpPath* path);
Status WINAPI GdipGetPointCount(GpPath* path, INT* count);
Status WINAPI GdipGetPathTypes(GpPath* path, BYTE* types, INT count);
Status WINAPI GdipGetPathPoints(GpPath* path, GpPointF* points, INT count);
Status WINAPI GdipGetPathFillMode(GpPath* path, FillMode* fillMode);
Status WINAPI GdipSetPathFillMode(GpPath* path, FillMode fillMode);
// Copies points and types into the caller's arrays; data->Count must be at
// least the point count and is set to it.
Status WINAPI GdipGetPathData(GpPath* path, GpPathData* data);
Status WINAPI GdipStartPathFigure(GpPath* path);
Status WINAPI GdipClosePathFigure(GpPath* path);
Status WINAPI GdipClosePathFigures(GpPath* path);
// InvalidParameter for a path without points.
Status WINAPI GdipGetPathLastPoint(GpPath* path, GpPointF* lastPoint);
Status WINAPI GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2);
Status WINAPI GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count);
Status WINAPI GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                             REAL sweepAngle);
Status WINAPI GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4,
                                REAL y4);
Status WINAPI GdipAddPathBeziers(GpPath* path, const GpPointF* points, INT count);
Status WINAPI GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height);
Status WINAPI GdipAddPathRectangles(GpPath* path, const GpRectF* rects, INT count);
Status WINAPI GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height);
Status WINAPI GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count);
Status WINAPI GdipAddPathPath(GpPath* path, const GpPath* addingPath, BOOL connect);
// Text outlines are not offered yet: answers NotImplemented once the
// arguments are checked, and leaves the path as it was.
Status WINAPI GdipAddPathString(GpPath* path, const WCHAR* string, INT length, const GpFontFamily* family,
                                INT style, REAL emSize, const RectF* layoutRect, const GpStringFormat* format);
// A null matrix leaves the path as it is.
Status WINAPI GdipTransformPath(GpPath* path, GpMatrix* matrix);
Status WINAPI GdipFlattenPath(GpPath* path, GpMatrix* matrix, REAL flatness);
Status WINAPI GdipWidenPath(GpPath* path, GpPen* pen, GpMatrix* matrix, REAL flatness);
Status WINAPI GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, const GpMatrix* matrix, const GpPen* pen);
// Hit tests in world units. A Graphics is not offered yet: it must be null
// (NotImplemented otherwise).
Status WINAPI GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics* graphics, BOOL* result);
Status WINAPI GdipIsOutlineVisiblePathPoint(GpPath* path, REAL x, REAL y, GpPen* pen, GpGraphics* graphics,
                                            BOOL* result);

// Matrices: (m11, m12, m21, m22, dx, dy); a point (x, y) maps to
// (x m11 + y m21 + dx, x m12 + y m22 + dy).
Status WINAPI GdipCreateMatrix(GpMatrix** matrix);
Status WINAPI GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix);
Status WINAPI GdipCloneMatrix(GpMatrix* matrix, GpMatrix** clone);
Status WINAPI GdipDeleteMatrix(GpMatrix* matrix);
Status WINAPI GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
Status WINAPI GdipGetMatrixElements(const GpMatrix* matrix, REAL* elements);
Status WINAPI GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* other, MatrixOrder order);
Status WINAPI GdipTranslateMatrix(GpMatrix* matrix, REAL offsetX, REAL offsetY, MatrixOrder order);
Status WINAPI GdipScaleMatrix(GpMatrix* matrix, REAL scaleX, REAL scaleY, MatrixOrder order);
// Degrees, clockwise on a y-down page.
Status WINAPI GdipRotateMatrix(GpMatrix* matrix, REAL angle, MatrixOrder order);
// InvalidParameter when the matrix is not invertible.
Status WINAPI GdipInvertMatrix(GpMatrix* matrix);
Status WINAPI GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, INT count);
Status WINAPI GdipIsMatrixIdentity(const GpMatrix* matrix, BOOL* result);
Status WINAPI GdipIsMatrixInvertible(const GpMatrix* matrix, BOOL* result);
Status WINAPI GdipIsMatrixEqual(const GpMatrix* matrix, const GpMatrix* other, BOOL* result);

// Pens. Dash lengths and the dash offset are in multiples of the width.
Status WINAPI GdipCreatePen1(ARGB color, REAL width, Unit unit, GpPen** pen);
Status WINAPI GdipCreatePen2(GpBrush* brush, REAL width, Unit unit, GpPen** pen);
Status WINAPI GdipClonePen(GpPen* pen, GpPen** clone);
Status WINAPI GdipDeletePen(GpPen* pen);
Status WINAPI GdipSetPenWidth(GpPen* pen, REAL width);
Status WINAPI GdipGetPenWidth(GpPen* pen, REAL* width);
Status WINAPI GdipGetPenUnit(GpPen* pen, Unit* unit);
Status WINAPI GdipSetPenLineCap197819(GpPen* pen, LineCap startCap, LineCap endCap, DashCap dashCap);
Status WINAPI GdipSetPenStartCap(GpPen* pen, LineCap startCap);
Status WINAPI GdipSetPenEndCap(GpPen* pen, LineCap endCap);
Status WINAPI GdipSetPenDashCap197819(GpPen* pen, DashCap dashCap);
Status WINAPI GdipGetPenStartCap(GpPen* pen, LineCap* startCap);
Status WINAPI GdipGetPenEndCap(GpPen* pen, LineCap* endCap);
Status WINAPI GdipGetPenDashCap197819(GpPen* pen, DashCap* dashCap);
Status WINAPI GdipSetPenLineJoin(GpPen* pen, LineJoin lineJoin);
Status WINAPI GdipGetPenLineJoin(GpPen* pen, LineJoin* lineJoin);
// Limits below 1 are taken as 1.
Status WINAPI GdipSetPenMiterLimit(GpPen* pen, REAL miterLimit);
Status WINAPI GdipGetPenMiterLimit(GpPen* pen, REAL* miterLimit);
Status WINAPI GdipSetPenMode(GpPen* pen, PenAlignment penMode);
Status WINAPI GdipGetPenMode(GpPen* pen, PenAlignment* penMode);
Status WINAPI GdipSetPenColor(GpPen* pen, ARGB argb);
// WrongState when the pen is filled by a brush other than a solid one.
Status WINAPI GdipGetPenColor(GpPen* pen, ARGB* argb);
Status WINAPI GdipSetPenBrushFill(GpPen* pen, GpBrush* brush);
// A copy of the pen's brush, for the caller to delete.
Status WINAPI GdipGetPenBrushFill(GpPen* pen, GpBrush** brush);
Status WINAPI GdipGetPenFillType(GpPen* pen, PenType* type);
// Solid clears the pattern, the named styles set their own ({3, 1}, {1, 1},
// {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}), Custom keeps the pattern there is.
Status WINAPI GdipSetPenDashStyle(GpPen* pen, DashStyle dashStyle);
Status WINAPI GdipGetPenDashStyle(GpPen* pen, DashStyle* dashStyle);
Status WINAPI GdipSetPenDashOffset(GpPen* pen, REAL offset);
Status WINAPI GdipGetPenDashOffset(GpPen* pen, REAL* offset);
// Sets the pattern and the Custom style; every length must be above 0.
Status WINAPI GdipSetPenDashArray(GpPen* pen, const REAL* dash, INT count);
Status WINAPI GdipGetPenDashCount(GpPen* pen, INT* count);
Status WINAPI GdipGetPenDashArray(GpPen* pen, REAL* dash, INT count);

// Brushes.
Status WINAPI GdipCloneBrush(GpBrush* brush, GpBrush** clone);
Status WINAPI GdipDeleteBrush(GpBrush* brush);
Status WINAPI GdipGetBrushType(GpBrush* brush, BrushType* type);
Status WINAPI GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
Status WINAPI GdipSetSolidFillColor(GpSolidFill* brush, ARGB color);
Status WINAPI GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color);

// Linear gradients. Blends and preset blends take count >= 2 positions from
// 0 up to 1 (the first 0, the last 1, never falling); setting one drops the
// other. The counts answer 0 while none is set. Clamp is no wrap mode of a
// linear gradient (InvalidParameter). Equal points or an empty rectangle
// answer InvalidParameter.
Status WINAPI GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB color1, ARGB color2,
                                  WrapMode wrapMode, GpLineGradient** brush);
Status WINAPI GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB color1, ARGB color2,
                                          LinearGradientMode mode, WrapMode wrapMode, GpLineGradient** brush);
Status WINAPI GdipSetLineColors(GpLineGradient* brush, ARGB color1, ARGB color2);
Status WINAPI GdipGetLineColors(GpLineGradient* brush, ARGB* colors);
Status WINAPI GdipGetLineRect(GpLineGradient* brush, GpRectF* rect);
Status WINAPI GdipSetLineBlend(GpLineGradient* brush, const REAL* blend, const REAL* positions, INT count);
Status WINAPI GdipGetLineBlendCount(GpLineGradient* brush, INT* count);
Status WINAPI GdipGetLineBlend(GpLineGradient* brush, REAL* blend, REAL* positions, INT count);
Status WINAPI GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* blend, const REAL* positions, INT count);
Status WINAPI GdipGetLinePresetBlendCount(GpLineGradient* brush, INT* count);
Status WINAPI GdipGetLinePresetBlend(GpLineGradient* brush, ARGB* blend, REAL* positions, INT count);
Status WINAPI GdipSetLineWrapMode(GpLineGradient* brush, WrapMode wrapMode);
Status WINAPI GdipGetLineWrapMode(GpLineGradient* brush, WrapMode* wrapMode);
Status WINAPI GdipSetLineTransform(GpLineGradient* brush, const GpMatrix* matrix);
Status WINAPI GdipGetLineTransform(GpLineGradient* brush, GpMatrix* matrix);
Status WINAPI GdipResetLineTransform(GpLineGradient* brush);
Status WINAPI GdipMultiplyLineTransform(GpLineGradient* brush, const GpMatrix* matrix, MatrixOrder order);
Status WINAPI GdipTranslateLineTransform(GpLineGradient* brush, REAL dx, REAL dy, MatrixOrder order);
Status WINAPI GdipScaleLineTransform(GpLineGradient* brush, REAL sx, REAL sy, MatrixOrder order);
Status WINAPI GdipRotateLineTransform(GpLineGradient* brush, REAL angle, MatrixOrder order);

// Path gradients: a boundary of at least 2 points, a centre point (at first
// the centroid of the boundary) and colour (at first opaque white), and 1 to
// point-count surround colours (at first one, opaque white). Blends as for
// linear gradients; the wrap mode starts as Clamp.
Status WINAPI GdipCreatePathGradient(const GpPointF* points, INT count, WrapMode wrapMode,
                                     GpPathGradient** brush);
Status WINAPI GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** brush);
Status WINAPI GdipGetPathGradientCenterColor(GpPathGradient* brush, ARGB* color);
Status WINAPI GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB color);
Status WINAPI GdipGetPathGradientCenterPoint(GpPathGradient* brush, GpPointF* point);
Status WINAPI GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* point);
Status WINAPI GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count);
Status WINAPI GdipGetPathGradientSurroundColorCount(GpPathGradient* brush, INT* count);
// *count in: the colours given (1 to the point count); out: the colours set.
Status WINAPI GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* colors, INT* count);
// *count in: room in colors; out: the colours copied.
Status WINAPI GdipGetPathGradientSurroundColorsWithCount(GpPathGradient* brush, ARGB* colors, INT* count);
Status WINAPI GdipGetPathGradientRect(GpPathGradient* brush, GpRectF* rect);
Status WINAPI GdipSetPathGradientBlend(GpPathGradient* brush, const REAL* blend, const REAL* positions,
                                       INT count);
Status WINAPI GdipGetPathGradientBlendCount(GpPathGradient* brush, INT* count);
Status WINAPI GdipGetPathGradientBlend(GpPathGradient* brush, REAL* blend, REAL* positions, INT count);
Status WINAPI GdipSetPathGradientPresetBlend(GpPathGradient* brush, const ARGB* blend, const REAL* positions,
                                             INT count);
Status WINAPI GdipGetPathGradientPresetBlendCount(GpPathGradient* brush, INT* count);
Status WINAPI GdipGetPathGradientPresetBlend(GpPathGradient* brush, ARGB* blend, REAL* positions, INT count);
Status WINAPI GdipSetPathGradientWrapMode(GpPathGradient* brush, WrapMode wrapMode);
Status WINAPI GdipGetPathGradientWrapMode(GpPathGradient* brush, WrapMode* wrapMode);

// String formats.
Status WINAPI GdipCreateStringFormat(INT formatAttributes, LANGID language, GpStringFormat** format);
Status WINAPI GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** clone);
Status WINAPI GdipDeleteStringFormat(GpStringFormat* format);
Status WINAPI GdipSetStringFormatFlags(GpStringFormat* format, INT flags);
Status WINAPI GdipGetStringFormatFlags(const GpStringFormat* format, INT* flags);
Status WINAPI GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align);
Status WINAPI GdipGetStringFormatAlign(const GpStringFormat* format, StringAlignment* align);
Status WINAPI GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align);
Status WINAPI GdipGetStringFormatLineAlign(const GpStringFormat* format, StringAlignment* align);
Status WINAPI GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming);
Status WINAPI GdipGetStringFormatTrimming(const GpStringFormat* format, StringTrimming* trimming);

// Font families. The family keeps the name it was asked for (1 to 31
// characters); a private collection is not offered (NotImplemented). The
// name resolves to an installed face as GDI's face names do (gdi_font.h).
Status WINAPI GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* fontCollection,
                                           GpFontFamily** fontFamily);
Status WINAPI GdipCloneFontFamily(GpFontFamily* fontFamily, GpFontFamily** clone);
Status WINAPI GdipDeleteFontFamily(GpFontFamily* fontFamily);
Status WINAPI GdipGetFamilyName(const GpFontFamily* family, WCHAR name[LF_FACESIZE], LANGID language);

// Fonts. One made from a DC's font or a LOGFONTW has the GDI font's face
// name (as GetTextFaceW answers it) for family, its em height in pixels for
// size (unit UnitWorld), and its weight (bold from 600), italic, underline
// and strike-out flags for style. GdipGetFamily makes a new family for the
// caller to delete.
Status WINAPI GdipCreateFontFromDC(HDC hdc, GpFont** font);
Status WINAPI GdipCreateFontFromLogfontW(HDC hdc, const LOGFONTW* logfont, GpFont** font);
Status WINAPI GdipCreateFont(const GpFontFamily* fontFamily, REAL emSize, INT style, INT unit, GpFont** font);
Status WINAPI GdipCloneFont(GpFont* font, GpFont** cloneFont);
Status WINAPI GdipDeleteFont(GpFont* font);
Status WINAPI GdipGetFamily(GpFont* font, GpFontFamily** family);
Status WINAPI GdipGetFontStyle(GpFont* font, INT* style);
Status WINAPI GdipGetFontSize(GpFont* font, REAL* size);
Status WINAPI GdipGetFontUnit(GpFont* font, Unit* unit);
Status WINAPI GdipGetLogFontW(GpFont* font, GpGraphics* graphics, LOGFONTW* logfont);

// Image encoders: BMP, JPEG, GIF, TIFF and PNG, in that order. The size is
// the whole block GdipGetImageEncoders fills: the array of records, then
// their strings and signature bytes. GdipGetImageEncoders wants the count
// that GdipGetImageEncodersSize answers (InvalidParameter otherwise) and at
// least its size (InsufficientBuffer otherwise).
Status WINAPI GdipGetImageEncodersSize(UINT* numEncoders, UINT* size);
Status WINAPI GdipGetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders);

// Bitmaps. With scan0 the bitmap is laid over the caller's pixels without a
// copy: they must stay alive until the bitmap is disposed, and Save encodes
// what they hold at that moment. stride is the byte distance from one row of
// the picture to the next, a multiple of 4 at least as large as a row; a
// negative stride means bottom-up memory, with scan0 at the picture's top row
// (the last row in memory). Without scan0 the bitmap owns zeroed pixels and
// stride is not used. Offered formats: PixelFormat16bppRGB555, 16bppRGB565,
// 16bppARGB1555, 24bppRGB, 32bppRGB, 32bppARGB and 32bppPARGB; the other
// public formats answer NotImplemented, other values InvalidParameter. A new
// bitmap has 96 dpi in both directions.
Status WINAPI GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                        GpBitmap** bitmap);
Status WINAPI GdipDisposeImage(GpImage* image);
Status WINAPI GdipGetImageWidth(GpImage* image, UINT* width);
Status WINAPI GdipGetImageHeight(GpImage* image, UINT* height);
Status WINAPI GdipGetImagePixelFormat(GpImage* image, PixelFormat* format);
Status WINAPI GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution);
Status WINAPI GdipGetImageVerticalResolution(GpImage* image, REAL* resolution);
// Dots per inch, each above 0.
Status WINAPI GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi);
// A bitmap of its own holding a copy of a GDI bitmap's pixels (read as
// GetDIBits reads them): PixelFormat24bppRGB from a 24-bit bitmap, else
// PixelFormat32bppRGB (a DIB section's fourth bytes are not alpha).
// The palette is not used. InvalidParameter for a handle that is not a
// bitmap.
Status WINAPI GdipCreateBitmapFromHBITMAP(HBITMAP hbm, HPALETTE hpal, GpBitmap** bitmap);
// A new 32-bit DIB section (bottom-up) of the bitmap's pixels composed over
// background (its alpha counts too); the caller deletes it with
// DeleteObject.
Status WINAPI GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, HBITMAP* hbmReturn, ARGB background);

// Encodes the image with the encoder of that CLSID and writes it
// sequentially at the stream's current position. The stream is never read
// nor sought; it holds a reference for the call only. UnknownImageFormat for
// a CLSID that names no encoder; NotImplemented for the BMP and GIF
// encoders; Win32Error when the stream refuses a write (what was written
// stays). Parameters (may be null): EncoderQuality (one Long, 0 to 100,
// default 75) for JPEG; categories an encoder does not take are ignored, a
// malformed value of one it takes answers InvalidParameter.
Status WINAPI GdipSaveImageToStream(GpImage* image, IStream* stream, const CLSID* clsidEncoder,
                                    const EncoderParameters* encoderParams);
// The same into a file named by its Windows path, created anew (an
// existing one replaced). The image is encoded first: a failed encode
// creates no file. Win32Error when the file cannot be created or written.
Status WINAPI GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* clsidEncoder,
                                  const EncoderParameters* encoderParams);

}  // namespace DllExports
}  // namespace Gdiplus
