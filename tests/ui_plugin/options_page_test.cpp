// The options page: what INIT builds, the items' first values from the
// registry, what OK stores, Browse, allocation failures and two pages at
// once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/LFile.h"
#include "foundation/LRegistry.h"
#include "options_support.h"
#include "ui_plugin/OemSaveAsPrompt.h"
#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/shell_folders.h"
#include "winplat/testing.h"

namespace {

using uitest::OptionsPage;

// Returns the folder the shell reports for CSIDL_PERSONAL, read into a zeroed 260-character
// buffer. The cases below expect a stored name whose folder is missing, or which has no folder at
// all, to be shown inside this folder.
std::u16string Documents()
{
    WCHAR path[260] = {};
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, path);
    return path;
}

// Stores a value with exactly the byte count given, so a REG_SZ can be written without its
// terminating zero. The ASSERT returns only from this helper, not from the test that calls it.
void WriteRaw(const char16_t* name, DWORD type, const void* data, DWORD size)
{
    HKEY key = nullptr;
    // RegCreateKeyExW also creates the settings key when it is absent, so a value can be written
    // right after DeleteSettings.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, uitest::kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

// Removes the whole settings key with its values, so each case starts with nothing stored.
void DeleteSettings() { LRegDeleteTree(HKEY_CURRENT_USER, uitest::kSettingsKey); }

TEST(OptionsPage, InitBuildsTheRecordsTheCommonUiTakes)
{
    HINSTANCE instance = uitest::UseTestInstance();
    // PaperSize 6 is stored before INIT so that the combo box's first selection can be checked
    // further down.
    uitest::WriteDwordValue(u"PaperSize", 6);
    OptionsPage page;
    ASSERT_EQ(page.Init(), S_OK);
    ASSERT_NE(page.page, nullptr);
    // INIT passes the handle of the page it added back through info.Result.
    EXPECT_EQ(page.info.Result, reinterpret_cast<ULONG_PTR>(page.page));

    // The record the page was added with; every field checked below was filled in by INIT.
    const COMPROPSHEETUI* ui = winplat::GetComPropPageRecord(page.page);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->cbSize, 128);
    EXPECT_EQ(ui->Flags, CPSUIF_UPDATE_PERMISSION);
    EXPECT_EQ(ui->hInstCaller, instance);
    EXPECT_EQ(std::u16string(ui->pCallerName), u"Qorvel PDF");
    EXPECT_EQ(std::u16string(ui->pOptItemName), u"PDF Format");
    EXPECT_EQ(ui->pHelpFile, nullptr);
    EXPECT_EQ(ui->pfnCallBack, &OptionsPageCallback);
    EXPECT_EQ(ui->cOptItem, 3);
    EXPECT_EQ(ui->cDlgPage, 1);
    EXPECT_EQ(ui->IconID, 64062u);
    EXPECT_EQ(ui->CallerVersion, 0x0100);
    EXPECT_EQ(ui->OptItemVersion, 0x0100);
    // UserData ties the page back to the sheet, the OEM parameters and the sheet function that
    // INIT was given in info.
    auto* record = reinterpret_cast<const OptionsPageRecord*>(ui->UserData);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->hComPropSheet, page.sheet);
    EXPECT_EQ(record->resultHandle, nullptr);
    EXPECT_EQ(record->psParam, &page.psParam);
    EXPECT_EQ(record->pfnComPropSheet, winplat::ComPropSheetFunction);

    const DLGPAGE& dlg = ui->pDlgPage[0];
    EXPECT_EQ(dlg.cbSize, 40);
    EXPECT_EQ(dlg.Flags, 0);
    EXPECT_EQ(dlg.DlgProc, nullptr);
    EXPECT_EQ(std::u16string(dlg.pTabName), u"Printer Settings");
    // The tab name is allocated from the OEM heap at 520 bytes, room for 260 UTF-16 characters,
    // not at the length of its text.
    EXPECT_EQ(HeapSize(page.heap, 0, dlg.pTabName), 520u);
    EXPECT_EQ(dlg.IconID, 64062u);
    EXPECT_EQ(dlg.DlgTemplateID, 0xFFFF);

    // One row per item, in the order INIT builds them: edit box, two-state format choice, paper
    // combo box.
    struct ItemCase {
        const char16_t* name;
        DWORD flags;
        BYTE type;
        WORD count;
        BYTE userItemId;
    };
    const ItemCase expected[] = {
        {u"Filename", OPTIF_EXT_IS_EXTPUSH, TVOT_EDITBOX, 2, 209},
        {u"Save As", OPTIF_CALLBACK, TVOT_2STATES, 2, 211},
        {u"Paper size", 0, TVOT_COMBOBOX, 13, 213},
    };
    for (int i = 0; i < 3; ++i) {
        const OPTITEM& item = ui->pOptItem[i];
        EXPECT_EQ(item.cbSize, 88) << i;
        EXPECT_EQ(item.Level, 1) << i;
        EXPECT_EQ(item.DlgPageIdx, 0) << i;
        EXPECT_EQ(item.DMPubID, 0) << i;
        EXPECT_EQ(std::u16string(item.pName), expected[i].name) << i;
        // Item names are allocated at their exact size. For "Filename", 8 characters plus the
        // terminator at 2 bytes each gives 18 bytes.
        EXPECT_EQ(HeapSize(page.heap, 0, item.pName), (std::u16string(item.pName).size() + 1) * 2) << i;
        EXPECT_EQ(item.Flags, expected[i].flags) << i;
        EXPECT_EQ(item.UserItemID, expected[i].userItemId) << i;
        ASSERT_NE(item.pOptType, nullptr);
        EXPECT_EQ(item.pOptType->cbSize, 48) << i;
        EXPECT_EQ(item.pOptType->Type, expected[i].type) << i;
        EXPECT_EQ(item.pOptType->Count, expected[i].count) << i;
        EXPECT_EQ(item.pOptType->Style, 0) << i;
        // Each of the Count option parameters of every item carries the same record size.
        for (WORD p = 0; p < item.pOptType->Count; ++p)
            EXPECT_EQ(item.pOptType->pOptParam[p].cbSize, 48) << i << " " << p;
    }
    const OPTITEM& name = ui->pOptItem[0];
    EXPECT_EQ(name.pOptType->pOptParam[1].IconID, 260u);
    // The edit box's selection buffer holds 520 bytes, so it takes at most 259 characters plus the
    // terminator, as a later test shows.
    EXPECT_EQ(HeapSize(page.heap, 0, name.pSel), 520u);
    // The Browse button is the edit box's extension. It uses the page's callback, so pressing it
    // runs the same function as the page's other events.
    auto* push = static_cast<const EXTPUSH*>(name.pExt);
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->cbSize, 64);
    EXPECT_EQ(push->Flags, EPF_NO_DOT_DOT_DOT);
    EXPECT_EQ(std::u16string(push->pTitle), u"Browse...");
    EXPECT_EQ(push->pfnCallBack, &OptionsPageCallback);
    EXPECT_EQ(push->IconID, 0u);
    const OPTITEM& format = ui->pOptItem[1];
    EXPECT_EQ(std::u16string(format.pOptType->pOptParam[0].pData), u"Text format");
    EXPECT_EQ(std::u16string(format.pOptType->pOptParam[1].pData), u"Image format");
    EXPECT_EQ(format.pOptType->pOptParam[0].IconID, 0u);

    // Items() reads the page back through the common-UI fake, which is how most checks from here
    // on see the selections and texts.
    std::vector<winplat::ComPropItemView> items = page.Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].states,
              (std::vector<std::u16string>{u"A0", u"A1", u"A2", u"A3", u"A4", u"A5", u"A6", u"A7", u"Statement",
                                           u"Letter", u"Legal", u"Ledger", u"Tabloid"}));
    // sel is an index into both lists. The stored PaperSize 6 is the sixth value, so the selection
    // is index 5.
    EXPECT_EQ(items[2].values, (std::vector<LPARAM>{1, 2, 3, 4, 5, 6, 7, 8, 17, 18, 19, 20, 21}));
    EXPECT_EQ(items[2].sel, 5);  // PaperSize 6: A5

    // The sheet's title and the other reasons.
    PROPSHEETUI_INFO_HEADER header{};
    // The same info answers the other reasons: GET_INFO_HEADER fills the title and sets Result to
    // 1.
    page.info.Reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
    EXPECT_EQ(AddOptionsPage(&page.info, reinterpret_cast<LPARAM>(&header)), S_OK);
    EXPECT_EQ(std::u16string(header.pTitle), u"Qorvel PDF Page");
    EXPECT_EQ(page.info.Result, 1u);
    // SET_RESULT copies the result's Result into info.Result: 7 in, 7 out.
    SETRESULT_INFO result{};
    result.Result = 7;
    page.info.Reason = PROPSHEETUI_REASON_SET_RESULT;
    EXPECT_EQ(AddOptionsPage(&page.info, reinterpret_cast<LPARAM>(&result)), S_OK);
    EXPECT_EQ(page.info.Result, 7u);
    // GET_ICON reports no icon with Result 0.
    page.info.Reason = PROPSHEETUI_REASON_GET_ICON;
    EXPECT_EQ(AddOptionsPage(&page.info, 0), S_OK);
    EXPECT_EQ(page.info.Result, 0u);
    // A copy with another Version is refused with E_FAIL. SetLastError(0) first makes sure the
    // ERROR_INVALID_PARAMETER seen afterwards was set by this call.
    PROPSHEETUI_INFO wrong = page.info;
    wrong.Version = 0x0200;
    SetLastError(0);
    EXPECT_EQ(AddOptionsPage(&wrong, 0), E_FAIL);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A null info is refused in the same way.
    EXPECT_EQ(AddOptionsPage(nullptr, 0), E_FAIL);
}

TEST(OptionsPage, FirstValuesComeFromTheSettings)
{
    uitest::UseTestInstance();
    // Gives the "existing folder" case a folder that is really there.
    ASSERT_TRUE(LFile::CreateFolder(u"C:\\Out"));
    std::u16string documents = Documents();
    // 260 characters fill the whole 520-byte value, leaving no terminator.
    std::u16string unterminatedName(260, u'a');
    // The only nonzero character of these flags is the 260th. The flags are stored unterminated,
    // and the page is expected to show format 0, so that last character is not taken.
    std::u16string unterminatedFlags = std::u16string(259, u'0') + u"1";
    struct Case {
        const char* name;
        bool hasName;
        std::u16string nameValue;
        bool nameTerminated;
        std::u16string shownName;
        bool hasFlags;
        std::u16string flags;
        bool flagsTerminated;
        LONG format;
        bool hasPaper;
        DWORD paper;
        LONG paperIndex;
    };
    // Paper ids map to indexes through the value list: 5 is index 4, 21 is index 12, and 13 or 22
    // are not in the list, giving -1. With nothing stored the index is 4. A missing folder or a
    // bare name puts the file name under Documents. The unterminated name is cut to 259
    // characters.
    const Case cases[] = {
        {"nothing stored: A4", false, u"", true, u"", false, u"", true, 0, false, 0, 4},
        {"existing folder", true, u"C:\\Out\\a.pdf", true, u"C:\\Out\\a.pdf", true, u"000000000001", true, 1, true,
         5, 4},
        {"missing folder", true, u"C:\\Gone\\b.pdf", true, documents + u"\\b.pdf", true, u"3", true, 1, true, 13,
         -1},
        {"bare name", true, u"c.pdf", true, documents + u"\\c.pdf", true, u"abc", true, 0, true, 22, -1},
        {"unterminated values", true, unterminatedName, false,
         // 260 characters without terminator: the 260th is not read.
         (documents + u"\\" + unterminatedName).substr(0, 259), true, unterminatedFlags, false, 0, true, 21, 12},
    };
    for (const Case& c : cases) {
        DeleteSettings();
        uitest::WriteDwordValue(u"prompt", 1);  // the key exists in every case
        // The size in bytes is the character count, plus one for the terminator when there is one,
        // times 2. The unterminated name is 260 characters and so 520 bytes.
        if (c.hasName)
            WriteRaw(u"PrintDefaultFileName", REG_SZ, c.nameValue.c_str(),
                     static_cast<DWORD>((c.nameValue.size() + (c.nameTerminated ? 1 : 0)) * 2));
        if (c.hasFlags)
            WriteRaw(u"flags", REG_SZ, c.flags.c_str(),
                     static_cast<DWORD>((c.flags.size() + (c.flagsTerminated ? 1 : 0)) * 2));
        if (c.hasPaper)
            uitest::WriteDwordValue(u"PaperSize", c.paper);
        OptionsPage page;
        ASSERT_EQ(page.Init(), S_OK) << c.name;
        std::vector<winplat::ComPropItemView> items = page.Items();
        ASSERT_EQ(items.size(), 3u) << c.name;
        EXPECT_EQ(uitest::Utf8(items[0].text), uitest::Utf8(c.shownName)) << c.name;
        EXPECT_EQ(items[1].sel, c.format) << c.name;
        EXPECT_EQ(items[2].sel, c.paperIndex) << c.name;
    }
}

TEST(OptionsPage, MissingSettingsKeyStillGivesAPageWithTheDefaults)
{
    uitest::UseTestInstance();
    // The key is gone altogether, not only its values. The page still gets the same defaults as
    // "nothing stored": empty name, format 0, paper index 4.
    DeleteSettings();
    OptionsPage page;
    ASSERT_EQ(page.Init(), S_OK);
    ASSERT_NE(page.page, nullptr);
    std::vector<winplat::ComPropItemView> items = page.Items();
    EXPECT_EQ(items[0].text, u"");
    EXPECT_EQ(items[1].sel, 0);
    EXPECT_EQ(items[2].sel, 4);
    // Reading the settings leaves no registry key open, even though the key could not be found.
    EXPECT_EQ(winplat::test::CountOpenRegistryKeys(), 0u);
}

TEST(OptionsPage, OkStoresTheItemsWithExactBytes)
{
    uitest::UseTestInstance();
    struct Case {
        const char* name;
        std::u16string text;
        LONG format;
        LONG paper;  // an index, -1 for none
        const char* flags;
        bool paperWritten;
        DWORD paperId;
    };
    // paperId is the value at the chosen index: index 5 is 6, index 12 is 21, and index 9 is 18.
    // When no paper is selected, the stored 13 must come back unchanged.
    const Case cases[] = {
        {"text set, image, A5", u"C:\\Out\\x.pdf", 1, 5, "000000000001", true, 6},
        {"text set, text, Tabloid", u"C:\\Out\\y.pdf", 0, 12, "000000000000", true, 21},
        {"text empty, image, none", u"", 1, -1, "000000000001", false, 0},
        {"text empty, text, Letter", u"", 0, 9, "000000000000", true, 18},
    };
    for (const Case& c : cases) {
        DeleteSettings();
        // 13 is not in the paper value list, so the combo box starts with no selection unless a
        // case picks one.
        uitest::WriteDwordValue(u"PaperSize", 13);  // B4: nothing selected
        OptionsPage page;
        ASSERT_EQ(page.Init(), S_OK);
        if (!c.text.empty())
            ASSERT_TRUE(winplat::SetComPropItemText(page.page, 0, c.text.c_str()));
        ASSERT_TRUE(winplat::SelectComPropItem(page.page, 1, c.format));
        if (c.paper >= 0)
            ASSERT_TRUE(winplat::SelectComPropItem(page.page, 2, c.paper));
        // Empties the results recorded so far, so that only the one Apply produces is counted.
        winplat::TakeComPropSheetResults(page.sheet);
        EXPECT_EQ(winplat::ApplyComPropPage(page.page), 0) << c.name;
        std::vector<winplat::ComPropSheetResult> results = winplat::TakeComPropSheetResults(page.sheet);
        ASSERT_EQ(results.size(), 1u) << c.name;
        EXPECT_EQ(results[0].handle, nullptr);
        EXPECT_EQ(results[0].result, CPSUI_OK);

        uitest::RawValue name = uitest::ReadValue(u"PrintDefaultFileName");
        uitest::RawValue file = uitest::ReadValue(u"FileName");
        // An empty name writes neither value. A set name writes PrintDefaultFileName and FileName
        // with the same bytes.
        EXPECT_EQ(name.present, !c.text.empty()) << c.name;
        EXPECT_EQ(file.present, !c.text.empty()) << c.name;
        if (!c.text.empty()) {
            EXPECT_EQ(name.type, static_cast<DWORD>(REG_SZ));
            EXPECT_EQ(name.bytes, uitest::TextBytes(c.text)) << c.name;
            EXPECT_EQ(file.bytes, uitest::TextBytes(c.text)) << c.name;
        }
        uitest::RawValue flags = uitest::ReadValue(u"flags");
        EXPECT_EQ(flags.type, static_cast<DWORD>(REG_SZ));
        // The expected flags are widened character by character from ASCII. The twelfth character
        // is 1 for the image format and 0 for the text format.
        std::u16string expectedFlags;
        for (const char* p = c.flags; *p; ++p)
            expectedFlags.push_back(static_cast<char16_t>(*p));
        EXPECT_EQ(flags.bytes, uitest::TextBytes(expectedFlags)) << c.name;
        uitest::RawValue paper = uitest::ReadValue(u"PaperSize");
        EXPECT_EQ(paper.type, static_cast<DWORD>(REG_DWORD));
        // When no paper was selected, PaperSize must still hold the 13 stored before INIT.
        EXPECT_EQ(paper.bytes, uitest::DwordBytes(c.paperWritten ? c.paperId : 13)) << c.name;
        EXPECT_EQ(winplat::test::CountOpenRegistryKeys(), 0u) << c.name;
    }
}

// The edit box holds what its buffer holds.
TEST(OptionsPage, TheEditedNameIsBoundedByItsBuffer)
{
    uitest::UseTestInstance();
    OptionsPage page;
    ASSERT_EQ(page.Init(), S_OK);
    std::u16string longName(400, u'z');
    // Sets 400 characters; the item keeps only what its 260-character buffer can hold.
    ASSERT_TRUE(winplat::SetComPropItemText(page.page, 0, longName.c_str()));
    EXPECT_EQ(page.Items()[0].text.size(), 259u);
    // Setting the text marks the item as changed.
    EXPECT_NE(page.Items()[0].flags & OPTIF_CHANGED, 0u);
    winplat::ApplyComPropPage(page.page);
    // 259 characters plus the terminator, at 2 bytes each, make 520 bytes, so Apply stores the cut
    // name.
    EXPECT_EQ(uitest::ReadValue(u"FileName").bytes.size(), 520u);
}

// Every allocation of INIT failing in turn: no page, no key left open.
TEST(OptionsPage, AnAllocationFailingAtEachStepGivesNoPage)
{
    uitest::UseTestInstance();
    // A stored name makes INIT take the path that reads it, so that path's allocations are counted
    // and failed too.
    uitest::WriteTextValue(u"PrintDefaultFileName", u"C:\\a.pdf");
    // One INIT that succeeds tells how many heap allocations INIT makes. Each of them is then
    // failed in turn.
    size_t before = winplat::test::CountHeapAllocations();
    {
        OptionsPage page;
        ASSERT_EQ(page.Init(), S_OK);
    }
    size_t steps = winplat::test::CountHeapAllocations() - before;
    ASSERT_GT(steps, 10u);
    // FailHeapAllocation(n) makes the nth allocation fail. Passing 0 turns failing off again
    // before the checks.
    for (size_t n = 1; n <= steps; ++n) {
        OptionsPage page;
        winplat::test::FailHeapAllocation(n);
        EXPECT_EQ(page.Init(), E_OUTOFMEMORY) << "allocation " << n;
        winplat::test::FailHeapAllocation(0);
        // After a failure INIT reports no page in Result, and the sheet holds no page for this
        // object.
        EXPECT_EQ(page.info.Result, 0u) << "allocation " << n;
        EXPECT_EQ(page.page, nullptr) << "allocation " << n;
        EXPECT_EQ(winplat::test::CountOpenRegistryKeys(), 0u) << "allocation " << n;
        // DESTROY after a failed INIT finds nothing to free.
    }
    // Strings that cannot shrink keep their larger buffers.
    winplat::test::FailHeapReAlloc(true);
    // With HeapReAlloc failing, INIT still succeeds, and the names keep their text in the larger
    // buffers.
    OptionsPage page;
    EXPECT_EQ(page.Init(), S_OK);
    winplat::test::FailHeapReAlloc(false);
    EXPECT_EQ(page.Items()[0].name, u"Filename");
}

TEST(OptionsPage, HeapHelpersLeaveNothingBehindOnFailure)
{
    HINSTANCE instance = uitest::UseTestInstance();
    // A heap of its own, so that the blocks left behind by each helper can be counted.
    HANDLE heap = HeapCreate(0, 0, 0);
    // The second allocation fails inside CreateOptType. The block it took first must be freed
    // again, which leaves the heap empty.
    winplat::test::FailHeapAllocation(2);
    EXPECT_EQ(CreateOptType(heap, 3), nullptr);
    EXPECT_EQ(winplat::test::CountHeapBlocks(heap), 0u);
    // LoadStringToHeap gives null and leaves no block behind.
    EXPECT_EQ(LoadStringToHeap(heap, instance, 42), nullptr);
    EXPECT_EQ(winplat::test::CountHeapBlocks(heap), 0u);
    // String 13 has 9 characters. With the terminator that is 10 characters, or 20 bytes, so the
    // buffer ends at the string's exact size.
    LPWSTR text = LoadStringToHeap(heap, instance, 13);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(HeapSize(heap, 0, text), 20u);
    // CreateOptItems sets the record size in every item it allocates, including the last one.
    POPTITEM items = CreateOptItems(heap, 2);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items[1].cbSize, 88);
    HeapDestroy(heap);
}

// Each page keeps its own paper names: closing either first leaves the
// other's whole.
TEST(OptionsPage, TwoPagesClosedInEitherOrder)
{
    uitest::UseTestInstance();
    // Runs once closing the first page and once closing the second, since both pages are built
    // from the same string table.
    for (bool firstFirst : {true, false}) {
        OptionsPage first;
        OptionsPage second;
        ASSERT_EQ(first.Init(), S_OK);
        ASSERT_EQ(second.Init(), S_OK);
        OptionsPage& closed = firstFirst ? first : second;
        OptionsPage& open = firstFirst ? second : first;
        // Close sends DESTROY, destroys that page's sheet and then destroys its heap.
        closed.Close();
        std::vector<winplat::ComPropItemView> items = open.Items();
        // The open page still reads all 13 paper names, so none of them lived in the closed page's
        // heap.
        ASSERT_EQ(items[2].states.size(), 13u);
        EXPECT_EQ(items[2].states[12], u"Tabloid");
        // Index 0 holds paper value 1, so Apply stores 1.
        ASSERT_TRUE(winplat::SelectComPropItem(open.page, 2, 0));
        winplat::ApplyComPropPage(open.page);
        EXPECT_EQ(uitest::ReadValue(u"PaperSize").bytes, uitest::DwordBytes(1));
    }
}

TEST(OptionsPage, BrowseTakesTheStoredNameWhenThereIsOne)
{
    uitest::UseTestInstance();
    struct Case {
        const char* name;
        bool stored;
        LONG action;
    };
    // With nothing stored, Browse returns ACTION_NONE and keeps the typed text. With a stored
    // name, it copies that name into the edit box and asks for exactly one reinit of the items.
    const Case cases[] = {{"buffer empty", false, CPSUICB_ACTION_NONE},
                          {"buffer set", true, CPSUICB_ACTION_REINIT_ITEMS}};
    for (const Case& c : cases) {
        DeleteSettings();
        // Makes sure the settings key exists while holding no PrintDefaultFileName.
        uitest::WriteDwordValue(u"prompt", 1);
        OptionsPage page;
        ASSERT_EQ(page.Init(), S_OK);
        ASSERT_TRUE(winplat::SetComPropItemText(page.page, 0, u"C:\\typed.pdf"));
        // The name is stored only after INIT, so the test sees what Browse reads when the button
        // is pushed.
        if (c.stored)
            uitest::WriteTextValue(u"PrintDefaultFileName", u"C:\\Out\\chosen.pdf");
        EXPECT_EQ(winplat::PushComPropItemButton(page.page, 0), c.action) << c.name;
        EXPECT_EQ(page.Items()[0].text, c.stored ? u"C:\\Out\\chosen.pdf" : u"C:\\typed.pdf") << c.name;
        EXPECT_EQ(winplat::CountComPropReinits(page.page), c.stored ? 1u : 0u) << c.name;
        // OemGetBrowseResult returns what the last Browse read, which is empty when nothing was
        // stored.
        EXPECT_EQ(std::u16string(OemGetBrowseResult()), c.stored ? u"C:\\Out\\chosen.pdf" : u"") << c.name;
    }
}

// The Browse program stores its choice after Browse read the value: OK
// takes it unless the user typed a name since.
TEST(OptionsPage, OkTakesTheBrowseProgramsLaterChoice)
{
    uitest::UseTestInstance();
    struct Case {
        const char* name;
        bool edited;
        std::u16string stored;
    };
    const Case cases[] = {
        {"left alone", false, u"C:\\Later\\pick.pdf"},
        {"edited after Browse", true, u"C:\\typed.pdf"},
    };
    for (const Case& c : cases) {
        DeleteSettings();
        // The name is in a folder that exists, so INIT shows it unchanged rather than moving it
        // under Documents.
        uitest::WriteTextValue(u"PrintDefaultFileName", u"C:\\Out\\old.pdf");
        // The folder may already exist from an earlier test, so either outcome is accepted.
        ASSERT_TRUE(LFile::CreateFolder(u"C:\\Out") || LFile::Exists(u"C:\\Out"));
        OptionsPage page;
        ASSERT_EQ(page.Init(), S_OK);
        // Browse reads the old name into the edit box before the later choice is stored.
        winplat::PushComPropItemButton(page.page, 0);
        EXPECT_EQ(page.Items()[0].text, u"C:\\Out\\old.pdf");
        if (c.edited)
            winplat::SetComPropItemText(page.page, 0, u"C:\\typed.pdf");
        // The program answers its dialog now.
        uitest::WriteTextValue(u"PrintDefaultFileName", u"C:\\Later\\pick.pdf");
        // Apply writes the same name to FileName and PrintDefaultFileName: the later stored choice
        // when the box was left alone, the typed name when it was edited after Browse.
        winplat::ApplyComPropPage(page.page);
        EXPECT_EQ(uitest::ReadValue(u"FileName").bytes, uitest::TextBytes(c.stored)) << c.name;
        EXPECT_EQ(uitest::ReadValue(u"PrintDefaultFileName").bytes, uitest::TextBytes(c.stored)) << c.name;
    }
}

}  // namespace
