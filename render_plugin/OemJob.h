#pragma once
// OemJob: the print job the hooks render. Its state is module-wide: one
// document at a time per process, its hooks called one after another, so
// nothing is locked.
//
// Lifecycle: StartJob (the StartDoc hook, while no document is open) names
// the output and chooses its kind and the text-run merging; for PDF output
// the first page start makes the document (CreateDocument), which creates
// the file at once; the EndDoc hook finishes it (FinishDocument), or, when
// no EndDoc comes, the DisablePDEV of the device whose page made it. Between
// them GetDocument answers the document; it is null outside a PDF job and
// when the document could not be made (the next page start tries again).
//
// Failures: a document whose file could not be created, or that failed a
// write, answers HasFailed from then on; the page and document hooks read
// it and answer FALSE, so that the job is never taken for a good one.
#include <cstdint>

#include "foundation/LResult.h"
#include "winplat/types.h"

class LGdiplusSession;
class LImage;
class LProgress;
class OemPdev;
class PdfDriverWriter;
struct LJpegSaveData;
struct LTiffSaveData;

class OemJob
{
public:
    enum OutputKind : int32_t { kOutputPdf = 0, kOutputJpeg = 1, kOutputBmp = 2, kOutputTiff = 3 };
    // The paper of a PaperSize outside the table's sizes (A4).
    static constexpr int32_t kDefaultPaper = 5;
    // Format codes of the document: Letter at 72 dpi, upright or landscape;
    // the page size is then set from the paper.
    static constexpr int32_t kPortraitFormat = 1;
    static constexpr int32_t kLandscapeFormat = 13;

    OemJob() = delete;

    // ---- The job --------------------------------------------------------------

    // Tcf := 1, the output named (MakeOutputFileName) and its kind chosen
    // from the name's extension; the held-back text run cleared; merging on
    // when docName (may be null) has the extension ".pdf", letter case
    // counting.
    static void StartJob(const WCHAR* docName);
    static int32_t GetOutputKind();
    static bool IsImageOutput() { return GetOutputKind() != kOutputPdf; }
    static bool IsMergeOn();

    // ---- The PDF document -----------------------------------------------------

    static PdfDriverWriter* GetDocument();
    // Why the job's last output file (the PDF, or a page's image) could not
    // be made: the error its creation gave (ERROR_INVALID_NAME for a name
    // Windows refuses, ERROR_ACCESS_DENIED, ...); 0 while none was refused.
    // StartJob clears it. The page and document hooks that fail, and the
    // end of a job that skipped a page for it, leave it as the thread's last
    // error, so that the application can tell why no file came.
    static void NoteOutputError(DWORD error);
    static DWORD GetOutputError();
    // Makes the document for the first page: orientation from Landscape
    // (2 is landscape, default 1), the file from MakeOutputFileName, the
    // page size in points from PaperSize, the flags from flags. Nothing when
    // a document is open or the memory cannot be had. owner is the device
    // whose page starts it (may be null).
    static void CreateDocument(const OemPdev* owner = nullptr);
    // Finishes and deletes the document (nothing without one): true when its
    // whole file was written. A file that is not whole is removed.
    static bool FinishDocument();
    // A device context that goes (DisablePDEV) while its document is open,
    // no EndDoc having come: its open page ends as SendPage ends it and the
    // document is finished. Nothing for a device that does not own the
    // document; one started without a device is finished by the first
    // device that goes. True unless a file was left not whole. Documents are never
    // finished at the module's unload: that would shut GDI+ down and unload
    // zlib under the loader lock.
    static bool FinishDocumentOf(OemPdev* pdev);
    // The document passes to the device that takes the old one's place
    // (ResetPDEV); nothing when from does not own it.
    static void MoveDocument(const OemPdev* from, const OemPdev* to);
    // The page of a document begins (PdfDocument::BeginPage).
    static void BeginPdfPage(PdfDriverWriter& document);
    // Draws the held-back text run of merge mode (FlushPendingText,
    // OemPendingText.h).
    static void DrawPendingRun();

    // ---- Output files (OemJob_output.cpp) ---------------------------------------

    // The output path: FileName (default "Untitled.pdf" in the Documents
    // folder) made unique with " (n)" (LMakeNumberedFileName), into
    // out[MAX_PATH] and written as ActualFileName. FileName is taken as
    // Windows opens it (LNormalizePath), a name on a drive without its root
    // in that drive's current folder. False, with out "", when the whole
    // name or no unique name fits in 259 characters; false with out the name
    // and ERROR_INVALID_NAME when a folder on its way has a device's name
    // (LFindDeviceFolder), where no file can be.
    // A FileName without a file part (a folder, a drive, a last "." or "..")
    // takes the default name in that folder.
    static bool MakeOutputFileName(WCHAR* out);
    // The name MakeOutputFileName would give, claimed by creating the file
    // new and empty (LClaimNumberedFileName), so that jobs that run at once
    // never share a file; written as ActualFileName. False when no name fits
    // (out "") or the file cannot be created or is refused as
    // MakeOutputFileName refuses it (out names it, nothing made); the
    // thread's last error then says why.
    static bool ClaimOutputFileName(WCHAR* out);
    // ".jpg"/".jpeg" JPEG, ".bmp" BMP, ".tiff"/".tif" TIFF, letter case
    // ignored; anything else PDF.
    static int32_t GetOutputKindOf(const WCHAR* path);
    static void SetOutputKindFromExtension(const WCHAR* path);
    // The page captured in pdev (MakePageImage) placed over the whole open
    // page of a raster-page document as one Flate RGB image; nothing when
    // the page image cannot be made.
    static void PlacePageImage(PdfDriverWriter& document, const OemPdev& pdev);

    // ---- Page images (OemJob_images.cpp) ----------------------------------------

    // The JPEG quality of page images.
    static constexpr int32_t kPageJpegQuality = 60;

    // The page captured in pdev (HasCapturedPage) as a top-down 24-bit
    // image of the first band's width and the captured rows, at the first
    // band's resolution; false, with page reset, when there is no captured
    // page or its memory cannot be had.
    static bool MakePageImage(const OemPdev& pdev, LImage& page);
    // The captured page saved as the output kind's image at path (nothing
    // for PDF output): MakePageImage, then the image saved.
    static bool SavePageImage(const OemPdev& pdev, const WCHAR* path);
    // page saved at path as the output kind's image, in a file created (or
    // truncated) with a sharing-violation budget of 3000 ms: JPEG at
    // kPageJpegQuality and TIFF through GDI+ in a session of this call, BMP
    // 24-bit by the library's writer. False when the file cannot be created
    // (nothing is written), the encoder fails or a write came back short
    // (what was written stays).
    static bool SavePageImage(const LImage& page, const WCHAR* path);
    // The page captured in pdev saved under a new claimed name
    // (ClaimOutputFileName). True also when there is nothing to save, when
    // the image's memory cannot be had and when no file can be created (the
    // page is skipped); false when the file was created but not written whole
    // (a full disk): the file is removed and the page is lost.
    static bool SaveCapturedPage(const OemPdev& pdev);
    // Status text "Encoding JPEG image" (or TIFF), then the session's
    // encoder through GDI+: JPEG with one EncoderQuality parameter of the
    // request's quality, TIFF without parameters.
    static LResult SaveImageAsJpeg(LProgress& progress, const LJpegSaveData& data, const LGdiplusSession& session);
    static LResult SaveImageAsTiff(LProgress& progress, const LTiffSaveData& data, const LGdiplusSession& session);
};
