#include "host/spooler/SpoolerSession.h"

#include <vector>

#include "winplat/file.h"
#include "winplat/kernel.h"
#include "winplat/loader.h"

namespace {

typedef HRESULT (*GetClassObjectFunction)(REFCLSID, REFIID, LPVOID*);

}  // namespace

std::string DescribeRawOutputRefusal(const std::u16string& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::string();
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return "it is a symbolic link";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return "it is a folder";
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return "it is a device or a pipe";
    return std::string();
}

SpoolerSession::~SpoolerSession() { Unload(); }

HRESULT SpoolerSession::Fail(HRESULT hr, const std::string& text)
{
    error_ = text;
    Unload();
    return hr;
}

HRESULT SpoolerSession::Load(const WCHAR* moduleName, const WCHAR* printerName)
{
    if (module_)
        return E_UNEXPECTED;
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
    static_cast<IClassFactory*>(factory)->Release();
    if (FAILED(hr) || !object)
        return Fail(FAILED(hr) ? hr : E_FAIL, "CreateInstance of IPrintOemUI2 failed");
    plugin_ = static_cast<IPrintOemUI2*>(object);
    QueryFilter();
    return S_OK;
}

void SpoolerSession::Unload()
{
    if (plugin_) {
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
    auto* filter = reinterpret_cast<PDOCEVENT_FILTER>(words.data());
    filter->cbSize = static_cast<UINT>(words.size() * sizeof(DWORD));
    filter->cElementsAllocated = kFilterSlots;
    INT result = SendEvent(DOCUMENTEVENT_QUERYFILTER, 0, nullptr, filter->cbSize, filter, true);
    if (result != DOCUMENTEVENT_SUCCESS)
        return;
    filtered_ = true;
    UINT count = filter->cElementsReturned < kFilterSlots ? filter->cElementsReturned : kFilterSlots;
    for (UINT i = 0; i < count; ++i) {
        DWORD event = filter->aDocEventCall[i];
        if (event <= DOCUMENTEVENT_LAST)
            wanted_[event] = true;
    }
}

bool SpoolerSession::IsEventWanted(INT event) const
{
    if (event < 0 || event > DOCUMENTEVENT_LAST)
        return false;
    return !filtered_ || wanted_[event];
}

INT SpoolerSession::SendEvent(INT event, ULONG inSize, PVOID in, ULONG outSize, PVOID out, bool force)
{
    if (!plugin_ || (!force && !IsEventWanted(event)))
        return DOCUMENTEVENT_UNSUPPORTED;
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
    if (document && document->lpszOutput)
        start.output = document->lpszOutput;
    if (!start.output.empty()) {
        start.refusal = DescribeRawOutputRefusal(start.output);
        if (!start.refusal.empty()) {
            start.outcome = SpoolerStartOutcome::kOutputRefused;
            return start;
        }
    }
    // STARTDOCPRE brings the address of the DOCINFOW pointer.
    const DOCINFOW* pointer = document;
    if (SendEvent(DOCUMENTEVENT_STARTDOCPRE, sizeof pointer, &pointer, 0, nullptr) == DOCUMENTEVENT_FAILURE)
        return start;
    start.jobId = winplat::CreatePrintJob(printer_, document ? document->lpszDocName : nullptr);
    if (start.jobId == 0)
        return start;
    DWORD jobId = start.jobId;
    SendEvent(DOCUMENTEVENT_STARTDOCPOST, sizeof jobId, &jobId, 0, nullptr);
    start.outcome = winplat::IsPrintJobDeleted(start.jobId) ? SpoolerStartOutcome::kDeleted
                                                             : SpoolerStartOutcome::kStarted;
    return start;
}

void SpoolerSession::StartPage() { SendEvent(DOCUMENTEVENT_STARTPAGE, 0, nullptr, 0, nullptr); }

void SpoolerSession::EndPage() { SendEvent(DOCUMENTEVENT_ENDPAGE, 0, nullptr, 0, nullptr); }

void SpoolerSession::EndDoc(const SpoolerStart& start)
{
    if (start.outcome == SpoolerStartOutcome::kRefused || start.outcome == SpoolerStartOutcome::kOutputRefused)
        return;
    // The driver's raw data goes to the print-to-file output; this driver
    // sends none, so the file is empty. What took the name since the start
    // is left alone.
    if (start.outcome == SpoolerStartOutcome::kStarted && !start.output.empty() &&
        DescribeRawOutputRefusal(start.output).empty()) {
        HANDLE file = CreateFileW(start.output.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    SendEvent(DOCUMENTEVENT_ENDDOCPRE, 0, nullptr, 0, nullptr);
    SendEvent(DOCUMENTEVENT_ENDDOCPOST, 0, nullptr, 0, nullptr);
    winplat::EndPrintJob(start.jobId);
}

void SpoolerSession::DeleteDc() { SendEvent(DOCUMENTEVENT_DELETEDC, 0, nullptr, 0, nullptr); }
