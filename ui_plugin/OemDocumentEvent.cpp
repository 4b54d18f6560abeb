// The document events' table, the event filter, the job's start and the
// end of the document.
#include "ui_plugin/OemDocumentEvent.h"

#include <cstddef>

#include "foundation/LUserSettings.h"
#include "plugin_common/OemSettingNames.h"
#include "ui_plugin/OemRawOutput.h"
#include "winplat/registry.h"

const DWORD kOemFilterEvents[kOemFilterEventCount] = {
    DOCUMENTEVENT_ENDPAGE,     DOCUMENTEVENT_ESCAPE,      DOCUMENTEVENT_ABORTDOC,    DOCUMENTEVENT_CREATEDCPOST,
    DOCUMENTEVENT_CREATEDCPRE, DOCUMENTEVENT_DELETEDC,    DOCUMENTEVENT_ENDDOCPOST,  DOCUMENTEVENT_ENDDOCPRE,
    DOCUMENTEVENT_RESETDCPOST, DOCUMENTEVENT_STARTDOCPOST, DOCUMENTEVENT_STARTDOCPRE, DOCUMENTEVENT_STARTPAGE,
    DOCUMENTEVENT_ABORTDOC,
};

INT OemQueryFilter(PVOID out, ULONG outSize)
{
    constexpr ULONG kHeader = offsetof(DOCEVENT_FILTER, aDocEventCall);
    if (!out || outSize < kHeader)
        return DOCUMENTEVENT_UNSUPPORTED;
    auto* filter = static_cast<PDOCEVENT_FILTER>(out);
    // The room is what the filter says it has, within the bytes handed over.
    UINT room = filter->cElementsAllocated;
    ULONG fits = (outSize - kHeader) / sizeof(DWORD);
    if (room > fits)
        room = static_cast<UINT>(fits);
    UINT count = room < kOemFilterEventCount ? room : kOemFilterEventCount;
    for (UINT i = 0; i < count; ++i)
        filter->aDocEventCall[i] = kOemFilterEvents[i];
    filter->cElementsNeeded = kOemFilterEventCount;
    filter->cElementsReturned = count;
    return DOCUMENTEVENT_SUCCESS;
}

namespace {

// Deletes the raw print-to-file output named in DeleteFile: only the file
// the spooler made for this job (OemRawOutput.h), never a folder, a link (or
// what it leads to), a device or another file put in its place.
void DeleteRawOutput()
{
    WCHAR file[260];
    LUserSettings::ReadString(kOemSettingsSection, kOemDeleteFile, u"", file);
    if (file[0])
        OemDeleteRawOutput(file);
}

// The spooler has made the job, and with it the raw output's file.
void NoteRawOutput()
{
    WCHAR file[260];
    LUserSettings::ReadString(kOemSettingsSection, kOemDeleteFile, u"", file);
    OemNoteRawOutput(file);
}

}  // namespace

void OemStartDocPost(HANDLE printer, DWORD jobId)
{
    HKEY key = nullptr;
    NoteRawOutput();
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kOemSettingsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    DWORD cancel = 0;
    DWORD type = 0;
    DWORD size = sizeof cancel;
    bool read = RegQueryValueExW(key, kOemCancel, nullptr, &type, reinterpret_cast<BYTE*>(&cancel), &size) ==
                    ERROR_SUCCESS &&
                type == REG_DWORD && size == sizeof cancel;
    if (!read || cancel == 0) {
        RegSetValueExW(key, kOemJobId, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&jobId), sizeof jobId);
    } else {
        SetJobW(printer, jobId, 0, nullptr, JOB_CONTROL_DELETE);
        DWORD zero = 0;
        RegSetValueExW(key, kOemCancel, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof zero);
        DeleteRawOutput();
    }
    RegCloseKey(key);
}

void OemEndDocPost() { DeleteRawOutput(); }

void OemDocumentEvent(HANDLE printer, HDC, INT event, ULONG inSize, PVOID in, ULONG outSize, PVOID out, INT* result)
{
    INT answer = DOCUMENTEVENT_SUCCESS;
    switch (event) {
    case DOCUMENTEVENT_CREATEDCPRE:
    case DOCUMENTEVENT_CREATEDCPOST:
    case DOCUMENTEVENT_ABORTDOC:
    case DOCUMENTEVENT_ESCAPE:
        break;
    case DOCUMENTEVENT_STARTDOCPRE: {
        // in holds the address of the document's DOCINFOW pointer.
        const DOCINFOW* document = nullptr;
        if (in && inSize >= sizeof(DOCINFOW*))
            document = *static_cast<DOCINFOW* const*>(in);
        answer = OemStartDocPre(document);
        break;
    }
    case DOCUMENTEVENT_ENDDOCPOST:
        OemEndDocPost();
        break;
    case DOCUMENTEVENT_STARTDOCPOST:
        if (in && inSize >= sizeof(DWORD))
            OemStartDocPost(printer, *static_cast<const DWORD*>(in));
        break;
    case DOCUMENTEVENT_QUERYFILTER:
        answer = OemQueryFilter(out, outSize);
        break;
    default:
        answer = DOCUMENTEVENT_UNSUPPORTED;
        break;
    }
    if (result)
        *result = answer;
}
