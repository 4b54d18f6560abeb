// OemJob: the output file's name and kind, and the raster pages.
#include "foundation/LFormatString.h"
#include "foundation/LPath.h"
#include "foundation/LStrFunctions.h"
#include "foundation/LUserSettings.h"
#include "imaging/LImage.h"
#include "pdf/PdfDriverWriter.h"
#include "plugin_common/OemSettingNames.h"
#include "render_plugin/OemJob.h"
#include "render_plugin/OemPdev.h"
#include "winplat/file.h"
#include "winplat/shell_folders.h"

namespace {

const WCHAR kDefaultFileName[] = u"Untitled.pdf";

// A name on a drive without its root ("Z:out\\a.pdf", "Z:") is relative to
// that drive's current folder: made whole here, so that the numbered names
// stay in that folder. A bare drive names the folder itself.
void ResolveDriveRelative(WCHAR* path)
{
    bool drive = ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')) && path[1] == u':';
    if (!drive || path[2] == u'\\' || path[2] == u'/')
        return;
    WCHAR full[MAX_PATH];
    DWORD length = GetFullPathNameW(path, MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH - 1)
        return;
    if (path[2] == 0 && full[length - 1] != u'\\') {
        full[length] = u'\\';
        full[length + 1] = 0;
    }
    LStrCpyMaxPath(path, full);
}

// Windows drops the dots and blanks that end a file name ("a.jpg." makes
// "a.jpg"): they go here, so that the output's kind and its numbered names
// follow the extension the file gets. A name of dots and blanks alone ("..")
// is no file name and stays.
void DropTrailingDotsAndBlanks(WCHAR* path)
{
    size_t end = LStrLenW(path);
    size_t name = end;
    while (name > 0 && path[name - 1] != u'\\' && path[name - 1] != u'/' && path[name - 1] != u':')
        --name;
    size_t kept = end;
    while (kept > name && (path[kept - 1] == u'.' || path[kept - 1] == u' '))
        --kept;
    if (kept > name)
        path[kept] = 0;
}

// FileName, default "Untitled.pdf" in the Documents folder, into
// path[MAX_PATH]; an empty FileName is the default too. A name without a
// file part ("Z:\Out\", "C:") names a folder: the default name goes there,
// as it goes to the Documents folder when there is no name.
void GetRequestedFileName(WCHAR* path)
{
    WCHAR documents[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, documents)))
        documents[0] = 0;
    WCHAR fallback[MAX_PATH];
    LFormatStringW(fallback, MAX_PATH, u"%s\\%s", documents, kDefaultFileName);
    LUserSettings::GetString(kOemSettingsSection, kOemFileName, fallback, path);
    if (!path[0])
        LStrCpyMaxPath(path, fallback);
    ResolveDriveRelative(path);
    DropTrailingDotsAndBlanks(path);
    size_t length = LStrLenW(path);
    bool folderOnly = length > 0 && (path[length - 1] == u'\\' || path[length - 1] == u'/');
    bool driveOnly = length == 2 && path[1] == u':';
    if (folderOnly || driveOnly) {
        WCHAR folder[MAX_PATH];
        LStrCpyMaxPath(folder, path);
        if (driveOnly)
            LFormatStringW(folder, MAX_PATH, u"%s\\", path);
        if (!LJoinPath(path, folder, kDefaultFileName))
            LStrCpyMaxPath(path, fallback);
    }
}

}  // namespace

bool OemJob::MakeOutputFileName(WCHAR* out)
{
    WCHAR path[MAX_PATH];
    GetRequestedFileName(path);
    bool named = LMakeNumberedFileName(out, path);
    if (!named)
        out[0] = 0;
    LUserSettings::SetString(kOemSettingsSection, kOemActualFileName, out);
    return named;
}

bool OemJob::ClaimOutputFileName(WCHAR* out)
{
    WCHAR path[MAX_PATH];
    GetRequestedFileName(path);
    bool claimed = LClaimNumberedFileName(out, path);
    LUserSettings::SetString(kOemSettingsSection, kOemActualFileName, out);
    return claimed;
}

int32_t OemJob::GetOutputKindOf(const WCHAR* path)
{
    static const WCHAR* const kJpeg[] = {u".jpg", u".jpeg", nullptr};
    static const WCHAR* const kBmp[] = {u".bmp", nullptr};
    static const WCHAR* const kTiff[] = {u".tiff", u".tif", nullptr};
    WCHAR extension[MAX_PATH];
    LGetFileExtension(extension, path);
    if (LStrInListNoCase(kJpeg, extension))
        return kOutputJpeg;
    if (LStrInListNoCase(kBmp, extension))
        return kOutputBmp;
    if (LStrInListNoCase(kTiff, extension))
        return kOutputTiff;
    return kOutputPdf;
}

void OemJob::PlacePageImage(PdfDriverWriter& document, const OemPdev& pdev)
{
    LImage page;
    if (!MakePageImage(pdev, page))
        return;
    document.DrawImage(page, 0, 0, document.GetPageWidth(), document.GetPageHeight());
}
