/*
 * Drives the UI plug-in's options page as a user would: it opens a document sheet, changes items
 * found by their UserItemIDs, then presses OK so the page stores the settings. Browse adds a round
 * trip through a scheduled program. It registers the handler, queues a save-file answer, pushes
 * the page's button, runs the due tasks, then unregisters the handler. Sizes reads the paper
 * item's state names, for listings and for refusals.
 */
#include "host/printui/PrintUiPageOptions.h"

#include <cstdio>

#include "host/printui/PrintUiDocumentSheet.h"
#include "host/printui/PrintUiSaveAsProgram.h"
#include "winplat/crt_time.h"
#include "winplat/dialogs.h"
#include "winplat/taskschd_host.h"

namespace {

// The page's items, by their UserItemIDs.
constexpr BYTE kFileNameItem = 209;
constexpr BYTE kFormatItem = 211;
constexpr BYTE kPaperItem = 213;

std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

std::string Sizes(const PrintUiDocumentSheet& sheet)
{
    // Without a paper item the list is "", so a paper refusal then ends with "(it offers )".
    int item = sheet.FindItem(kPaperItem);
    if (item < 0)
        return "";
    std::vector<winplat::ComPropItemView> items = sheet.ReadItems();
    std::string list;
    for (const std::u16string& name : items[static_cast<size_t>(item)].states)
        list += (list.empty() ? "" : ", ") + Narrow(name);
    return list;
}

// The local time a second from now, as the Task Scheduler compares starts.
std::u16string SecondFromNow()
{
    // tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900 below, giving the form
    // YYYY-MM-DDThh:mm:ss.
    crt::time64_t now = crt::_time64(nullptr) + 1;
    std::tm local{};
    crt::_localtime64_s(&local, &now);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::u16string out;
    for (const char* p = text; *p; ++p)
        out.push_back(static_cast<char16_t>(*p));
    return out;
}

bool Browse(PrintUiDocumentSheet& sheet, const std::u16string& path, std::string* error)
{
    std::u16string program;
    if (!RegisterPrintUiSaveAsProgram(&program, error))
        return false;
    winplat::DialogAnswer answer;
    // The answer is queued before the button is pushed, so the save-file dialog that the task
    // shows finds it waiting.
    answer.ok = true;
    answer.text = path;
    winplat::QueueDialogAnswer(winplat::DialogKind::SaveFile, answer);
    sheet.Push(kFileNameItem);
    // The handler is unregistered whatever ran. A count of zero means the push left no task due by
    // a second from now.
    size_t ran = winplat::RunDueScheduledTasks(SecondFromNow());
    UnregisterPrintUiSaveAsProgram();
    if (ran == 0) {
        *error = "Browse started no save-as program";
        return false;
    }
    return true;
}

}  // namespace

std::string ListPrintUiPageSizes(IPrintOemUI2* plugin)
{
    PrintUiDocumentSheet sheet;
    std::string error;
    return SUCCEEDED(sheet.Open(plugin, nullptr, nullptr, &error)) ? Sizes(sheet) : "";
}

bool ApplyPrintUiPageOptions(IPrintOemUI2* plugin, const PrintUiPageOptions& options, std::string* error,
                             PDEVMODEW publicDevMode, PVOID oemDevMode)
{
    // This is checked before the page is opened, so no sheet is opened and closed for an option
    // that cannot be applied.
    if (options.setOrientation && !publicDevMode) {
        *error = "no DEVMODE to set the orientation in";
        return false;
    }
    PrintUiDocumentSheet sheet;
    if (FAILED(sheet.Open(plugin, publicDevMode, oemDevMode, error)))
        return false;
    // The paper is matched by its OPTPARAM lParam, not by state index. A refused id 13 with no
    // name is reported as 13, and the name b5 is reported quoted.
    if (options.setPaper && !sheet.SelectValue(kPaperItem, static_cast<LPARAM>(options.paperId))) {
        const std::string paper =
            options.paperName.empty() ? std::to_string(options.paperId) : "\"" + options.paperName + "\"";
        *error = "the options page does not offer paper " + paper + " (it offers " +
                 Sizes(sheet) + ")";
        return false;
    }
    // State 1 of the format item is taken for raster and state 0 for anything else.
    if (options.setRaster && !sheet.Select(kFormatItem, options.raster ? 1 : 0)) {
        *error = "the options page has no format item";
        return false;
    }
    if (options.setDefaultName && !sheet.SetText(kFileNameItem, options.defaultName.c_str())) {
        *error = "the options page has no file-name item";
        return false;
    }
    if (options.browse && !Browse(sheet, options.browsePath, error))
        return false;
    // The orientation is set directly in the public DEVMODE, not through a page item. This happens
    // after every page item is changed and before OK.
    if (options.setOrientation) {
        publicDevMode->dmFields |= DM_ORIENTATION;
        publicDevMode->dmOrientation = options.orientation;
    }
    std::vector<LRESULT> results = sheet.Ok();
    // Only the last SET_RESULT answer decides. No answer at all counts as a refusal.
    if (results.empty() || results.back() != CPSUI_OK) {
        *error = "the options page did not accept OK";
        return false;
    }
    return true;
}
