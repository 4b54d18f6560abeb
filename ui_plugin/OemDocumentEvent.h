#pragma once
// The spooler's document events, in the printing application's process on
// its printing thread, one document's events in order:
// - STARTDOCPRE chooses the output: the save-as dialog, the message for a
//   "Print to file" document, or FileName as it is (prompt 0). It writes
//   Cancel (0, or 1 when the user cancelled), FileName and DeleteFile;
// - STARTDOCPOST notes the file the spooler made for the job at the path
//   in DeleteFile, then deletes a cancelled job (SetJobW) or records its
//   JobID;
// - ENDDOCPOST deletes the raw print-to-file output named in DeleteFile
//   (as STARTDOCPOST does for a cancelled job) only while that path leads
//   to the file noted (OemRawOutput.h): a folder, a symbolic link, a device
//   or another file in its place stays;
// - QUERYFILTER names the events the plug-in wants.
// The registry values of the section "Settings" are the only state; no
// registry or file error reaches the caller.
#include "winplat/types.h"
#include "winplat/winspool.h"

// *result: DOCUMENTEVENT_SUCCESS, or DOCUMENTEVENT_FAILURE when a document
// cannot start (its settings key cannot be created, the save-as dialog
// fails twice, or no PDF name beside a print-to-file output fits), DOCUMENTEVENT_UNSUPPORTED for the events not handled and a
// QUERYFILTER without a filter. `in` of STARTDOCPRE is the address of a
// DOCINFOW pointer (null for neither name nor output); of STARTDOCPOST the
// job id's address. A null result is allowed.
void OemDocumentEvent(HANDLE printer, HDC dc, INT event, ULONG inSize, PVOID in, ULONG outSize, PVOID out,
                      INT* result);

// The events of QUERYFILTER, in the order given (ABORTDOC twice).
constexpr UINT kOemFilterEventCount = 13;
extern const DWORD kOemFilterEvents[kOemFilterEventCount];
// Writes min(13, room) events into the filter, room being its
// cElementsAllocated within outSize bytes; cElementsNeeded 13 and
// cElementsReturned what was written. DOCUMENTEVENT_UNSUPPORTED for a null
// filter or one smaller than its header.
INT OemQueryFilter(PVOID out, ULONG outSize);

// STARTDOCPRE for a document (null for none).
INT OemStartDocPre(const DOCINFOW* document);
// STARTDOCPOST for the job.
void OemStartDocPost(HANDLE printer, DWORD jobId);
// ENDDOCPOST.
void OemEndDocPost();

// The save-as dialog's proposal for a document name (null: none) into
// out[260]: the title (the name without a "Microsoft Word - " prefix and
// from its first '.', cleaned of characters no file name may hold) as
// "<folder of PrintDefaultFileName>\<title>.pdf"; the whole
// PrintDefaultFileName for no name or a name holding ':' or nothing left
// after cleaning. A proposal without a folder takes the Documents folder,
// and "Untitled" when no name is left; a title too long for 259
// characters is shortened.
void OemMakeProposal(const WCHAR* documentName, WCHAR* out);
// The proposal of the default name alone (PrintDefaultFileName, in
// Documents when it has no folder, "Untitled" when it is empty): the second
// try after the dialog refused the first proposal.
void OemMakeDefaultProposal(WCHAR* out);
// The PDF path of a print-to-file output into out[260]: its folder, its
// name without the last extension and ".pdf"; when that is the output
// itself (an output ending ".pdf"), the first "<name> (n).pdf" that does
// not exist. False when no such path fits.
bool OemMakePrintToFilePdfPath(const WCHAR* output, WCHAR* out);

// The save-as dialog (with the hook only when the thread has no active
// window) over path[260], which holds the proposal. 1 OK (path chosen), 0
// Cancel, -1 failure (CommDlgExtendedError not 0).
int OemShowSaveDialog(WCHAR* path);
// Places the dialog (the parent of the hook's window) topmost, brings it to
// the top and gives it the focus at WM_INITDIALOG; 0 for every message.
UINT_PTR CALLBACK SaveDialogHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
