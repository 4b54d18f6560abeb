// OemJob: the output file's name and kind, and the raster pages.
#include "foundation/LFormatString.h"
#include "foundation/LPath.h"
#include "foundation/LUserSettings.h"
#include "imaging/LImage.h"
#include "pdf/PdfDriverWriter.h"
#include "render_plugin/OemJob.h"
#include "render_plugin/OemPdev.h"
#include "render_plugin/OemSettingNames.h"
#include "winplat/shell_folders.h"

bool OemJob::MakeOutputFileName(WCHAR* out)
{
    WCHAR documents[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, documents)))
        documents[0] = 0;
    WCHAR fallback[MAX_PATH];
    LFormatStringW(fallback, MAX_PATH, u"%s\\Untitled.pdf", documents);
    WCHAR path[MAX_PATH];
    LUserSettings::GetString(kOemSettingsSection, kOemFileName, fallback, path);
    bool named = LMakeNumberedFileName(out, path);
    if (!named)
        out[0] = 0;
    LUserSettings::SetString(kOemSettingsSection, kOemActualFileName, out);
    return named;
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
