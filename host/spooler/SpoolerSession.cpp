/*
 * Plays the spooler and GDI side of one print job against a UI plug-in. Load opens the printer,
 * creates the plug-in's IPrintOemUI2 object and asks through QUERYFILTER which document events it
 * wants. Each later call sends one event through SendEvent, which consults that filter and logs
 * the event with the plug-in's answer. StartDoc checks lpszOutput before any event and creates the
 * job and its new output file between STARTDOCPRE and STARTDOCPOST. The file handle stays open
 * until EndDoc closes it.
 */
#include "host/spooler/SpoolerSession.h"

#include <vector>

#include "winplat/errors.h"
#include "winplat/file.h"
#include "winplat/kernel.h"
#include "winplat/loader.h"

namespace {

typedef HRESULT (*GetClassObjectFunction)(REFCLSID, REFIID, LPVOID*);

}  // namespace

namespace {

// The spooler's rule, said after each refusal of what a name is.
const char kNewFileOnly[] = "; the spooler writes its raw output only to a new file, never over or through another";

bool IsSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

// The full Windows name of path, "" when it has none.
std::u16string FullName(const std::u16string& path)
{
    std::u16string full(MAX_PATH, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        // When the buffer is too small, the call returns the size needed including the terminator;
        // otherwise it returns the length without it. A 300-character name answers 301 into 260
        // slots, then 300 into 301.
        DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
        if (length == 0)
            return std::u16string();
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.assign(length, u'\0');
    }
    // A name that grows again between the two calls is treated as having no full name.
    return std::u16string();
}

// Why the raw output's file could not be created new.
std::string DescribeCreateFailure(const std::u16string& path, DWORD error)
{
    std::string refusal = DescribeRawOutputRefusal(path);
    // CREATE_NEW also fails when the name was taken after StartDoc's check. That case is described
    // as a refusal rather than by its error code.
    if (!refusal.empty())
        return refusal;  // it appeared since the start was checked
    switch (error) {
    case ERROR_PATH_NOT_FOUND:
        return "the spooler cannot create it: its folder does not exist";
    case ERROR_ACCESS_DENIED:
        return "the spooler cannot create it: access denied";
    case ERROR_INVALID_NAME:
        return "the spooler cannot create it: its name holds a character a Windows file name cannot hold";
    default:
        return "the spooler cannot create it (error " + std::to_string(error) + ")";
    }
}

}  // namespace

std::string DescribeRawOutputRefusal(const std::u16string& path, std::u16string* linkedFolder)
{
    // Each folder on the way, as the platform opens the path (".." and "."
    // resolved first): a link among them leads where the user did not name.
    std::u16string full = FullName(path);
    // Starting past index 2 skips the separator after a drive letter, so for C:\a\b\f.txt the
    // folders tested are C:\a and C:\a\b. An empty full name tests no folder.
    for (size_t i = 3; i < full.size(); ++i) {
        if (!IsSeparator(full[i]))
            continue;
        std::u16string folder = full.substr(0, i);
        DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            break;  // nothing lies below a missing folder
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            if (linkedFolder)
                *linkedFolder = folder;
            return std::string("a folder on its way is a symbolic link") + kNewFileOnly;
        }
    }
    // The path itself is tested as given, not by its full name.
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::string();
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return std::string("it is a symbolic link") + kNewFileOnly;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return std::string("it is a folder") + kNewFileOnly;
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return std::string("it is a device or a pipe") + kNewFileOnly;
    // Anything else that exists counts as a plain file; only a missing name returns "".
    return std::string("it is an existing file") + kNewFileOnly;
}

SpoolerSession::~SpoolerSession()
{
    CloseRawOutput();
    Unload();
}

void SpoolerSession::CloseRawOutput()
{
    // raw_ is always left null, so a later call or the destructor closes nothing twice.
    if (raw_ && raw_ != INVALID_HANDLE_VALUE)
        CloseHandle(raw_);
    raw_ = nullptr;
}

HRESULT SpoolerSession::Fail(HRESULT hr, const std::string& text)
{
    error_ = text;
    // Unload closes whatever the failed Load already opened: the printer, the module or the
    // object.
    Unload();
    return hr;
}

HRESULT SpoolerSession::Load(const WCHAR* moduleName, const WCHAR* printerName)
{
    if (module_)
        return E_UNEXPECTED;
    // The printer name is added first so that OpenPrinterW can open it.
    winplat::AddFakePrinter(printerName);
    if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer_, nullptr))
        return Fail(E_FAIL, "OpenPrinterW failed");
    module_ = LoadLibraryW(moduleName);
    if (!module_)
        return Fail(E_FAIL, "LoadLibraryW failed (error " + std::to_string(GetLastError()) + ")");
    auto getClassObject = reinterpret_cast<GetClassObjectFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(module_, "DllGetClassObject")));
    if (!getClassObject)
        return Fail(E_FAIL, "the module exports no DllGetClassObject");
    void* factory = nullptr;
    HRESULT hr = getClassObject(CLSID_OEMUI, IID_IClassFactory, &factory);
    if (FAILED(hr) || !factory)
        return Fail(FAILED(hr) ? hr : E_FAIL, "DllGetClassObject failed");
    void* object = nullptr;
    hr = static_cast<IClassFactory*>(factory)->CreateInstance(nullptr, IID_IPrintOemUI2, &object);
    // The factory is released whatever CreateInstance answered; only the object is kept.
    static_cast<IClassFactory*>(factory)->Release();
    if (FAILED(hr) || !object)
        return Fail(FAILED(hr) ? hr : E_FAIL, "CreateInstance of IPrintOemUI2 failed");
    plugin_ = static_cast<IPrintOemUI2*>(object);
    // The filter is queried once per Load. Without a successful answer, every event in range is
    // sent.
    QueryFilter();
    return S_OK;
}

void SpoolerSession::Unload()
{
    if (plugin_) {
        // The object is released before FreeLibrary because its code lives in the module.
        plugin_->Release();
        plugin_ = nullptr;
    }
    if (module_) {
        FreeLibrary(module_);
        module_ = nullptr;
    }
    if (printer_) {
        ClosePrinter(printer_);
        printer_ = nullptr;
    }
}

void SpoolerSession::QueryFilter()
{
    // The header and 14 slots; the plug-in may claim to have written more
    // than there is room for, and only the entries both allow count.
    std::vector<DWORD> words(4 + kFilterSlots, 0);
    // 4 + 14 words give a cbSize of 72 bytes, and cElementsAllocated says 14 slots.
    auto* filter = reinterpret_cast<PDOCEVENT_FILTER>(words.data());
    filter->cbSize = static_cast<UINT>(words.size() * sizeof(DWORD));
    filter->cElementsAllocated = kFilterSlots;
    // The query is forced so it is sent whatever the filter's state.
    INT result = SendEvent(DOCUMENTEVENT_QUERYFILTER, 0, nullptr, filter->cbSize, filter, true);
    if (result != DOCUMENTEVENT_SUCCESS)
        return;
    filtered_ = true;
    // A claim of 20 returned entries reads only the 14 slots. Events above DOCUMENTEVENT_LAST are
    // dropped because wanted_ has no slot for them.
    UINT count = filter->cElementsReturned < kFilterSlots ? filter->cElementsReturned : kFilterSlots;
    for (UINT i = 0; i < count; ++i) {
        DWORD event = filter->aDocEventCall[i];
        if (event <= DOCUMENTEVENT_LAST)
            wanted_[event] = true;
    }
}

bool SpoolerSession::IsEventWanted(INT event) const
{
    // Numbers out of range are never wanted, filtered or not.
    if (event < 0 || event > DOCUMENTEVENT_LAST)
        return false;
    return !filtered_ || wanted_[event];
}

INT SpoolerSession::SendEvent(INT event, ULONG inSize, PVOID in, ULONG outSize, PVOID out, bool force)
{
    if (!plugin_ || (!force && !IsEventWanted(event)))
        return DOCUMENTEVENT_UNSUPPORTED;
    // The result stays UNSUPPORTED in the log when the plug-in does not write it. The HRESULT of
    // DocumentEvent is not consulted.
    INT result = DOCUMENTEVENT_UNSUPPORTED;
    plugin_->DocumentEvent(printer_, nullptr, event, inSize, in, outSize, out, &result);
    log_.push_back(SpoolerEventRecord{event, result});
    return result;
}

void SpoolerSession::CreateDc() { SendEvent(DOCUMENTEVENT_CREATEDCPRE, 0, nullptr, 0, nullptr); }

void SpoolerSession::DcCreated() { SendEvent(DOCUMENTEVENT_CREATEDCPOST, 0, nullptr, 0, nullptr); }

SpoolerStart SpoolerSession::StartDoc(const DOCINFOW* document)
{
    SpoolerStart start;
    // A null document or a null lpszOutput leaves output empty, which skips both the output check
    // and the file.
    if (document && document->lpszOutput)
        start.output = document->lpszOutput;
    if (!start.output.empty()) {
        start.refusal = DescribeRawOutputRefusal(start.output, &start.linkedFolder);
        if (!start.refusal.empty()) {
            start.outcome = SpoolerStartOutcome::kOutputRefused;
            return start;
        }
    }
    // STARTDOCPRE brings the address of the DOCINFOW pointer.
    const DOCINFOW* pointer = document;
    // Only DOCUMENTEVENT_FAILURE stops the start, leaving outcome at kRefused with no job. An
    // event not sent answers UNSUPPORTED and the start goes on.
    if (SendEvent(DOCUMENTEVENT_STARTDOCPRE, sizeof pointer, &pointer, 0, nullptr) == DOCUMENTEVENT_FAILURE)
        return start;
    start.jobId = winplat::CreatePrintJob(printer_, document ? document->lpszDocName : nullptr);
    // A job id of 0 is likewise reported as kRefused.
    if (start.jobId == 0)
        return start;
    if (!start.output.empty()) {
        // The job's own file: made new, so that nothing already there is
        // truncated, and shared for deleting, which the UI plug-in does.
        CloseRawOutput();
        raw_ = CreateFileW(start.output.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (raw_ == INVALID_HANDLE_VALUE) {
            DWORD error = GetLastError();
            // raw_ is reset so that no later close acts on INVALID_HANDLE_VALUE.
            raw_ = nullptr;
            winplat::EndPrintJob(start.jobId);
            start.jobId = 0;
            start.refusal = DescribeCreateFailure(start.output, error);
            start.outcome = SpoolerStartOutcome::kOutputRefused;
            return start;
        }
    }
    DWORD jobId = start.jobId;
    // STARTDOCPOST receives the address of a DWORD that holds the job id.
    SendEvent(DOCUMENTEVENT_STARTDOCPOST, sizeof jobId, &jobId, 0, nullptr);
    // The plug-in may delete the job during STARTDOCPOST, and the outcome reports that.
    start.outcome = winplat::IsPrintJobDeleted(start.jobId) ? SpoolerStartOutcome::kDeleted
                                                             : SpoolerStartOutcome::kStarted;
    return start;
}

void SpoolerSession::StartPage() { SendEvent(DOCUMENTEVENT_STARTPAGE, 0, nullptr, 0, nullptr); }

void SpoolerSession::EndPage() { SendEvent(DOCUMENTEVENT_ENDPAGE, 0, nullptr, 0, nullptr); }

void SpoolerSession::EndDoc(const SpoolerStart& start)
{
    // Refused starts made no job, so neither the events nor EndPrintJob follow. A kDeleted start
    // still gets both.
    if (start.outcome == SpoolerStartOutcome::kRefused || start.outcome == SpoolerStartOutcome::kOutputRefused)
        return;
    // The driver's raw data goes into the job's own file; this driver sends
    // none, so the file stays empty.
    CloseRawOutput();
    SendEvent(DOCUMENTEVENT_ENDDOCPRE, 0, nullptr, 0, nullptr);
    SendEvent(DOCUMENTEVENT_ENDDOCPOST, 0, nullptr, 0, nullptr);
    winplat::EndPrintJob(start.jobId);
}

void SpoolerSession::DeleteDc() { SendEvent(DOCUMENTEVENT_DELETEDC, 0, nullptr, 0, nullptr); }
