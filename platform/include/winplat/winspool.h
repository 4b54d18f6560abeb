#pragma once
// The print spooler: printers, their jobs and printer data, and the records
// of the document events the spooler sends a printer driver's UI half.
//
// Printers exist once AddFakePrinter names them (the print host adds its
// own). Job ids come from a counter kept in the platform's root folder, so
// that they grow across runs as the spooler's do. SetJobW may be called
// while a job's events run (the spooler holds no lock around them).
#include <cstddef>
#include <string>
#include <vector>

#include "winplat/types.h"

typedef struct _DOCINFOW {
    int cbSize;
    LPCWSTR lpszDocName;
    LPCWSTR lpszOutput;  // print to file: the file; else null
    LPCWSTR lpszDatatype;
    DWORD fwType;
} DOCINFOW, *LPDOCINFOW;
static_assert(sizeof(DOCINFOW) == 40, "DOCINFOW layout of 64-bit Windows");

// The events a driver's DocumentEvent sees, in a document's order.
#define DOCUMENTEVENT_FIRST 1
#define DOCUMENTEVENT_CREATEDCPRE 1
#define DOCUMENTEVENT_CREATEDCPOST 2
#define DOCUMENTEVENT_RESETDCPRE 3
#define DOCUMENTEVENT_RESETDCPOST 4
#define DOCUMENTEVENT_STARTDOC 5
#define DOCUMENTEVENT_STARTDOCPRE 5
#define DOCUMENTEVENT_STARTPAGE 6
#define DOCUMENTEVENT_ENDPAGE 7
#define DOCUMENTEVENT_ENDDOC 8
#define DOCUMENTEVENT_ENDDOCPRE 8
#define DOCUMENTEVENT_ABORTDOC 9
#define DOCUMENTEVENT_DELETEDC 10
#define DOCUMENTEVENT_ESCAPE 11
#define DOCUMENTEVENT_ENDDOCPOST 12
#define DOCUMENTEVENT_STARTDOCPOST 13
#define DOCUMENTEVENT_QUERYFILTER 14
#define DOCUMENTEVENT_LAST 15

#define DOCUMENTEVENT_SUCCESS 1
#define DOCUMENTEVENT_UNSUPPORTED 0
#define DOCUMENTEVENT_FAILURE (-1)

// QUERYFILTER's output: the events the driver wants (aDocEventCall has
// cElementsAllocated entries).
typedef struct _DOCEVENT_FILTER {
    UINT cbSize;
    UINT cElementsAllocated;
    UINT cElementsNeeded;
    UINT cElementsReturned;
    DWORD aDocEventCall[1];
} DOCEVENT_FILTER, *PDOCEVENT_FILTER;
static_assert(sizeof(DOCEVENT_FILTER) == 20, "DOCEVENT_FILTER layout of 64-bit Windows");

#define JOB_CONTROL_PAUSE 1
#define JOB_CONTROL_RESUME 2
#define JOB_CONTROL_CANCEL 3
#define JOB_CONTROL_RESTART 4
#define JOB_CONTROL_DELETE 5

// Opens a printer by name (letter case ignored): ERROR_INVALID_PRINTER_NAME
// for one that does not exist. defaults is ignored.
BOOL OpenPrinterW(LPWSTR name, LPHANDLE printer, PVOID defaults);
BOOL ClosePrinter(HANDLE printer);
// Level 0 only: JOB_CONTROL_DELETE (or CANCEL) deletes a job of the
// printer, PAUSE and RESUME are accepted; ERROR_INVALID_PARAMETER for an
// unknown job, ERROR_INVALID_HANDLE for a handle not open,
// ERROR_INVALID_PRINTER_COMMAND for another command.
BOOL SetJobW(HANDLE printer, DWORD jobId, DWORD level, LPBYTE job, DWORD command);
// A printer's driver data, kept under the printer's key of
// HKEY_LOCAL_MACHINE (so a standard user's write is ERROR_ACCESS_DENIED).
// Answers an error code.
DWORD SetPrinterDataW(HANDLE printer, LPWSTR name, DWORD type, LPBYTE data, DWORD size);
DWORD GetPrinterDataW(HANDLE printer, LPWSTR name, LPDWORD type, LPBYTE data, DWORD size, LPDWORD needed);

namespace winplat {

// Makes a printer known (again); its name is kept as given.
void AddFakePrinter(const WCHAR* name);
// A new job of the printer behind an open handle, with the next job id
// (0 on failure).
DWORD CreatePrintJob(HANDLE printer, const WCHAR* documentName);
// Why the last CreatePrintJob could not take a job id from the counter file
// in the platform's root (a folder or FIFO in its place, another process
// holding it past the wait a registry call allows), naming the file; ""
// when it could.
std::string DescribeSpoolerFailure();
// Whether a job was deleted (SetJobW), and its end (the job leaves the queue).
bool IsPrintJobDeleted(DWORD jobId);
void EndPrintJob(DWORD jobId);

// One SetJobW call as it was asked and answered.
struct SetJobCall {
    DWORD jobId;
    DWORD level;
    DWORD command;
    BOOL result;
};
std::vector<SetJobCall> TakeSetJobCalls();
// While not 0, SetJobW fails with this error (0 lets it work again).
void FailSetJob(DWORD error);

}  // namespace winplat
