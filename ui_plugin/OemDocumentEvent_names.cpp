// The names STARTDOCPRE proposes: the save-as dialog's proposal and the PDF
// beside a print-to-file output.
#include "foundation/LFile.h"
#include "foundation/LFormatString.h"
#include "foundation/LPath.h"
#include "foundation/LUserSettings.h"
#include "plugin_common/OemSettingNames.h"
#include "ui_plugin/OemDocumentEvent.h"
#include "winplat/crt.h"
#include "winplat/shell_folders.h"

namespace {

constexpr WCHAR kWordPrefix[] = u"Microsoft Word - ";
constexpr WCHAR kUntitled[] = u"Untitled";
constexpr size_t kLongestPath = 259;
// The dialog's buffer holds 259 characters with the terminator (nMaxFile).
constexpr size_t kLongestProposal = 258;

// folder\title.pdf, the title shortened to fit the dialog; false when even one
// character of it does not.
bool Compose(WCHAR* out, const WCHAR* folder, const WCHAR* title)
{
    size_t folderLength = crt::wcslen(folder);
    size_t room = folderLength + 5 < kLongestProposal ? kLongestProposal - folderLength - 5 : 0;
    if (room == 0)
        return false;
    WCHAR shortened[260];
    size_t n = 0;
    for (; n < room && title[n]; ++n)
        shortened[n] = title[n];
    shortened[n] = 0;
    return LJoinPathSuffix(out, folder, shortened, u".pdf");
}

void DocumentsFolder(WCHAR* folder)
{
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, folder)))
        folder[0] = 0;
}

// A proposal of a whole path: one without a folder (no name, or a bare file
// name, which would land in the drive's root) goes to Documents.
void ProposeWholePath(const WCHAR* path, WCHAR* out)
{
    WCHAR folder[260];
    LGetFolderPart(folder, path);
    if (folder[0]) {
        LStrCpyMaxPath(out, path);
        return;
    }
    WCHAR name[260];
    LGetNameWithoutExtension(name, path);
    WCHAR documents[260];
    DocumentsFolder(documents);
    if (!Compose(out, documents, name[0] ? name : kUntitled))
        LStrCpyMaxPath(out, path);
}

}  // namespace

void OemMakeProposal(const WCHAR* documentName, WCHAR* out)
{
    WCHAR defaultName[260];
    LUserSettings::GetStringOrEmpty(kOemSettingsSection, kOemPrintDefaultFileName, defaultName);
    if (!documentName || crt::wcschr(documentName, u':')) {
        ProposeWholePath(defaultName, out);
        return;
    }
    WCHAR copy[260];
    size_t n = 0;
    for (; n < kLongestPath && documentName[n]; ++n)
        copy[n] = documentName[n];
    copy[n] = 0;
    WCHAR* title = copy;
    if (crt::wcsstr(copy, kWordPrefix)) {
        // The prefix ends in "- ": the title begins past the dash and space.
        WCHAR* dash = crt::wcschr(copy, u'-');
        title = dash + 2 <= copy + n ? dash + 2 : copy + n;
    }
    if (WCHAR* dot = crt::wcschr(copy, u'.'))
        *dot = 0;
    if (title > copy + crt::wcslen(copy))
        title = copy + crt::wcslen(copy);
    // A name may hold characters no file name may (|?*"<>): the dialog
    // would refuse the proposal and the job would be lost.
    WCHAR cleaned[260];
    if (!LMakeValidFileName(title, cleaned)) {
        ProposeWholePath(defaultName, out);
        return;
    }
    WCHAR folder[260];
    LGetFolderPart(folder, defaultName);
    if (!folder[0] || !Compose(out, folder, cleaned)) {
        WCHAR documents[260];
        DocumentsFolder(documents);
        if (!Compose(out, documents, cleaned))
            out[0] = 0;
    }
}

void OemMakeDefaultProposal(WCHAR* out)
{
    WCHAR defaultName[260];
    LUserSettings::GetStringOrEmpty(kOemSettingsSection, kOemPrintDefaultFileName, defaultName);
    ProposeWholePath(defaultName, out);
}

bool OemMakePrintToFilePdfPath(const WCHAR* output, WCHAR* out)
{
    WCHAR folder[260];
    WCHAR name[260];
    LGetFolderPart(folder, output);
    LGetNameWithoutExtension(name, output);
    if (!LJoinPathSuffix(out, folder, name, u".pdf")) {
        out[0] = 0;
        return false;
    }
    if (crt::_wcsicmp(out, output) != 0)
        return true;
    // The output itself ends ".pdf": the raw file and the PDF would be one
    // file, and ENDDOCPOST would delete the PDF.
    for (int i = 1; i < 10000; ++i) {
        WCHAR suffix[32];
        LFormatStringW(suffix, 32, u" (%d).pdf", i);
        if (!LJoinPathSuffix(out, folder, name, suffix))
            break;
        if (!LFile::Exists(out))
            return true;
    }
    out[0] = 0;
    return false;
}
