// OemJob: the job's state and its PDF document.
#include "render_plugin/OemJob.h"

#include <new>

#include "foundation/LPaperSizeTable.h"
#include "foundation/LPath.h"
#include "foundation/LRegistry.h"
#include "foundation/LSettingsKeys.h"
#include "foundation/LStrFunctions.h"
#include "foundation/LUserSettings.h"
#include "imaging/LFont.h"
#include "pdf/PdfDriverWriter.h"
#include "plugin_common/OemSettingNames.h"
#include "render_plugin/OemCrossingRuns.h"
#include "render_plugin/OemHooks.h"
#include "render_plugin/OemPendingText.h"
#include "winplat/devmode.h"
#include "winplat/errors.h"

namespace {

PdfDriverWriter* g_document = nullptr;
// The device whose page started the document; null when it is not known.
const OemPdev* g_owner = nullptr;
int32_t g_outputKind = OemJob::kOutputPdf;
bool g_merge = false;
// The document's file, when this job created it: a file that could not be
// written whole is removed again, and only one this job made.
WCHAR g_claimedPath[MAX_PATH] = {};
// Why the job's last output file could not be made (0: none was refused).
DWORD g_outputError = 0;

// PaperSize, read as the DWORD the options page stores; a missing value or
// one outside the table's sizes is A4.
int32_t ReadPaperSize()
{
    WCHAR key[MAX_PATH];
    int32_t paper = OemJob::kDefaultPaper;
    if (LGetSettingsKeyPath(key, kOemSettingsSection))
        LRegGetDword(HKEY_CURRENT_USER, key, kOemPaperSize, OemJob::kDefaultPaper, paper);
    return paper < 1 || paper > LPaperSizeTable::kManualId ? OemJob::kDefaultPaper : paper;
}

// Millimetres to points through the single-precision inch the page sizes
// have always been computed with.
double MillimetresToPoints(double mm) { return mm / static_cast<double>(25.4f) * 72; }

}  // namespace

void OemJob::StartJob(const WCHAR* docName)
{
    LUserSettings::WriteInt(kOemSettingsSection, kOemTcf, 1);
    g_outputError = 0;
    WCHAR path[MAX_PATH];
    MakeOutputFileName(path);
    SetOutputKindFromExtension(path);
    OemClearPendingText();
    OemClearCrossingRuns();
    g_merge = false;
    if (docName) {
        WCHAR extension[MAX_PATH];
        LGetFileExtension(extension, docName);
        g_merge = LStrCmpW(extension, u".pdf") == 0;
    }
}

int32_t OemJob::GetOutputKind() { return g_outputKind; }

void OemJob::SetOutputKindFromExtension(const WCHAR* path) { g_outputKind = GetOutputKindOf(path); }

bool OemJob::IsMergeOn() { return g_merge; }

PdfDriverWriter* OemJob::GetDocument() { return g_document; }

void OemJob::NoteOutputError(DWORD error) { g_outputError = error ? error : ERROR_CANNOT_MAKE; }

DWORD OemJob::GetOutputError() { return g_outputError; }

void OemJob::CreateDocument(const OemPdev* owner)
{
    if (g_document)
        return;
    bool landscape = LUserSettings::ReadInt(kOemSettingsSection, kOemLandscape, DMORIENT_PORTRAIT) ==
                     DMORIENT_LANDSCAPE;
    WCHAR path[MAX_PATH];
    bool claimed = ClaimOutputFileName(path);
    if (!claimed)
        NoteOutputError(GetLastError());
    // A name Windows refuses is tried no further: the document fails to
    // create its file, and makes nothing where the name would lead here.
    if (!claimed && g_outputError == ERROR_INVALID_NAME)
        path[0] = 0;
    double widthMm = 0, heightMm = 0;
    LPaperSizeTable::GetSizeMm(ReadPaperSize(), widthMm, heightMm);
    int32_t width = static_cast<int32_t>(MillimetresToPoints(widthMm));
    int32_t height = static_cast<int32_t>(MillimetresToPoints(heightMm));

    PdfDriverWriter* document =
        new (std::nothrow) PdfDriverWriter(path, landscape ? kLandscapeFormat : kPortraitFormat);
    if (!document) {
        if (claimed)
            DeleteFileW(path);
        return;
    }
    g_claimedPath[0] = 0;
    if (claimed)
        LStrCpyMaxPath(g_claimedPath, path);
    document->SetPageWidth(landscape ? height : width);
    document->SetPageHeight(landscape ? width : height);
    // The document's first GDI font, a "Helvetica" of height 14 selected
    // and let go again; every page start then makes "Courier" 12 current
    // before anything is drawn.
    {
        LFont helvetica(14, false, false, false, u"Helvetica", false);
        document->SelectGdiFont(helvetica);
    }
    if (document->HasFailed() && claimed)
        NoteOutputError(GetLastError());
    document->SetFlags(LUserSettings::ReadInt(kOemSettingsSection, kOemFlags, 0));
    g_document = document;
    g_owner = owner;
}

bool OemJob::FinishDocument()
{
    PdfDriverWriter* document = g_document;
    if (!document)
        return true;
    g_document = nullptr;
    g_owner = nullptr;
    bool whole = document->FinishDocument();
    delete document;
    if (!whole && g_claimedPath[0])
        DeleteFileW(g_claimedPath);
    g_claimedPath[0] = 0;
    return whole;
}

bool OemJob::FinishDocumentOf(OemPdev* pdev)
{
    // A document whose page came without a device object is anyone's: the
    // first device to go finishes it, or it would outlive every device.
    if (!g_document || !pdev || (g_owner && pdev != g_owner))
        return true;
    bool whole = OemSendPageOf(pdev) != FALSE;
    return FinishDocument() && whole;
}

void OemJob::MoveDocument(const OemPdev* from, const OemPdev* to)
{
    if (g_document && from && from == g_owner)
        g_owner = to;
}

void OemJob::BeginPdfPage(PdfDriverWriter& document) { document.BeginPage(); }

void OemJob::DrawPendingRun() { FlushPendingText(); }
