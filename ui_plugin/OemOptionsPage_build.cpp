/*
 * Builds the options page at INIT. Every block comes from the OEM heap through one PageBuilder;
 * after its first failed allocation, every later request returns null, so the build only needs to
 * check for failure at a few points. The three items are filled from the settings key, which is
 * opened read-only and may be missing, in which case each item keeps its default. The record
 * allocated here holds the sheet's handle and functions, the heap and the paper names. It goes
 * into the COMPROPSHEETUI's UserData for the callbacks and into info->UserData for DESTROY, and
 * the sheet is then added through CPSFUNC_ADD_PCOMPROPSHEETUIW.
 */
#include "ui_plugin/OemOptionsPage_build.h"

#include "foundation/LFile.h"
#include "foundation/LFormatString.h"
#include "foundation/LPaperSizeIterator.h"
#include "foundation/LPath.h"
#include "plugin_common/OemSettingNames.h"
#include "ui_plugin/OemOptionsPage.h"
#include "ui_plugin/OemUIModule.h"
#include "ui_plugin/OemUIResources.h"
#include "winplat/crt.h"
#include "winplat/heap.h"
#include "winplat/registry.h"
#include "winplat/shell_folders.h"

namespace {

constexpr WCHAR kTabName[] = u"Printer Settings";
constexpr WORD kCompstuiVersion = 0x0100;

// Only ISO A and North American sizes are offered. Both passes of BuildPaperItem use this same
// test, so the sizes counted and the sizes filled in agree.
bool IsOffered(const LPaperSizeIterator& it)
{
    return it.GetFamily() == LPaperSize::kIsoA || it.GetFamily() == LPaperSize::kNorthAmerican;
}

void CopyBounded(WCHAR* out, const WCHAR* text)
{
    DWORD i = 0;
    for (; text && text[i] && i + 1 < kOemOptTextSize; ++i)
        out[i] = text[i];
    out[i] = 0;
}

// Item 0's text: PrintDefaultFileName, moved into Documents when its folder
// does not exist.
void FillFileName(HKEY key, OptionsPageRecord* record, LPWSTR text)
{
    WCHAR value[kOemOptTextSize];
    // With no stored value the edit box stays empty and both of the record's names stay
    // zero-filled.
    if (!OemReadSettingsText(key, kOemPrintDefaultFileName, value))
        return;
    // defaultNameRead keeps the value as stored, while defaultNameShown keeps the text as shown,
    // which may have been moved. TakeLaterDefaultName compares the registry against the first and
    // the item against the second.
    CopyBounded(record->defaultNameRead, value);
    WCHAR folder[kOemOptTextSize];
    LGetFolderPart(folder, value);
    // For example, a stored D:\Old\a.pdf whose folder is gone is shown as the Documents folder
    // path followed by \a.pdf.
    if (!LFile::Exists(folder)) {
        WCHAR documents[kOemOptTextSize] = {};
        WCHAR name[kOemOptTextSize];
        SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, documents);
        LFile::GetFileNamePart(name, value);
        LFormatStringW(value, kOemOptTextSize, u"%s\\%s", documents, name);
    }
    CopyBounded(text, value);
    CopyBounded(record->defaultNameShown, text);
}

LONG ReadFormat(HKEY key)
{
    WCHAR flags[kOemOptTextSize];
    if (!OemReadSettingsText(key, kOemFlags, flags))
        return 0;
    // Only the low bit decides: "000000000001" gives 1 (image), and even or unparsable text gives
    // 0 (text).
    return (crt::wcstol(flags, nullptr, 10) & 1) ? 1 : 0;
}

DWORD ReadPaperSize(HKEY key)
{
    DWORD paper = kOemOptDefaultPaper;
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    // Only the size is checked, not the type. A missing key or value, or one that is not 4 bytes,
    // leaves kOemOptDefaultPaper.
    if (key && RegQueryValueExW(key, kOemPaperSize, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                   ERROR_SUCCESS &&
        size == sizeof value)
        paper = value;
    return paper;
}

// Every allocation of the page; the first that fails ends the build.
class PageBuilder
{
public:
    explicit PageBuilder(HANDLE heap) : heap_(heap) {}

    template <typename T>
    T* Alloc(SIZE_T bytes = sizeof(T))
    {
        // Once failed_ is set no further heap call is made, so the build steps can be called one
        // after another and checked once.
        void* block = failed_ ? nullptr : HeapAlloc(heap_, HEAP_ZERO_MEMORY, bytes);
        failed_ = failed_ || !block;
        return static_cast<T*>(block);
    }
    LPWSTR String(UINT id)
    {
        LPWSTR text = failed_ ? nullptr : LoadStringToHeap(heap_, OemUIModule::GetInstance(), id);
        failed_ = failed_ || !text;
        return text;
    }
    POPTTYPE Type(WORD n)
    {
        POPTTYPE type = failed_ ? nullptr : CreateOptType(heap_, n);
        failed_ = failed_ || !type;
        return type;
    }
    POPTITEM Items(DWORD n)
    {
        POPTITEM items = failed_ ? nullptr : CreateOptItems(heap_, n);
        failed_ = failed_ || !items;
        return items;
    }
    bool Failed() const { return failed_; }

private:
    HANDLE heap_;
    bool failed_ = false;
};

bool BuildFileNameItem(PageBuilder& b, OPTITEM& item, HKEY key, OptionsPageRecord* record)
{
    item.pName = b.String(kOemStrFilename);
    item.pOptType = b.Type(2);
    // The edit buffer holds kOemOptTextSize characters, and the common UI learns that size from
    // OPTPARAM 1's IconID, set below.
    item.pSel = b.Alloc<WCHAR>(kOemOptTextSize * sizeof(WCHAR));
    auto* push = b.Alloc<EXTPUSH>();
    LPWSTR title = b.String(kOemStrBrowse);
    // Blocks already allocated stay on the heap, which is destroyed whole later on.
    if (b.Failed())
        return false;
    item.Level = 1;
    item.Flags = OPTIF_EXT_IS_EXTPUSH;
    item.UserItemID = kOemOptFileNameId;
    item.pOptType->Type = TVOT_EDITBOX;
    item.pOptType->pOptParam[1].IconID = kOemOptTextSize;
    push->cbSize = sizeof(EXTPUSH);
    push->Flags = EPF_NO_DOT_DOT_DOT;
    push->pTitle = title;
    push->pfnCallBack = OptionsPageCallback;
    push->IconID = 0;
    item.pExt = push;
    FillFileName(key, record, item.pSel);
    return true;
}

bool BuildFormatItem(PageBuilder& b, OPTITEM& item, HKEY key)
{
    item.pName = b.String(kOemStrSaveAs);
    item.pOptType = b.Type(2);
    LPWSTR text = b.String(kOemStrTextFormat);
    LPWSTR image = b.String(kOemStrImageFormat);
    if (b.Failed())
        return false;
    item.Level = 1;
    item.Flags = OPTIF_CALLBACK;
    item.UserItemID = kOemOptFormatId;
    item.pOptType->Type = TVOT_2STATES;
    item.pOptType->Style = 0;
    item.pOptType->pOptParam[0].pData = text;
    item.pOptType->pOptParam[1].pData = image;
    // Sel 0 selects the text entry and Sel 1 the image entry, matching pOptParam[0] and [1] above.
    item.Sel = ReadFormat(key);
    return true;
}

bool BuildPaperItem(PageBuilder& b, OPTITEM& item, HKEY key, OptionsPageRecord* record)
{
    DWORD paper = ReadPaperSize(key);
    WORD count = 0;
    LONG selected = -1;
    // The first pass counts the offered sizes so that the OPTTYPE and the name array get exactly
    // that many entries. It also finds selected, the stored id's position among them, which stays
    // -1 when that id is not offered.
    for (LPaperSizeIterator it; it.IsValid(); it.Next()) {
        if (!IsOffered(it))
            continue;
        ++count;
        if (static_cast<DWORD>(it.GetId()) == paper)
            selected = count - 1;
    }
    item.pName = b.String(kOemStrPaperSize);
    item.pOptType = b.Type(count);
    record->paperNames = b.Alloc<WCHAR[kOemOptTextSize]>(sizeof(WCHAR) * kOemOptTextSize * count);
    if (b.Failed())
        return false;
    record->paperNameCount = count;
    item.Level = 1;
    item.Flags = 0;
    item.UserItemID = kOemOptPaperId;
    item.pOptType->Type = TVOT_COMBOBOX;
    item.pOptType->Flags = 0;
    WORD i = 0;
    // The i < count check limits the second pass to the slots counted in the first.
    for (LPaperSizeIterator it; it.IsValid() && i < count; it.Next()) {
        if (!IsOffered(it))
            continue;
        CopyBounded(record->paperNames[i], it.GetDisplayName());
        item.pOptType->pOptParam[i].pData = record->paperNames[i];
        // pData points into the record's own names, which are freed at DESTROY; lParam holds the
        // id that StoreOptionsPageSettings writes back.
        item.pOptType->pOptParam[i].lParam = it.GetId();
        ++i;
    }
    item.Sel = selected;
    return true;
}

}  // namespace

HRESULT BuildOptionsPage(PPROPSHEETUI_INFO info)
{
    info->Result = 0;
    auto* psParam = reinterpret_cast<POEMUIPSPARAM>(info->lParamInit);
    if (!psParam || !psParam->hOEMHeap)
        return E_FAIL;
    HANDLE heap = psParam->hOEMHeap;
    // A missing key leaves every item at its default: the page still shows.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kOemSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        key = nullptr;

    PageBuilder b(heap);
    auto* record = b.Alloc<OptionsPageRecord>();
    auto* page = b.Alloc<DLGPAGE>();
    auto* tabName = b.Alloc<WCHAR>(kOemOptTextSize * sizeof(WCHAR));
    auto* sheet = b.Alloc<COMPROPSHEETUI>();
    LPWSTR callerName = b.String(kOemStrProductName);
    LPWSTR itemsName = b.String(kOemStrOptionsName);
    POPTITEM items = b.Items(kOemOptItemCount);
    // Each item builder runs only if everything before it succeeded, so one failure stops the
    // rest.
    bool built = !b.Failed() && BuildFileNameItem(b, items[kOemOptFileNameItem], key, record) &&
                 BuildFormatItem(b, items[kOemOptFormatItem], key) &&
                 BuildPaperItem(b, items[kOemOptPaperItem], key, record);
    if (key)
        RegCloseKey(key);
    if (!built) {
        // Whatever was allocated goes with the heap; the names would
        // otherwise outlive a page that never was.
        if (record && record->paperNames)
            HeapFree(heap, 0, record->paperNames);
        return E_OUTOFMEMORY;
    }

    record->hComPropSheet = info->hComPropSheet;
    // The null resultHandle is the handle passed with CPSUI_OK in the SET_RESULT call made at
    // APPLYNOW.
    record->resultHandle = nullptr;
    record->psParam = psParam;
    record->pfnComPropSheet = info->pfnComPropSheet;
    record->heap = heap;

    // The copy goes into a zero-filled buffer and copies at most 259 characters, so the tab name
    // always stays terminated.
    crt::wcsncpy(tabName, kTabName, kOemOptTextSize - 1);
    page->cbSize = sizeof(DLGPAGE);
    page->Flags = 0;
    page->DlgProc = nullptr;
    page->pTabName = tabName;
    page->IconID = kOemOptIcon;
    page->DlgTemplateID = DP_STD_TREEVIEWPAGE;

    sheet->cbSize = sizeof(COMPROPSHEETUI);
    sheet->Flags = CPSUIF_UPDATE_PERMISSION;
    sheet->hInstCaller = OemUIModule::GetInstance();
    sheet->pCallerName = callerName;
    sheet->UserData = reinterpret_cast<ULONG_PTR>(record);
    sheet->pHelpFile = nullptr;
    sheet->pfnCallBack = OptionsPageCallback;
    sheet->pOptItem = items;
    sheet->pDlgPage = page;
    sheet->cOptItem = kOemOptItemCount;
    sheet->cDlgPage = 1;
    sheet->IconID = kOemOptIcon;
    sheet->pOptItemName = itemsName;
    sheet->CallerVersion = kCompstuiVersion;
    sheet->OptItemVersion = kCompstuiVersion;

    info->UserData = reinterpret_cast<ULONG_PTR>(record);
    // Without the sheet functions the page is built but not added; Result stays 0 and S_OK is
    // still returned.
    if (!info->pfnComPropSheet)
        return S_OK;
    LONG_PTR result = 0;
    info->Result = static_cast<ULONG_PTR>(info->pfnComPropSheet(
        info->hComPropSheet, CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(sheet),
        reinterpret_cast<LPARAM>(&result)));
    return S_OK;
}
