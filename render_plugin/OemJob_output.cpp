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
#include "winplat/errors.h"
#include "winplat/file.h"
#include "winplat/shell_folders.h"

namespace {

const WCHAR kDefaultFileName[] = u"Untitled.pdf";

// A name on a drive without its root ("Z:out\\a.pdf", "Z:") is relative to
// that drive's current folder: made whole here, so that the numbered names
// stay in that folder and the name is counted at its whole length. False
// when the whole name does not fit in 259 characters (with the separator a
// bare drive gets).
bool ResolveDriveRelative(WCHAR* path)
{
    bool drive = ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')) && path[1] == u':';
    if (!drive || path[2] == u'\\' || path[2] == u'/')
        return true;
    WCHAR full[MAX_PATH];
    DWORD length = GetFullPathNameW(path, MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH)
        return false;
    if (path[2] == 0 && full[length - 1] != u'\\') {
        if (length + 1 >= MAX_PATH)
            return false;
        full[length] = u'\\';
        full[length + 1] = 0;
    }
    return LStrCpyMaxPath(path, full);
}

// What the requested name is.
enum class Request { kName, kTooLong, kDeviceFolder };

// FileName, default "Untitled.pdf" in the Documents folder, into
// path[MAX_PATH]; an empty FileName is the default too. The name is taken
// as Windows opens it (LNormalizePath: ".", "..", and the dots and blanks
// that end a name, which Windows drops: "a.jpg." makes "a.jpg"), so that
// the output's kind, its numbered names and the device check follow the
// file it becomes. A name without a file part ("Z:\Out\", "C:",
// "Z:\Out\CON\..") names a folder: the default name goes there, as it goes
// to the Documents folder when there is no name. kTooLong when the whole
// name does not fit (path ""); kDeviceFolder when a folder on its way has a
// device's name, which no file can be in (path the name as made).
Request GetRequestedFileName(WCHAR* path)
{
    WCHAR documents[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, documents)))
        documents[0] = 0;
    WCHAR fallback[MAX_PATH];
    LFormatStringW(fallback, MAX_PATH, u"%s\\%s", documents, kDefaultFileName);
    LUserSettings::GetString(kOemSettingsSection, kOemFileName, fallback, path);
    if (!path[0])
        LStrCpyMaxPath(path, fallback);
    if (!ResolveDriveRelative(path) || !LNormalizePath(path, path)) {
        path[0] = 0;
        return Request::kTooLong;
    }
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
    WCHAR device[MAX_PATH];
    return LFindDeviceFolder(device, path) ? Request::kDeviceFolder : Request::kName;
}

// A requested name no file can have (path, or "" when none fits), written
// as ActualFileName, with the error Windows gives such a name left after the
// write (which may leave an error of its own).
bool RefuseName(WCHAR* out, const WCHAR* path)
{
    LStrCpyMaxPath(out, path);
    LUserSettings::SetString(kOemSettingsSection, kOemActualFileName, out);
    SetLastError(path[0] ? ERROR_INVALID_NAME : ERROR_FILENAME_EXCED_RANGE);
    return false;
}

}  // namespace

bool OemJob::MakeOutputFileName(WCHAR* out)
{
    WCHAR path[MAX_PATH];
    Request request = GetRequestedFileName(path);
    if (request != Request::kName)
        return RefuseName(out, path);
    bool named = LMakeNumberedFileName(out, path);
    if (!named)
        out[0] = 0;
    LUserSettings::SetString(kOemSettingsSection, kOemActualFileName, out);
    return named;
}

bool OemJob::ClaimOutputFileName(WCHAR* out)
{
    WCHAR path[MAX_PATH];
    Request request = GetRequestedFileName(path);
    if (request != Request::kName)
        return RefuseName(out, path);
    bool claimed = LClaimNumberedFileName(out, path);
    // Why the name could not be claimed outlives the write of its name.
    DWORD error = GetLastError();
    LUserSettings::SetString(kOemSettingsSection, kOemActualFileName, out);
    if (!claimed)
        SetLastError(error);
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
