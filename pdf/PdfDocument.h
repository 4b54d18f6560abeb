#pragma once
// PdfDocument: one PDF 1.4 file, written while a print job arrives. The
// document owns its output file from construction on and writes every
// object the moment it is complete; memory holds only the current content
// piece, the current page's short lists and one offset per object, however
// many pages the file gets. Lines end in CR LF throughout.
//
// Objects are numbered in the order in which they are written or reserved:
// entry i of the cross-reference bookkeeping belongs to object i + 1 and
// holds the file offset at which its "N 0 obj" begins. A number may be
// reserved first (ReserveObjectNumber) and its object written later
// (WriteObject with that number); a number reserved and never written gets
// a null object when the file is finished, so the cross-reference table
// never holds an entry without an object.
//
// Layers: PdfDocument holds the data and the operations and its destructor
// adds nothing to the file (it releases memory and closes the file, with
// what was written before); PdfWriter
// (PdfWriter.h) finishes the file in its destructor; PdfDriverWriter
// (PdfDriverWriter.h) adds the rendering plug-in's flags and a GDI+ session.
//
// Failures: nothing here reports to its caller, so that a print job's hooks
// carry on. The first failure is kept instead (a file that could not be
// created, a write or a seek that failed, a file grown past what the
// cross-reference table can address, bookkeeping that found no memory):
// later writes do nothing, and
// HasFailed tells the job's owner at the end that the file is not whole.
//
// Coordinates: page sizes are in device units at the document's dpi; the
// drawing operations take points with the origin at the top left, turned
// upward by FlipYToPage. At a dpi other than 72 object 1 scales device
// units to points for every page.
//
// One thread at a time.
#include <cstdint>

#include "foundation/LArray.h"
#include "foundation/LArrayOwner.h"
#include "foundation/LList.h"
#include "foundation/LNamedList.h"
#include "foundation/LMatrix4.h"
#include "foundation/LNamedList.h"
#include "foundation/LOwner.h"
#include "foundation/LProgress.h"
#include "foundation/LResult.h"
#include "foundation/LString.h"
#include "foundation/LStrFunctions.h"
#include "foundation/LStringA.h"
#include "imaging/AlphaColour.h"
#include "imaging/Colour.h"
#include "imaging/FontAttributes.h"
#include "imaging/LGraphicsPath.h"
#include "imaging/LImage.h"
#include "imaging/LineStyle.h"
#include "imaging/OptionalColour.h"
#include "pdf/JpegFrameInfo.h"
#include "pdf/PdfFormBox.h"
#include "pdf/PdfGlyphFormTable.h"
#include "pdf/PdfGlyphPlacement.h"
#include "pdf/PdfOutput.h"
#include "pdf/PdfResourceEntry.h"
#include "pdf/PdfResourceList.h"
#include "pdf/PdfResourceName.h"
#include "pdf/PdfTextHelper.h"
#include "pdf/PdfVector.h"
#include "pdf/PdfXrefOffsets.h"
#include "pdf/TextBoxOptions.h"
#include "pdf/TTFont.h"
#include "pdf/ZlibModule.h"
#include "pdf/PdfPieceCache.h"
#include "pdf/PdfRecentPieces.h"
#include "winplat/types.h"

class PdfDocument
{
public:
    // The sharing-violation budget for creating the output file.
    static constexpr DWORD kCreateBudget = 5000;
    // The largest offset the cross-reference table's ten digits hold.
    static constexpr uint64_t kMaxXrefOffset = 9999999999ull;
    // Width of the /Parent placeholder of a page: room for any object number.
    static constexpr int kParentFieldWidth = 10;

    // Creates (or truncates) the file at path and writes the header. The
    // page size and dpi come from the page format code (PdfPageFormat.h);
    // a code it does not know gives 595 x 842 at 72 dpi. When the file
    // cannot be created the size stays 0 x 0, nothing is ever written and
    // HasFailed is true.
    PdfDocument(const WCHAR* path, int32_t formatCode);
    // The same with a paper of the paper-size table in device units at dpi:
    // orientation 1 is landscape; a paper whose size comes out 0 is A4 (5);
    // a dpi that is not above 0 is 72.
    PdfDocument(const WCHAR* path, int32_t paperId, int32_t orientation, int32_t dpi);
    virtual ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // ---- State ---------------------------------------------------------------

    // The output file is open (created and not yet finished).
    bool IsFileOpen() const { return outputFile.IsOpen(); }
    // The file could not be created, or something could not be written: the
    // file on disk is not a whole document.
    bool HasFailed() const { return outputFile.HasFailed(); }
    // Content streams are deflated (the zlib DLL was found).
    bool IsCompressing() const { return compress; }
    int32_t GetDpi() const { return dpi; }

    // ---- Page size and coordinates -------------------------------------------

    void SetPageWidth(int32_t width) { pageWidth = width; }
    void SetPageHeight(int32_t height) { pageHeight = height; }
    int32_t GetPageWidth() const { return pageWidth; }
    int32_t GetPageHeight() const { return pageHeight; }
    int32_t GetWidth() const { return pageWidth; }
    // y := H - y, H the page height, or the open form's height while a form
    // is recorded.
    void FlipYToPage(int32_t& y) const;
    void FlipYToPage(double& y) const;
    void FlipYToPage(float& y) const;

    // ---- Objects and streams -------------------------------------------------

    // The number the next object written or reserved gets.
    int32_t GetNextObjectNumber() const { return nextObjectNumber; }
    // number -1: a new object "N 0 obj<body>\r\nendobj\r\n" under the next
    // number. A reserved number n: the same text with n, its offset filled
    // in at its own place. Any other number writes nothing.
    void WriteObject(const char* body, int32_t number);
    // Takes the next number without writing; the caller writes its object
    // later with WriteObject.
    int32_t ReserveObjectNumber();
    // A new stream object: "N 0 obj<dictionary>\r\nstream\r\n", the bytes
    // unaltered, "\r\nendstream\r\nendobj\r\n". The dictionary gives the
    // length itself.
    void WriteStreamObject(const char* dictionary, const void* bytes, uint64_t size);
    // A new stream object of the bytes with no other entry than /Length:
    // deflated (/Filter/FlateDecode) when compression succeeds, else as
    // they are.
    void WriteFlateStreamObject(const void* bytes, uint64_t size);
    // One content piece of the open page (nothing without an open page; the
    // text goes to the open form instead while one is recorded): a stream
    // object, deflated when `deflate` is set and compression succeeds,
    // referenced from the page's /Contents in writing order.
    void WriteContent(const char* content, bool deflate);
    // As WriteContent, for a piece no band writes again: an image's
    // placement (it names a new image) or a text run's object (one band
    // writes a run's text, the others its outlines). The deflated pieces
    // kept for repeats are neither searched nor added to; a piece that does
    // come again is deflated again, to the same bytes.
    void WriteUnrepeatedContent(const char* content, bool deflate);
    // WriteContent's object: under reserved when not 0 (its place in
    // /Contents already taken), else under a new number appended to them.
    // mayRepeat: whether the kept pieces may hold it or take it.
    void WriteContentObject(const char* content, bool deflate, int32_t reserved, bool mayRepeat);
    // A stream object as WriteStreamObject writes it, under a number taken
    // or reserved before (nothing for a number without an entry).
    void WriteStreamUnder(int32_t number, const char* dictionary, const void* bytes, uint64_t size);
    // Deflates size bytes into out (zlib format, as /FlateDecode reads it).
    // The zlib module is made on the first call when the DLL is registered.
    // kDone with out holding the bytes; kFailed without zlib or when
    // deflate fails.
    LResult Compress(const void* bytes, uint64_t size, LArray<unsigned char>& out);
    // As Compress, of the size bytes input gives a piece at a time.
    LResult CompressFrom(ZlibInput& input, uint64_t size, LArray<unsigned char>& out);
    // As Compress, of a content piece (ZlibModule::DeflatePiece): on kDone
    // *packed points at the bytes, in the module's block or in spill.
    LResult CompressPiece(const char* content, uint64_t length, LArray<unsigned char>& spill,
                          const unsigned char** packed, uint64_t* packedLength);
    // The loaded zlib module, made on the first call; null without one.
    ZlibModule* GetLoadedZlib();

    // "q" / "Q" as content pieces of their own. A path piece still open is
    // written first, with its painting operator, so that it is neither lost
    // nor drawn inside the new state.
    void SaveGraphicsState();
    void RestoreGraphicsState();
    // A "q" whose clip is known only later (a text run that crosses bands):
    // the piece takes its place in the page's /Contents now and is written
    // by WriteReservedClip before the page ends. 0 without an open page or
    // while a form is recorded or pieces are joined. A path piece still open is written first.
    int32_t ReserveClipPiece();
    // The reserved piece: "q" and, when clip is given, the clip path with
    // "W n" / "W* n". A number that ReserveClipPiece did not give, or one
    // written already, writes nothing.
    void WriteReservedClip(int32_t number, const LGraphicsPath* clip);

    // ---- The path piece --------------------------------------------------------
    // The operators of one vector drawing are collected in pathBuffer and
    // written together as one content piece.

    // With a page open and no piece open: an empty piece is opened.
    void BeginPath();
    void BeginPathIfNeeded();
    // With a page and a piece open: the pending stroke ("S") is added, the
    // piece written (deflated when asked) and closed.
    void FlushPath(bool deflate);
    // FlushPath with the document's compression, when a piece is open.
    void FlushPathIfOpen();
    // "S\r\n" when segments wait for their painting operator.
    void StrokePending();

    // ---- Raw writers: append to the path piece, no flip ----------------------
    // The state writers (width, style, colours, dashes) first stroke what is
    // pending, so that they never land inside a path object. The move-to
    // and line-to writers need an open piece; a line-to never strokes (its
    // last argument has no effect).

    // "%f w"
    void WriteLineWidth(double width);
    // "%f w %d J %d j [%f M] <dash> d" from the style, dash lengths in
    // multiples of width.
    void WriteLineStyle(double width, const LineStyle& style);
    // "%f %f %f RG" / "%f %f %f rg", channels 0..1.
    void WriteStrokeColour(double red, double green, double blue);
    void WriteFillColour(double red, double green, double blue);
    // "[%f %f] 0 d"; "[] 0 d" when both print as 0.
    void WriteDashPattern(double dash, double gap);
    // "[] 0 d"
    void WriteSolidDash();
    void WriteMoveToInt(int32_t x, int32_t y, bool strokeFirst);
    void WriteMoveTo(double x, double y, bool strokeFirst);
    void WriteLineToInt(int32_t x, int32_t y, bool unused);
    void WriteLineTo(double x, double y, bool unused);
    void WriteCurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    // The quadratic curve from (x0, y0) over (cx, cy) to (x2, y2) as a cubic.
    void WriteQuadraticCurveTo(double x0, double y0, double cx, double cy, double x2, double y2);
    // "re" then "f" / "S".
    void WriteFilledRectangle(double x, double y, double width, double height);
    void WriteStrokedRectangle(double x, double y, double width, double height);
    // Fills what is pending ("f"), then FlushPath.
    void FillPendingAndFlush(bool deflate);
    // Clips to what is pending ("W n"); false when nothing was pending.
    bool ClipPending();
    // Appends "%f %f %f %f %f %f Tm\r\n" from m(0,0), m(0,1), m(1,0),
    // m(1,1), m(3,0), m(3,1) to target.
    static void WriteTextMatrix(LStringA& target, const LMatrix4& m);

    // ---- Page-space path operations ------------------------------------------
    // Positions in points from the top left, y downwards; y is flipped. The
    // piece is opened when needed.

    // A move-to (stroking what is pending first) and a line-to, painted by
    // the next state change, painting operation or flush.
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void PathMoveToInt(int32_t x, int32_t y, bool strokeFirst);
    void PathLineToInt(int32_t x, int32_t y, bool unused);
    void PathMoveTo(double x, double y, bool strokeFirst);
    void PathLineTo(double x, double y, bool unused);
    void PathCurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    // A filled rectangle in the fill colour (channels 0..1), only while the
    // output file is open.
    void FillRectangle(double red, double green, double blue, int32_t x, int32_t y, int32_t width, int32_t height);

    // ---- Colour state ----------------------------------------------------------

    // The text and fill colour of what follows; the open piece is written
    // first.
    void SetColour(const Colour& colour);
    // Stores the fill colour (channels 0..1) when it differs; writes no
    // operator (the text writer writes "rg" while the colour is not yet in
    // effect).
    void SetFillColour(double red, double green, double blue);
    // The colour of text; the open piece is written first.
    void SetTextColour(const Colour& colour);
    void SetBackgroundColour(double red, double green, double blue);
    // The colour operator text (at most 259 bytes) into text[260]: an opaque
    // colour as "%f %f %f RG" (stroke) or "rg"; any other alpha writes an
    // ExtGState object of its own and adds " /An gs". The open piece is
    // written first.
    void MakeColourOperator(const AlphaColour& colour, char* text, bool stroke);
    // "" unless the colour's flag is exactly 1; then MakeColourOperator.
    void MakeOptionalColourOperator(const OptionalColour& colour, char* text, bool stroke);

    // ---- Painting a path: each writes one content piece ----------------------
    // The fill mode of the path chooses the rule: "f*" / "W* n" for
    // alternate, "f" / "W n" for winding. A colour whose flag is 0 draws
    // nothing. Colour and ExtGState are set inside "q" before the path and
    // undone by "Q" after its painting operator; width and dash stay in
    // effect for the rest of the page. Without an open page nothing is
    // written (a translucent colour still writes its ExtGState object).

    // style null: a solid line.
    void StrokePath(const OptionalColour& colour, const LGraphicsPath& path, float width, const LineStyle* style);
    void StrokePathWithColour(const Colour& colour, const LGraphicsPath& path, float width,
                              const LineStyle* style);
    void StrokePathSolid(const OptionalColour& colour, const LGraphicsPath& path, float width);
    // Dash and gap in multiples of width.
    void StrokePathDashed(const OptionalColour& colour, const LGraphicsPath& path, float width, float dash,
                          float gap);
    void FillPath(const OptionalColour& colour, const LGraphicsPath& path);
    void FillPathWithColour(const Colour& colour, const LGraphicsPath& path);
    // The fill of path where a stroke of strokePath (width, style as
    // StrokePath takes them) does not cover it, for a stroke that is painted
    // over it next: the fill goes through a soft mask of the page (a
    // transparency group, white with the stroke in black), so that every
    // pixel is painted once, by the stroke where it covers the fill, as the
    // bands paint a stroke and fill. A translucent stroke then shows over the
    // page, not over its own fill. While a form is open it is FillPath.
    void FillPathOutsideStroke(const OptionalColour& colour, const LGraphicsPath& path,
                               const LGraphicsPath& strokePath, float width, const LineStyle* style);
    // Intersects the clip with the path (a path without segments leaves
    // nothing to draw in); bracket it with SaveGraphicsState and
    // RestoreGraphicsState.
    void ClipPath(const LGraphicsPath& path);
    // The path's segments ("m", "l", "c", "h"), y flipped, appended to the
    // open piece; they wait for their painting operator.
    void AppendPath(const LGraphicsPath& path);

    // A font entry "/Name N 0 R" of the page's resources (and of the open
    // form's), added once.
    void AddFontResource(const char* entry);

    // The colours the text writer draws with (channels 0..1), kept by the
    // text helper.
    const double* GetTextColour() const { return textHelper.GetTextColour(); }
    const double* GetBackgroundColour() const { return textHelper.GetBackgroundColour(); }

    // ---- Resource lists and small text helpers ----------------------------

    // Whether an item of that name is in the list (exact bytes).
    static bool ContainsName(const LList<PdfResourceName>& list, const char* name);
    // The object number of the item of that name, null when there is none.
    static int32_t* FindObjectNumber(const LList<PdfResourceName>& list, const char* name);
    static bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
    // text without its spaces ("Times New Roman" gives "TimesNewRoman"),
    // cut to 259 bytes, into out[260].
    static void CopyWithoutSpaces(char* out, const char* text);
    // The byte at index, 0 past the end.
    static BYTE GetByteAt(const LArray<unsigned char>& bytes, uint64_t index);

    // ---- Images (PdfDocument_images.cpp) --------------------------------------
    // Each placement writes its own image XObject at once, under the next
    // name "/IMG_000001", "/IMG_000002", ... of the document, and a content
    // piece "q 1 0 0 1 x y cm w 0 0 h 0 0 cm /IMG_n Do Q". Positions are the
    // image's top-left corner in points from the top left (y flipped, the
    // placed height subtracted), except where said. Where sizes default, a
    // width or height not above 0 is the image's pixel size. Nothing is
    // reported: data that cannot be placed is silently not placed.

    // "/IMG_%.6d" of the next image number into out[kLNameSize]; the
    // number then grows.
    void NextImageName(char* out);
    // "name number 0 R" into the page's XObjects (and the open form's),
    // once.
    void AddXObjectResource(const char* name, int32_t number);
    // JPEG bytes copied as a /DCTDecode image: size and colour space from
    // the first frame header (1 component gray, 4 CMYK, inverted after an
    // Adobe APP14 segment, else RGB); sizes default. Nothing without an
    // open page, for bytes that are not JPEG, or for a frame readers do not
    // show (JpegFrameInfo::IsPlaceable: 12 bits, lossless, 2 components,
    // ...).
    void DrawJpegBytes(const uint8_t* bytes, uint64_t count, int32_t x, int32_t y, int32_t width, int32_t height);
    // JPEG bytes held in an image's store (its byte size is the length),
    // size and colour space (1 gray, else RGB) given; nothing for a width
    // or height below 1.
    void DrawJpegImage(const LImage& jpeg, int32_t pixelWidth, int32_t pixelHeight, int32_t components, int32_t x,
                       int32_t y, int32_t width, int32_t height);
    // A JPEG file (read with a sharing-violation budget of 2500 ms); x, y
    // is the lower-left corner in PDF coordinates, not flipped. True when
    // placed; false for what DrawJpegBytes does not place.
    bool DrawJpegFile(const WCHAR* path, int32_t x, int32_t y, int32_t width, int32_t height);
    // A GDI bitmap encoded as JPEG at the document's JPEG quality (80) in a
    // GDI+ session of the call (EncodeBitmapHandleAsJpeg) and placed as
    // DrawJpegBytes places JPEG bytes; nothing when it yields no bytes.
    void DrawBitmapHandle(HBITMAP bitmap, int32_t x, int32_t y, int32_t width, int32_t height);
    // image encoded as JPEG at quality (outside 0..100: 100) in a GDI+
    // session of the call and placed (float positions). The encoder's
    // result when it fails; kFailed without an open page or frame header.
    LResult DrawImageAsJpeg(LProgress& progress, const LImage& image, float x, float y, float width, float height,
                            int32_t quality);
    // RGB bytes (red first, rows top-down without gaps) as a Flate image
    // (raw when zlib is missing) placed at (x, page height - y - height,
    // held inside int32), scaled to width x height. Nothing unless
    // byteCount is exactly pixelWidth x pixelHeight x 3 and both are above
    // 0. The image object is written even without an open page (its piece
    // is then dropped).
    void DrawRgbPixels(const uint8_t* rgb, int32_t x, int32_t y, int32_t pixelWidth, int32_t pixelHeight,
                       int32_t width, int32_t height, uint64_t byteCount);
    // DrawRgbPixels and DrawJpegBytes (sizes given) placed at a rectangle
    // of any position and size ("%f" placement), so that pixels taken from
    // a band cover exactly the part of the page they came from.
    void DrawRgbPixelsAt(const uint8_t* rgb, int32_t pixelWidth, int32_t pixelHeight, uint64_t byteCount, float x,
                         float y, float width, float height);
    void DrawJpegBytesAt(const uint8_t* bytes, uint64_t count, float x, float y, float width, float height);
    void DrawRgbPixelsOneToOne(const uint8_t* rgb, int32_t x, int32_t y, int32_t pixelWidth, int32_t pixelHeight,
                               uint64_t byteCount);
    // An image as Flate RGB, rows top-down; a Bgra32 image also gets a gray
    // soft mask of its alpha (always, numbered just below the image).
    // Sizes default; float positions.
    void DrawBitmap(const LImage& image, float x, float y, float width, float height);
    // DrawBitmap with the integers turned into floats (a captured page on a
    // raster page).
    void DrawImage(const LImage& image, int32_t x, int32_t y, int32_t width, int32_t height);
    // text in the text helper's font (three times the size) as an image:
    // a Flate gray soft mask of where the text is, numbered just below a
    // Flate RGB image of the text in the text colour on the background
    // colour, placed with its lower-left corner at (x, y), already in PDF
    // space, at a third of its pixel size; options align the lines within
    // the image. Nothing is placed for a text without size; true always.
    bool DrawTextAsImage(const WCHAR* text, int32_t x, int32_t y, const TextBoxOptions& options);
    // The images written so far, the newest first.
    const LList<PdfResourceName>& GetImageList() const { return imageList; }

    // ---- Pages ---------------------------------------------------------------

    // Opens a page (nothing when one is open): the page's lists, resource
    // flags and text state start afresh. Drawing between pages is dropped.
    void BeginPage();
    // Writes the open page's object (nothing when no page is open).
    void EndPage();
    bool IsPageOpen() const { return pageOpen; }
    // Pages ended so far.
    uint64_t GetPageCount() const { return pageList.GetCount(); }

    // The catalog, after the page tree.
    virtual void WriteCatalog();

    // ---- Text layout -----------------------------------------------------------
    // Multi-line text over the run writer: measuring, line breaking and
    // drawing line by line. Positions are points from the top left, heights
    // grow downwards; each line is handed to the run writer at its bottom
    // (top + ascent - descent), without the break character that ends it.
    // Texts are UTF-16, terminated; lines end at CR, LF, CR LF, LF CR or
    // LF LF. Unless said otherwise a drawing function does nothing without
    // an open output file or for an empty text, and writes a pending path
    // piece first.

    // Width of the widest line in the current font.
    double GetTextWidth(const WCHAR* text);
    float GetTextWidthF(const WCHAR* text);
    // GetTextWidthF rounded down.
    int32_t MeasureTextWidth(const WCHAR* text);
    // Height of the text's lines without wrapping (at least one line).
    double GetTextHeight(const WCHAR* text);
    // The line breaker: line = the next line of text that fits in width
    // (ending with its break character or its last space), preferring a
    // break after a space; a word wider than width is split unless
    // wordsOnly. Returns the characters consumed: 0 for an empty text, when
    // not one character fits, or (wordsOnly) when the first word does not.
    uint64_t TakeLine(const WCHAR* text, LString& line, float width, bool wordsOnly);
    // Height of the text wrapped to width, the first line narrower by
    // firstIndent; dropLast leaves the last line out.
    float MeasureWrappedHeight(const WCHAR* text, float width, bool dropLast, float firstIndent, bool wordsOnly);
    float GetWrappedHeight(const WCHAR* text, float width);
    // GetWrappedHeight rounded down.
    int32_t MeasureTextHeight(const WCHAR* text, int32_t width);
    // The same loop as MeasureWrappedHeight, each line's height measured by
    // GDI with the text helper's font.
    float MeasureWrappedHeightGdi(const WCHAR* text, float width, bool dropLast, float firstIndent, bool wordsOnly);
    // The width of text as one line in points, measured by GDI: the text
    // helper's font re-made (int)(font size x 3) high, its width divided by
    // 3. 0 without an open output file.
    double MeasureText(const WCHAR* text);
    // Width and top of the last line of the wrapped text (both 0 without an
    // open file).
    void MeasureTextFlow(const WCHAR* text, float width, float* lastLineWidth, float* lastLineTop, float firstIndent,
                         bool wordsOnly);

    // Line by line from (x, y), each line rotated by angle (radians) about
    // its own start: the text hook's way of drawing a run.
    void DrawTextLines(const WCHAR* text, int32_t x, int32_t y, float angle);
    // The whole-point top from which DrawTextLines writes a line in the
    // current font with its baseline nearest to baseline (points, from the
    // top): within half a point of it, whatever the size.
    int32_t GetLineTopForBaseline(double baseline);
    void DrawTextLinesAt(const WCHAR* text, int32_t x, int32_t y);
    // Each line ending at x + width / centred between x and x + width.
    void DrawTextRight(const WCHAR* text, int32_t x, int32_t y, int32_t width);
    void DrawTextCentred(const WCHAR* text, int32_t x, int32_t y, int32_t width);
    // Flowed into width from (x, y), the first line indented by firstIndent,
    // lines added while the height stays within maxHeight. Words wider than
    // the line are split on the first line, or on every line with
    // splitWords. Every line takes at least one character, so the flow ends.
    void DrawTextFlow(const WCHAR* text, int32_t x, int32_t y, int32_t width, int32_t maxHeight, int32_t firstIndent,
                      bool splitWords);
    // Wrapped lines, centred / right-aligned in width, while they fit in
    // maxHeight.
    void DrawTextBoxCentred(const WCHAR* text, int32_t x, int32_t y, int32_t width, int32_t maxHeight);
    void DrawTextBoxRight(const WCHAR* text, int32_t x, int32_t y, int32_t width, int32_t maxHeight);
    // Wrapped lines aligned in the box as options say (null: top left); only
    // lines inside the box are drawn. No file or path test of its own.
    void DrawTextBox(const WCHAR* text, float x, float y, float width, float height, const TextBoxOptions* options);
    // The first line that fits in width; returns the characters it took.
    uint64_t DrawFirstLine(const WCHAR* text, int32_t x, int32_t y, int32_t width);

    // The GDI measuring object of the current font selection.
    PdfTextHelper& GetTextHelper() { return textHelper; }

    // ---- Run writer (text runs and text operators) ---------------------------

    // A single line's width in points in the current font, size and
    // horizontal scale.
    double GetRunWidth(const WCHAR* text);
    // Ascent - descent of the current font, in points.
    float GetLineHeight();
    // The line gap plus lineSpacing x dpi.
    float GetLineAdvanceGap();
    // One run at a top-left position (y the bottom of its line), angle in
    // radians; with real coordinates and alignment options.
    void DrawTextAtInt(const WCHAR* text, int32_t x, int32_t y, float angle);
    void DrawTextAt(const WCHAR* text, double x, double y, const TextBoxOptions* options);

    // ---- Text runs: fonts, text objects, metrics (PdfDocument_text*.cpp) ------
    // Every run becomes a text object in a content piece of its own, written
    // whole (font, size, scale, spacing, position, text) so that no text
    // state carries over between pieces; only the fill colour is written
    // when it changed. A font without embedding gets its dictionary once per
    // document ("/Type /Font /Subtype /Type1"), and each page that uses it
    // names it in its /Font resources as "/FNT_<name>".
    //
    // A face whose font can be embedded (trueTypeSelected) is measured and
    // placed with its own advances and metrics; its text goes to the
    // embedded subset, except Latin pieces of a face that maps to a
    // standard font, which that standard font shows. A face that cannot be
    // embedded is WinAnsi bytes in a standard font, the one the selection
    // maps to or else the Helvetica of its style, measured with that
    // font's widths; there a character WinAnsi lacks is one "?".

    // Selections (nothing without an open output file; a path piece still
    // open is written first). SelectFont takes the text hook's request;
    // SelectStandardFont names a standard font or a face that maps to one
    // (others leave the font as it was), at size / 1.1 points.
    void SelectFont(const FontAttributes& attributes);
    void SelectGdiFont(const LFont& font);
    void SelectStandardFont(const WCHAR* name, bool bold, bool italic, uint64_t size);
    void SelectTimesFont(bool bold, bool italic, uint64_t size);
    void SetUnderline(bool on) { underline = on; }
    // The TrueType font of a selection: fontName becomes the face without
    // spaces, with ",Bold", ",Italic" or ",BoldItalic" (the cache key). A
    // key already in fontCache is used again; otherwise the GDI font is
    // read through TTFont::CreateFromGdiFont and cached. trueTypeSelected
    // tells whether fontCache holds the key afterwards; a refused font is
    // tried again at its next selection.
    void PrepareTrueTypeFont(const char* face, bool bold, bool italic, const LFont* font);

    // One run in PDF space, y the bottom of its line (baseline + descent);
    // angle in radians, counter-clockwise, about (x, y). True when something
    // was written; false without an open page or for an empty text.
    bool DrawTextRunInt(const WCHAR* text, int32_t x, int32_t y, float angle);
    bool DrawTextRun(const WCHAR* text, double x, double y, float angle);
    // count characters of text from start, cut into pieces WinAnsi can and
    // cannot encode; *penX advances by their widths. True for count 0.
    bool DrawFontRun(const WCHAR* text, uint64_t start, uint64_t count, double* penX, double y,
                     const LMatrix4* rotation);
    // One text object of text at (*penX, y), or through rotation when given
    // (its row 3 the origin), in the named font; *penX advances by the run's
    // width. False without an open page or for an empty text. missing: text
    // the embedded font has no glyph for, shown as its missing glyph in the
    // font's second font (each character under a code of its own).
    bool WriteTextObject(const char* fontName, const WCHAR* text, double* penX, double y, const LMatrix4* rotation,
                         bool embedded, bool missing = false);

    // Metrics of the current font in points (descent negative).
    void GetFontMetrics(float* ascent, float* descent, float* lineGap);
    float GetAscent();
    float GetLineGap();
    // The underline's position below the baseline (negative) and thickness.
    double GetUnderlineMetrics(double* thickness);
    // "q", the rotation as "cm" when given, the underline of width from
    // (x, y) stroked in the fill colour, "Q".
    void WriteUnderline(LStringA& content, double x, double y, double width, const LMatrix4* rotation);

    // "/FNT_" (or "/FNT_EMD_" when embedded) and the name with every byte
    // but an ASCII letter or digit as "_", into out[260]; just the prefix
    // when the name does not fit.
    static void MakeFontResourceName(char* out, const char* fontName, bool embedded);
    // The bytes with "(", ")" and "\\" escaped by a backslash.
    static void AppendPdfStringEscaped(LStringA& out, const char* bytes);
    // Six capital letters counting up from AAAAAA, terminated, into out[7].
    void MakeSubsetTag(char* out);
    static bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

    // ---- Outline text (PdfDocument_textOutline.cpp) ----------------------------
    // Characters the embedded font cannot show are drawn as filled outlines
    // of kOutlineFace, which GDI gives at three times the size (bold, italic
    // and underline as selected, the identity transform); every coordinate
    // and advance is divided by 3 to give points, relative to the pen, y up.
    // One GDI font and one memory DC per call, released before it returns.
    static constexpr const WCHAR* kOutlineFace = u"MS Shell Dlg 2";

    // The distance in points the pen moves when the text is drawn with
    // DrawOutlineText: every character's advance, an empty outline's (a
    // space) too; a character GDI has no outline answer for adds nothing.
    double GetOutlineTextWidth(const WCHAR* text);
    // The text as one content piece (a path piece still open is written
    // first): the fill colour when it is not yet in effect, "q", the
    // transform as "cm" when given (the pen then counts from its origin),
    // every character's contours at the pen, one "f" for them all, the
    // underline when it is selected, "Q". The pen advances by each
    // character's advance; a character GDI has no outline answer for draws
    // nothing and does not move it; one whose outline cannot be fetched or
    // is malformed draws nothing but moves it. Nothing without an open page
    // or text.
    void DrawOutlineText(const WCHAR* text, double* penX, double* penY, const LMatrix4* transform);
    // Appends "%f %f %f %f %f %f cm\r\n" with m(0,0), m(0,1), m(1,0),
    // m(1,1), m(3,0), m(3,1): the linear part in rows 0 and 1, the
    // translation in row 3.
    static void AppendTransformMatrix(LStringA& out, const LMatrix4& m);
    // AppendTransformMatrix on the path piece.
    void WritePathTransform(const LMatrix4& m);
    // Opens a path piece for glyph outlines: the fill colour when it is not
    // written yet, "q" and the transform when there is one. False, writing
    // nothing, when the piece cannot be opened.
    bool BeginOutlinePiece(const LMatrix4* transform);

    // ---- Embedded TrueType fonts (PdfDocument_textEmbed*.cpp) ---------------
    // Text in a TrueType face is written as two-byte glyph indices of a
    // Type0 font (Identity-H, CID = glyph index); the glyphs are marked in
    // the cached TTFont and the fonts written once, by EmbedFonts, when the
    // document is finished. Licences (OS/2 fsType): 0x0002 (restricted) and
    // 0x0200 (bitmaps only) keep a font out, its text then in a standard
    // font; 0x0100 (no subsetting) embeds every glyph of the font; other
    // bits embed a subset. The descriptor's Italic flag comes from the
    // font file (head.macStyle), not from the selection.

    // One glyph index per UTF-16 unit of text from the holder's GDI font,
    // 0xFFFF where it has none; out untouched when the holder has no font,
    // emptied when GDI cannot answer.
    static void GetGlyphIndices(const LFont& font, const WCHAR* text, LArray<unsigned short>& out);
    // The cached font of a key, null when there is none.
    TTFont* FindCachedFont(const char* key) const;
    // Every cached font that text used or that a text object reserved a
    // number for: its five objects (WriteEmbeddedFont). Runs first when
    // the document is finished.
    void EmbedFonts();
    // FontFile2 (left out when the subset cannot be written), its
    // FontDescriptor, the CIDFontType2 with the widths of the used glyphs,
    // the ToUnicode CMap, and the Type0 font under the number reserved for
    // key (a new one without). Returns the Type0 number.
    int32_t WriteEmbeddedFont(TTFont& font, const char* key);
    // The font's subset into subset (TTFont::WriteSubset); while its second
    // font holds a character beyond the BMP, glyph 0 written as wide as the
    // two glyphs such a character is placed as. False when none was written.
    bool WriteSubsetOf(TTFont& font, LArray<unsigned char>& subset);

    // The text state.
    const char* GetFontName() const { return fontName; }
    float GetFontSize() const { return fontSize; }
    int32_t GetSelectedStandardFont() const { return standardFontIndex; }
    bool IsTrueTypeSelected() const { return trueTypeSelected; }
    bool IsBoldSelected() const { return bold; }
    bool IsItalicSelected() const { return italic; }
    bool IsUnderlineSelected() const { return underline; }
    double GetHorizontalScale() const { return horizontalScale; }
    void SetHorizontalScale(double scale) { horizontalScale = scale; }
    double GetWordSpacing() const { return wordSpacing; }
    void SetWordSpacing(double spacing) { wordSpacing = spacing; }
    void SetLineSpacing(double spacing) { lineSpacing = spacing; }
    // The reverse WinAnsi map (null when its memory could not be had).
    const BYTE* GetWinAnsiMap() const { return winAnsiMap.GetData(); }
    // ---- TrueType fonts --------------------------------------------------------

    // The whole font file of a GDI font (GetFontData of table 0) into file,
    // through a memory DC compatible with the screen; the DC's font and the
    // DCs are restored and released. Nothing happens for a null font; file
    // is empty when the data cannot be had. Offered for callers that read
    // whole font files (TTFont::ReadTables).
    static void ReadFontFile(HFONT font, LArray<unsigned char>& file);
    // The ToUnicode CMap of an embedded font: every glyph marked with a
    // character maps to it. Runs of consecutive glyphs become bfrange
    // entries, split so that a range's first and last glyph share their
    // high byte and a consecutive destination does not pass a multiple of
    // 256; a lone glyph becomes a bfchar entry; each section is written in
    // blocks of at most 100 entries (one empty block when it has none).
    static void WriteToUnicodeCMap(LStringA& out, const TTFont& font);
    // One bfrange entry for glyphs first to last: "<first> <last> <u>" when
    // their characters run on from u, else the array of their characters.
    static void WriteBfRange(LStringA& out, const TTFont& font, uint16_t first, uint16_t last);
    // A PDF name's bytes after its "/": bytes outside "!" to "~", the
    // delimiters and "#" are written as "#xx".
    static void AppendPdfNameEscaped(LStringA& out, const char* name);

    // ---- Shadings, patterns and soft masks (PdfDocument_shading.cpp) ---------
    // Each writes its objects under new numbers and returns the number the
    // caller refers to; none registers a resource (the caller names what it
    // paints with AddPatternResource or AddExtGStateResource). Every text is
    // built whole, however long its parts.

    // A stitching function (type 3) on [0 1] over the function references
    // "functions", with the /Bounds and /Encode arrays' contents.
    int32_t WriteStitchingFunction(const char* bounds, const char* encode, const char* functions);
    // Axial (type 2) from (x0, y0) to (x1, y1) / radial (type 3) from a
    // circle of radius r to its centre, in the named colour space, through
    // the function object; extend sets both /Extend entries.
    int32_t WriteAxialShading(double x0, double y0, double x1, double y1, int32_t function,
                              const char* colourSpace, bool extend);
    int32_t WriteRadialShading(double cx, double cy, double r, int32_t function, const char* colourSpace,
                               bool extend);
    // A shading pattern (type 2) of the shading object; the second form with
    // the matrix's rows 0, 1 and 3 as /Matrix.
    int32_t WriteShadingPattern(int32_t shading);
    int32_t WriteShadingPatternWithMatrix(int32_t shading, const LMatrix4& m);
    // A luminosity soft mask of the shading painted in a transparency group
    // of box (x0 y0 x1 y1): the group's form object, then the ExtGState that
    // names it, whose number is returned.
    int32_t WriteLuminositySoftMask(double x0, double y0, double x1, double y1, int32_t shading);
    // "name number 0 R" into the page's /Pattern or /ExtGState resources
    // (and the open form's), once.
    void AddPatternResource(const char* name, int32_t number);
    void AddExtGStateResource(const char* name, int32_t number);

    // ---- Forms (PdfDocument_forms.cpp) ------------------------------------------
    // Drawing between BeginForm and EndForm is collected into a form XObject
    // of the given size (y turned against its height) instead of the page;
    // a page must be open. Forms are numbered over the whole document and
    // can be placed on any page after they ended. A form's text writes its
    // fill colour into the form, and the page's text after it writes its
    // own again: neither relies on the colour state of the other.

    // Writes a path piece still open, then starts collecting.
    void BeginForm(double width, double height);
    // Writes the form ("/Fm_%.6d" of its number, registered on the current
    // page) and returns its number; -1, nothing written, when no form is
    // open.
    int32_t EndForm();
    // Places the form with its top-left corner at (x, y) from the top left
    // of the page, scaled to width x height (a size not above 0, or a form
    // side of 0, keeps scale 1 on that axis), and names it in the page's
    // resources. False, nothing written, while a form is open, without an
    // open page, or for a number no form has.
    bool PlaceForm(int32_t number, double x, double y, double width, double height);
    // "/Fm_%.6d" of number into out[kLNameSize]; a negative number takes
    // nextFormNumber, which then grows.
    void MakeFormName(char* out, int32_t number);

    // ---- Glyph forms (PdfDocument_glyphForms.cpp) ------------------------------
    // A glyph's filled outline written once per document as a form XObject
    // "/G<n>" and placed wherever a band draws that glyph. The form holds the
    // outline alone, relative to the glyph's origin, in 1/64 point (16 to the
    // device unit at 288 dpi: the engine's own precision, so that what is
    // drawn is what the bands draw) through its /Matrix, filled by the
    // outline's rule, and sets no colour: the fill colour is the
    // placement's. It names no text, so readers extract nothing from it.

    // The number of the form of outline (points relative to the origin, y
    // downward), written now unless a form of the same outline was written
    // before in the document; 0 for an outline without segments.
    int32_t GetGlyphForm(const LGraphicsPath& outline);
    // One content piece placing count glyph forms at their origins in
    // colour: "q", the colour, "q 1 0 0 1 x y cm /G<n> Do Q" for each, "Q";
    // each form named in the page's resources. Origins are written rounded
    // to two decimals without trailing zeros ("10.25", "821.5", "-3"): the
    // device grid, a quarter point, is held exactly. A placement of a number
    // no form has is left out. The colour state around the piece stays.
    // Nothing without an open page or without placements.
    void PlaceGlyphForms(const Colour& colour, const PdfGlyphPlacement* placements, uint64_t count);
    // Glyph forms written so far in the document.
    uint64_t GetGlyphFormCount() const { return glyphFormObjects.GetCount(); }
    // Every content piece written from BeginJoinedPiece to EndJoinedPiece
    // (a clip's "q" and path, a drawing, its "Q") goes into one piece,
    // written by EndJoinedPiece in the same place: the same operators in the
    // same order, one object instead of one a piece. Not while a form is
    // recorded (its content is one piece already); a second Begin does
    // nothing.
    void BeginJoinedPiece();
    void EndJoinedPiece();

    // ---- Rectangle helpers (PdfDocument_rectangles.cpp) -----------------------
    // Integer positions from the top left; nothing unless the output file
    // is open.

    void FillRectangleBlack(int32_t x, int32_t y, int32_t width, int32_t height);
    void FillRectangleGray(int32_t x, int32_t y, int32_t width, int32_t height);
    // A black stroked rectangle, left in the open path piece.
    void StrokeRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetStrokeColourWhite();
    // The value truncated towards zero, held within int32.
    static int32_t TruncateToInt(double value);

protected:
    // The index of "Courier" among the standard fonts.
    static constexpr int32_t kCourierFontIndex = 8;

    // Nothing for a colour whose flag is 0; else the colour operator text
    // into colourText[260] and the piece opened. Whether there is a piece
    // to paint in (a page is open).
    bool BeginPainting(const OptionalColour& colour, char* colourText, bool stroke);
    // The painting of a path in an open piece: "q <colour>" when colourText
    // is not empty, the segments, the painting operator (with "Q"), then the
    // piece is written.
    void PaintPath(const char* colourText, const LGraphicsPath& path, const char* paintOperator);
    // The soft mask of FillPathOutsideStroke, alpha where the stroke does
    // not cover and 0 where it does: its group's form, then the ExtGState
    // that names it, whose number is returned (the page's resource "/A%d").
    int32_t WriteOutsideStrokeMask(const LGraphicsPath& strokePath, float width, const LineStyle* style,
                                   BYTE alpha);
    // The path's segments and "W n" / "W* n" into the open piece; a path
    // without segments clips to nothing (a rectangle of no area).
    void AppendClipPath(const LGraphicsPath& path);
    // One point of a segment, y flipped, followed by its operator when one
    // is given.
    void AppendPoint(const Gdiplus::PointF& point, const char* pathOperator);
    static OptionalColour MakeOpaque(const Colour& colour);
    // Pushes a copy of entry at the front unless the list holds that text.
    static void AddEntryOnce(PdfResourceList& list, const char* entry);

    // Image helpers (PdfDocument_images.cpp): the image pushed on imageList;
    // the integer placement piece; a JPEG's image object (its new name into
    // name[kLNameSize]); a JPEG placed, sizes defaulting, y flipped when
    // asked.
    void RememberImage(const char* name, int32_t number);
    void PlaceImage(const char* name, int32_t x, int32_t y, int32_t width, int32_t height);
    // The "%f" placement piece, (x, y) the lower-left corner in PDF space;
    // the right and lower edges come in by a thousandth of a point.
    void PlaceImageAt(const char* name, double x, double y, double width, double height);
    // A Flate (or raw) RGB image object under a new name into
    // name[kLNameSize]; false, writing nothing, for bytes that are not
    // exactly pixelWidth x pixelHeight x 3.
    bool WriteRgbObject(const uint8_t* rgb, int32_t pixelWidth, int32_t pixelHeight, uint64_t byteCount,
                        char* name);
    void WriteJpegObject(const uint8_t* bytes, uint64_t count, const JpegFrameInfo& info, char* name);
    void PlaceJpeg(const uint8_t* bytes, uint64_t count, const JpegFrameInfo& info, int32_t x, int32_t y,
                   int32_t width, int32_t height, bool flip);

    // Layout helpers (PdfDocument_textLayout.cpp): a line's left edge in
    // the box from x, width wide, for an alignment (left: x; right: its end
    // at x + width; centre: centred); each CR/LF line of text drawn from its
    // bottom at y + line height on, at the x its alignment gives, or with an
    // angle at x through the integer run writer (the text hook's way).
    static double AlignLineX(int32_t x, int32_t width, double lineWidth, int32_t horizontalAlign);
    void DrawLineByLine(const WCHAR* text, int32_t x, int32_t y, int32_t width, const TextBoxOptions& options,
                        const float* angle);
    // The wrapped lines of text that fit in maxHeight, centred or
    // right-aligned in the box from x, width wide.
    void DrawBoxLines(const WCHAR* text, int32_t x, int32_t y, int32_t width, int32_t maxHeight,
                      const TextBoxOptions& options);

    // Sets the fields every constructor starts from.
    void InitialiseFields();
    // The header, then the scaling object when dpi is not 72.
    void WriteHeader();
    void WriteScalingObject();

    // The object bookkeeping, all of it here: TakeObjectNumber gives the
    // next number an entry that waits for its object (0 when no number is
    // left, the output failed then); RecordOffset stores the current offset
    // in the entry of a number; BeginObject does so and writes "N 0 obj";
    // EndObject closes the object.
    int32_t TakeObjectNumber();
    bool RecordOffset(int32_t number);
    void BeginObject(int32_t number);
    void EndObject();

    // The page object of the open page.
    void WritePage();
    // The finishing steps, in the order PdfWriter::FinishDocument runs them.
    void WritePageTree();
    void WriteUnwrittenObjects();
    void WriteXref();
    void WriteTrailer();
    void PatchParentReferences();

    // A page dimension in points, rounded as the MediaBox wants it.
    int32_t ToMediaBoxUnits(int32_t units) const;

    // ---- Data ---------------------------------------------------------------

    int32_t pageWidth = 0;
    int32_t pageHeight = 0;
    LOwner<ZlibModule> zlib;
    bool zlibLookedUp = false;
    PdfOutput outputFile;
    int32_t nextObjectNumber = 1;
    bool finished = false;

    // Forms: while one is recorded, content goes to formContent and y is
    // turned against its height.
    bool formOpen = false;
    bool formIsMask = false;  // the open form is a soft mask's group (FillPathOutsideStroke)
    PdfFormBox currentForm;
    LStringA formContent;
    PdfResourceList formFontList;
    // Every ended form by name, for the document's life; the number of the
    // next form; the open form's /ExtGState and /Pattern entries.
    LNamedList<LOwner<PdfFormBox>> formMap;
    int32_t nextFormNumber = 1;
    PdfResourceList formExtGStateList;
    PdfResourceList formPatternList;

    // One offset per object number (entry i for object i + 1), -1 while a
    // reserved number waits for its object.
    PdfXrefOffsets xrefList;
    int64_t xrefOffset = -1;
    int32_t catalogNumber = -1;
    int32_t pageTreeNumber = -1;
    // The pages' object numbers in page order, and the file offset of each
    // page's /Parent placeholder.
    PdfVector<int32_t> pageList;
    PdfVector<uint64_t> parentPositions;

    // The open page: its resource entries and content-stream numbers.
    PdfResourceList pageXObjects;
    PdfResourceList pageFonts;
    PdfResourceList pageExtGStates;
    PdfResourceList pagePatterns;
    PdfVector<int32_t> pageContents;

    // Text state, reset by every page.
    bool trueTypeSelected = false;
    char fontName[kLNameSize] = {};
    float fontSize = 12;
    int32_t standardFontIndex = kCourierFontIndex;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // The selected face, which could not be embedded, is of fixed pitch:
    // its text is written in Courier rather than Helvetica.
    bool fixedPitchFace = false;

    // Drawing state.
    double fillColour[3] = {0, 0, 0};
    bool fillColourWritten = true;
    bool pageOpen = false;
    bool usesImageB = false;
    bool usesImageC = false;
    bool usesText = false;
    bool pathOpen = false;
    LStringA pathBuffer;
    bool strokePending = false;

    // Images: the next name's number, the images written, the quality of
    // images made from bitmaps, and the open form's XObjects.
    int32_t nextImageNumber = 1;
    LList<PdfResourceName> imageList;
    int32_t jpegQuality = 80;
    PdfResourceList formXObjectList;

    int32_t dpi = 72;
    bool compress = false;

    // Text layout state: the GDI measuring object, 0 vector text or 1 text
    // drawn as an image, and the extra space between lines (times dpi).
    PdfTextHelper textHelper;
    int32_t textMode = 0;
    double lineSpacing = 0;

    // Glyph forms: the object number of form n at entry n - 1, and the forms
    // by their content.
    PdfVector<int32_t> glyphFormObjects;
    PdfGlyphFormTable glyphForms;
    // The pieces joined since BeginJoinedPiece; JoinContent appends one
    // (the output fails when it cannot).
    bool joinOpen = false;
    LStringA joinedContent;
    void JoinContent(const char* content);

    // ---- Text runs -------------------------------------------------------------

    // The standard font that text of the current selection is written in
    // while no font is embedded: fontName when it is a standard name, else
    // the standard font the selection maps to, else Courier for a face of
    // fixed pitch and Helvetica for any other, in the selection's style.
    const char* GetUnembeddedFontName() const;
    // The standard mapping of a face (UTF-8) and style: the face's own
    // standard index when it names one and no style is asked, else the
    // index of the standard font for face and style, or -1.
    static int32_t MapToStandardFont(const char* face, bool bold, bool italic);
    // The number of the font's object: found in list, or made (a reserved
    // number for an embedded font, a written dictionary otherwise) and
    // added to it.
    int32_t GetFontObjectNumber(const char* fontName, bool embedded);
    // "<gggg...>": the glyph index of every unit of text that the current
    // GDI font has, each marked used in font with its unit.
    void AppendGlyphText(LStringA& content, TTFont& font, const WCHAR* text);
    // "<cccc...>": the code of every character of text in the font's second
    // font of missing glyphs: a surrogate pair is one code, of the pair's
    // character and as wide as the two missing glyphs GDI draws for it
    // (DrawPairSecondGlyphs draws the second); half of a pair alone reads
    // as U+FFFD.
    void AppendMissingText(LStringA& content, TTFont& font, const WCHAR* text);
    // The second missing glyph of every surrogate pair of text, a piece
    // shown in the font's second font from (x, y) or through rotation (as
    // WriteTextObject shows it): the current face's glyph 0 as GDI outlines
    // it, filled in a path piece of its own, where GDI draws it, one
    // missing glyph's advance after the pair's start. Nothing for a text
    // without pairs.
    void DrawPairSecondGlyphs(TTFont& font, const WCHAR* text, double x, double y, const LMatrix4* rotation);
    // The key (and PDF font name) of a cached font's second font, which
    // shows the characters it lacks as its missing glyph.
    static void MakeMissingFontKey(char out[kLNameSize], const char* key);
    // The second font of font (key's): a CIDFontType2 over its file and
    // descriptor (descriptorNumber, name the escaped BaseFont) whose codes
    // all map to glyph 0, each as wide as the glyphs GDI draws for its
    // character (two for a character beyond the BMP), with a ToUnicode
    // CMap of the characters, and the Type0 font under the number reserved
    // for its key.
    void WriteMissingGlyphFont(TTFont& font, const char* key, const char* name, int32_t descriptorNumber);
    // A run in the cached font: its baseline the font's descent above y
    // (into *penY, or rotation's row 3), cut into pieces the font shows
    // (DrawFontRun) and pieces drawn as outlines (DrawOutlineText).
    void DrawTrueTypeRun(TTFont& font, const WCHAR* text, double y, double* penX, double* penY, LMatrix4* rotation);

    double wordSpacing = 0;
    double horizontalScale = 1.0;
    // Font dictionaries written for fonts without embedding, and embedded
    // fonts reserved, each {name, object number}, once per document.
    LList<PdfResourceName> standardFontList;
    LList<PdfResourceName> embeddedFontList;
    LArrayOwner<BYTE> winAnsiMap;
    uint64_t subsetTagCounter = 0;
    // TrueType fonts read for embedding, by key, newest first; they live
    // as long as the document.
    LNamedList<LOwner<TTFont>> fontCache;
    // The deflated bytes of the document's short pieces ("q", "Q").
    PdfPieceCache pieceCache;
    // The deflated bytes of the page's recent pieces, for the bands that
    // repeat them.
    PdfRecentPieces recentPieces;
};
