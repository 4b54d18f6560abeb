#pragma once
// The spooler and GDI in the printing application's process, as far as a
// printer driver's UI half sees them: the session loads the UI plug-in
// (through DllGetClassObject, as Unidrv's UI half does), asks it which
// document events it wants (QUERYFILTER: a 14-slot filter, of which at
// most min(returned, allocated) entries count), and sends it the events of
// one document in the order GDI and the spooler send them:
//
//   SpoolerSession spooler;
//   spooler.Load(u"vellumui", u"Vellum");      // QUERYFILTER
//   spooler.CreateDc();                        // CREATEDCPRE
//   ... the rendering driver is loaded ...
//   spooler.DcCreated();                       // CREATEDCPOST
//   SpoolerStart start = spooler.StartDoc(&docInfo);  // STARTDOCPRE, job, STARTDOCPOST
//   if (start.outcome == SpoolerStartOutcome::kStarted) { pages with StartPage/EndPage }
//   spooler.EndDoc(start);                     // raw output, ENDDOCPRE, ENDDOCPOST
//   spooler.DeleteDc();                        // DELETEDC
//
// Every event sent is logged with its answer. One session prints on one thread.
#include <string>
#include <vector>

#include "winplat/printoem_ui.h"
#include "winplat/winspool.h"

enum class SpoolerStartOutcome {
    kStarted,   // the job exists: jobId
    kDeleted,   // the plug-in deleted the job at STARTDOCPOST
    kRefused,   // STARTDOCPRE answered DOCUMENTEVENT_FAILURE: no job
    kOutputRefused,  // lpszOutput names no file the spooler may write: no event, no job
};

struct SpoolerStart {
    SpoolerStartOutcome outcome = SpoolerStartOutcome::kRefused;
    DWORD jobId = 0;
    std::u16string output;  // the document's lpszOutput ("" for none)
    // kOutputRefused: why the spooler may not write its raw output there
    // (DescribeRawOutputRefusal, or why the new file could not be made), and
    // the folder on the way that is a link, when that is why ("" otherwise).
    std::string refusal;
    std::u16string linkedFolder;
};

// Why the spooler may not write its raw output at path: "" for a name that
// is free in folders reached without a link, else what the name is (an
// existing file, a folder, a symbolic link, a device or pipe) or, with
// *linkedFolder set, that a folder on its way is a symbolic link. This
// printer cannot ask whether to replace a file, so the raw output never
// replaces one, nor goes where the user did not name: writing there would
// truncate what is there or what a link leads to, and the UI plug-in
// deletes the output afterwards.
std::string DescribeRawOutputRefusal(const std::u16string& path, std::u16string* linkedFolder = nullptr);

struct SpoolerEventRecord {
    INT event;
    INT result;
};

class SpoolerSession
{
public:
    SpoolerSession() = default;
    ~SpoolerSession();
    SpoolerSession(const SpoolerSession&) = delete;
    SpoolerSession& operator=(const SpoolerSession&) = delete;

    // Adds and opens the printer, loads the module and makes its object;
    // S_OK, or the failing step's HRESULT with GetErrorText naming it.
    HRESULT Load(const WCHAR* moduleName, const WCHAR* printerName);
    void Unload();

    void CreateDc();
    void DcCreated();
    // An lpszOutput that DescribeRawOutputRefusal refuses fails the start
    // as GDI's StartDoc fails: no event is sent and no job made. Otherwise
    // the job is made after STARTDOCPRE together with its raw output's file,
    // created new (CREATE_NEW) and held open until EndDoc, so that the file
    // the UI plug-in deletes at the end is the one made for the job; when it
    // cannot be made the job ends again and the start is refused.
    SpoolerStart StartDoc(const DOCINFOW* document);
    void StartPage();
    void EndPage();
    // Writes the job's (empty) raw output into the file made for it and
    // closes that, then ENDDOCPRE and ENDDOCPOST; the job leaves the queue.
    void EndDoc(const SpoolerStart& start);
    void DeleteDc();

    // Sends one event when the plug-in asked for it (or when forced);
    // answers *piResult, DOCUMENTEVENT_UNSUPPORTED for an event not sent.
    INT SendEvent(INT event, ULONG inSize, PVOID in, ULONG outSize, PVOID out, bool force = false);
    bool IsEventWanted(INT event) const;

    HANDLE GetPrinter() const { return printer_; }
    IPrintOemUI2* GetPlugin() const { return plugin_; }
    const std::vector<SpoolerEventRecord>& GetEventLog() const { return log_; }
    const char* GetErrorText() const { return error_.c_str(); }

    // The slots of the QUERYFILTER filter.
    static constexpr UINT kFilterSlots = 14;

private:
    HRESULT Fail(HRESULT hr, const std::string& text);
    void QueryFilter();
    void CloseRawOutput();

    HMODULE module_ = nullptr;
    IPrintOemUI2* plugin_ = nullptr;
    HANDLE printer_ = nullptr;
    bool filtered_ = false;  // false: every event is sent
    bool wanted_[DOCUMENTEVENT_LAST + 1] = {};
    std::vector<SpoolerEventRecord> log_;
    std::string error_;
    // The raw output's file of the job started, until EndDoc.
    HANDLE raw_ = nullptr;
};
