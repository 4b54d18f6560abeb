// The document events: the registry bytes each path leaves, the save-as
// dialog and its hook, print to file, deleting cancelled jobs, and the
// event filter.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/LFile.h"
#include "ui_plugin/COemUI2.h"
#include "ui_plugin/OemDocumentEvent.h"
#include "ui_plugin/OemUIEntryPoints.h"
#include "ui_support.h"
#include "winplat/errors.h"
#include "winplat/file.h"
#include "winplat/shell_folders.h"
#include "winplat/testing.h"
#include "winplat/windows.h"

namespace {

using uitest::DwordBytes;
using uitest::RawValue;
using uitest::ReadValue;
using uitest::TextBytes;

// The fixed part of the print-to-file message, up to the PDF path; the test adds the path and a
// full stop.
const std::u16string kPrintToFileMessage =
    u"Qorvel PDF detected that the \"Print to file\" option was checked during print setup.  This option is used "
    u"by physical printers to create raw printer files, which are not used by Qorvel PDF.  It is not necessary to "
    u"check this option to create PDFs.\r\n\r\nYour PDF will be saved at ";

// Each test gets a fake printer opened as printer_, an empty dialog script, a cleared window-call
// log and the folder C:\out; TearDown closes the printer.
class DocumentEventTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uitest::UseTestInstance();
        winplat::ResetDialogScript();
        // Discards the window calls made so far, so the hook tests see only their own.
        winplat::TakeWindowCalls();
        winplat::AddFakePrinter(u"Vellum");
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Vellum"), &printer_, nullptr));
        CreateDirectoryW(u"C:\\out", nullptr);
    }
    void TearDown() override { ClosePrinter(printer_); }

    // Calls OemDocumentEvent and answers the result it wrote; the result starts at 99 so that one
    // left unwritten shows as 99.
    INT Event(INT event, ULONG inSize, PVOID in, ULONG outSize = 0, PVOID out = nullptr)
    {
        INT result = 99;
        OemDocumentEvent(printer_, nullptr, event, inSize, in, outSize, out, &result);
        return result;
    }
    // STARTDOCPRE takes the address of a DOCINFOW pointer, so the input size is that of a pointer;
    // a null output means the document is not printed to a file.
    INT StartDocPre(const char16_t* name, const char16_t* output = nullptr)
    {
        DOCINFOW info{};
        info.cbSize = sizeof info;
        info.lpszDocName = name;
        info.lpszOutput = output;
        DOCINFOW* pointer = &info;
        return Event(DOCUMENTEVENT_STARTDOCPRE, sizeof pointer, &pointer);
    }
    // STARTDOCPOST takes the job id itself as its input.
    INT StartDocPost(DWORD job) { return Event(DOCUMENTEVENT_STARTDOCPOST, sizeof job, &job); }
    // Queues the answer for the next Save As dialog. ok false is the user cancelling. An empty
    // path accepts the proposed name unchanged, as ProposalTest relies on.
    void QueueSaveAs(bool ok, const std::u16string& path = u"")
    {
        winplat::DialogAnswer answer;
        answer.ok = ok;
        answer.text = path;
        winplat::QueueDialogAnswer(winplat::DialogKind::SaveFile, answer);
    }
    // Queues the answer for the next message box; only IDCANCEL counts as not ok.
    void QueueMessage(int button)
    {
        winplat::DialogAnswer answer;
        answer.ok = button != IDCANCEL;
        answer.button = button;
        winplat::QueueDialogAnswer(winplat::DialogKind::MessageBox, answer);
    }
    // The Documents folder as the platform resolves it; under the test isolation it lies inside
    // the test's own root.
    static std::u16string Documents()
    {
        WCHAR path[260] = {};
        SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, path);
        return path;
    }
    // Creates or empties the file; the ASSERT in this void helper ends only the helper, not the
    // calling test.
    static void MakeFile(const char16_t* path)
    {
        HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
    }

    HANDLE printer_ = nullptr;
};

// expected may begin with <docs>, which is replaced by the Documents folder before comparing.
struct ProposalCase {
    const char* name;
    const char16_t* documentName;  // null: none
    const char16_t* defaultName;   // PrintDefaultFileName, null: missing
    std::u16string expected;       // "<docs>" stands for the Documents folder
};

// Lets GoogleTest print the case name instead of the struct's bytes when a case fails.
void PrintTo(const ProposalCase& c, std::ostream* os) { *os << c.name; }

class ProposalTest : public DocumentEventTest, public ::testing::WithParamInterface<ProposalCase> {};

// Accepting the proposal unchanged stores it as a REG_SZ FileName, with Cancel 0, Tcf "0",
// LayoutLock "1" and an empty DeleteFile.
TEST_P(ProposalTest, ProposesAndStoresTheChosenName)
{
    const ProposalCase& c = GetParam();
    if (c.defaultName)
        uitest::WriteTextValue(u"PrintDefaultFileName", c.defaultName);
    std::u16string expected = c.expected;
    if (expected.compare(0, 6, u"<docs>") == 0)
        expected = Documents() + expected.substr(6);
    QueueSaveAs(true);
    EXPECT_EQ(StartDocPre(c.documentName), DOCUMENTEVENT_SUCCESS);
    std::vector<winplat::DialogRecord> shown = winplat::TakeDialogRecord();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, expected);
    // No proposal is longer than 258 characters.
    EXPECT_LE(expected.size(), 258u);
    EXPECT_EQ(shown[0].caption, u"Save As");
    EXPECT_TRUE(shown[0].ok);
    RawValue fileName = ReadValue(u"FileName");
    EXPECT_EQ(fileName.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(fileName.bytes, TextBytes(expected));
    EXPECT_EQ(ReadValue(u"Cancel").bytes, DwordBytes(0));
    EXPECT_EQ(ReadValue(u"Tcf").bytes, TextBytes(u"0"));
    EXPECT_EQ(ReadValue(u"LayoutLock").bytes, TextBytes(u"1"));
    EXPECT_EQ(ReadValue(u"DeleteFile").bytes, TextBytes(u""));
}

const std::u16string kLongName(300, u'a');

INSTANTIATE_TEST_SUITE_P(
    Names, ProposalTest,
    ::testing::Values(
        ProposalCase{"word_prefix", u"Microsoft Word - Report.docx", u"C:\\out\\default.pdf", u"C:\\out\\Report.pdf"},
        ProposalCase{"first_dot_ends_the_title", u"Budget.2024.xlsx", u"C:\\out\\default.pdf", u"C:\\out\\Budget.pdf"},
        ProposalCase{"colon_takes_the_default", u"http://example.com/page", u"C:\\out\\default.pdf",
                     u"C:\\out\\default.pdf"},
        ProposalCase{"no_name_takes_the_default", nullptr, u"C:\\out\\default.pdf", u"C:\\out\\default.pdf"},
        ProposalCase{"name_of_300_characters_is_shortened", kLongName.c_str(), u"C:\\out\\default.pdf",
                     u"C:\\out\\" + std::u16string(247, u'a') + u".pdf"},
        ProposalCase{"bar_and_question_mark_are_dropped", u"Q1|Q2?.txt", u"C:\\out\\default.pdf",
                     u"C:\\out\\Q1Q2.pdf"},
        ProposalCase{"nothing_left_takes_the_default", u"|?*", u"C:\\out\\default.pdf", u"C:\\out\\default.pdf"},
        ProposalCase{"no_default_folder_takes_documents", u"Report", nullptr, u"<docs>\\Report.pdf"},
        ProposalCase{"no_name_no_default_is_untitled", nullptr, nullptr, u"<docs>\\Untitled.pdf"},
        ProposalCase{"default_without_folder_goes_to_documents", nullptr, u"plain.pdf", u"<docs>\\plain.pdf"}),
    [](const ::testing::TestParamInfo<ProposalCase>& info) { return info.param.name; });

// A null DOCINFOW pointer and no input at all are both taken as a document with no name and no
// output, so both times the default is proposed.
TEST_F(DocumentEventTest, NullDocumentInfoMeansNoNameAndNoOutput)
{
    uitest::WriteTextValue(u"PrintDefaultFileName", u"C:\\out\\default.pdf");
    QueueSaveAs(true);
    DOCINFOW* none = nullptr;
    EXPECT_EQ(Event(DOCUMENTEVENT_STARTDOCPRE, sizeof none, &none), DOCUMENTEVENT_SUCCESS);
    QueueSaveAs(true);
    EXPECT_EQ(Event(DOCUMENTEVENT_STARTDOCPRE, 0, nullptr), DOCUMENTEVENT_SUCCESS);
    std::vector<winplat::DialogRecord> shown = winplat::TakeDialogRecord();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, u"C:\\out\\default.pdf");
    EXPECT_EQ(shown[1].text, u"C:\\out\\default.pdf");
}

// prompt -1 leaves the value unwritten; fileName says whether a FileName is stored beforehand;
// dialog says whether Save As must appear.
struct PromptCase {
    const char* name;
    int prompt;  // -1: missing
    bool fileName;
    bool dialog;
};

void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class PromptTest : public DocumentEventTest, public ::testing::WithParamInterface<PromptCase> {};

// From the cases, the dialog is skipped only when prompt is 0 and a FileName is stored; FileName
// is then kept and Tcf is not written.
TEST_P(PromptTest, ShowsTheDialogUnlessTold)
{
    const PromptCase& c = GetParam();
    if (c.prompt >= 0)
        uitest::WriteDwordValue(u"prompt", static_cast<DWORD>(c.prompt));
    if (c.fileName)
        uitest::WriteTextValue(u"FileName", u"C:\\out\\kept.pdf");
    QueueSaveAs(true, u"C:\\out\\chosen.pdf");
    EXPECT_EQ(StartDocPre(u"Report"), DOCUMENTEVENT_SUCCESS);
    EXPECT_EQ(winplat::TakeDialogRecord().size(), c.dialog ? 1u : 0u);
    std::u16string expected = c.dialog ? u"C:\\out\\chosen.pdf" : u"C:\\out\\kept.pdf";
    EXPECT_EQ(ReadValue(u"FileName").bytes, TextBytes(expected));
    EXPECT_EQ(ReadValue(u"Tcf").present, c.dialog);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PromptTest,
    ::testing::Values(PromptCase{"missing_empty", -1, false, true}, PromptCase{"missing_set", -1, true, true},
                      PromptCase{"zero_empty", 0, false, true}, PromptCase{"zero_set", 0, true, false},
                      PromptCase{"one_empty", 1, false, true}, PromptCase{"one_set", 1, true, true}),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return info.param.name; });

// A prompt stored as the text "0" instead of a DWORD does not count as 0, so the dialog still
// appears.
TEST_F(DocumentEventTest, PromptOfAnotherTypeStillAsks)
{
    uitest::WriteTextValue(u"prompt", u"0");
    uitest::WriteTextValue(u"FileName", u"C:\\out\\kept.pdf");
    QueueSaveAs(true);
    StartDocPre(u"Report");
    EXPECT_EQ(winplat::TakeDialogRecord().size(), 1u);
}

// With no active window, the dialog has no owner and runs the hook. The hook makes the dialog
// topmost, brings it to the top and gives it focus, in that order.
TEST_F(DocumentEventTest, WithoutAnActiveWindowTheHookBringsTheDialogForward)
{
    QueueSaveAs(true);
    StartDocPre(u"Report");
    std::vector<winplat::DialogRecord> shown = winplat::TakeDialogRecord();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, nullptr);
    EXPECT_EQ(shown[0].flags, static_cast<DWORD>(OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING));
    std::vector<winplat::WindowCall> calls = winplat::TakeWindowCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "SetWindowPos");
    EXPECT_EQ(calls[0].insertAfter, HWND_TOPMOST);
    EXPECT_EQ(calls[0].flags, static_cast<UINT>(SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_TRUE(calls[0].topmost);
    EXPECT_EQ(calls[1].name, "BringWindowToTop");
    EXPECT_EQ(calls[2].name, "SetFocus");
    // The dialog itself, the hook window's parent, is what is brought forward.
    EXPECT_EQ(calls[1].window, calls[0].window);
    EXPECT_EQ(calls[2].window, calls[0].window);
    EXPECT_NE(calls[0].window, nullptr);
}

// An active window becomes the owner, and with only OFN_EXPLORER set no hook runs, so no window
// calls are logged.
TEST_F(DocumentEventTest, WithAnActiveWindowTheDialogIsOwnedAndUnhooked)
{
    HWND application = winplat::CreateFakeWindow(nullptr, u"Application");
    SetActiveWindow(application);
    QueueSaveAs(true);
    StartDocPre(u"Report");
    std::vector<winplat::DialogRecord> shown = winplat::TakeDialogRecord();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, application);
    EXPECT_EQ(shown[0].flags, static_cast<DWORD>(OFN_EXPLORER));
    EXPECT_TRUE(winplat::TakeWindowCalls().empty());
    SetActiveWindow(nullptr);
    DestroyWindow(application);
}

// The hook answers 0 for every message. Only WM_INITDIALOG makes the three calls, and they go to
// the parent of the window it was given.
TEST_F(DocumentEventTest, HookAnswersZeroForEveryMessage)
{
    HWND dialog = winplat::CreateFakeWindow(nullptr, u"Save As");
    HWND child = winplat::CreateFakeWindow(dialog, u"");
    EXPECT_EQ(SaveDialogHookProc(child, WM_COMMAND, 0, 0), 0u);
    EXPECT_TRUE(winplat::TakeWindowCalls().empty());
    EXPECT_EQ(SaveDialogHookProc(child, WM_INITDIALOG, 0, 0), 0u);
    std::vector<winplat::WindowCall> calls = winplat::TakeWindowCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].window, dialog);
    DestroyWindow(child);
    DestroyWindow(dialog);
}

// Cancelling Save As keeps the old FileName and sets Cancel to 1. The next STARTDOCPOST deletes
// that job through SetJob with JOB_CONTROL_DELETE, resets Cancel and stores no JobID.
TEST_F(DocumentEventTest, CancelKeepsFileNameAndTheNextJobIsDeleted)
{
    uitest::WriteTextValue(u"FileName", u"C:\\out\\before.pdf");
    QueueSaveAs(false);
    EXPECT_EQ(StartDocPre(u"Report"), DOCUMENTEVENT_SUCCESS);
    EXPECT_EQ(ReadValue(u"FileName").bytes, TextBytes(u"C:\\out\\before.pdf"));
    EXPECT_EQ(ReadValue(u"Cancel").bytes, DwordBytes(1));
    DWORD job = winplat::CreatePrintJob(printer_, u"Report");
    ASSERT_NE(job, 0u);
    EXPECT_EQ(StartDocPost(job), DOCUMENTEVENT_SUCCESS);
    EXPECT_TRUE(winplat::IsPrintJobDeleted(job));
    std::vector<winplat::SetJobCall> calls = winplat::TakeSetJobCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].jobId, job);
    EXPECT_EQ(calls[0].command, static_cast<DWORD>(JOB_CONTROL_DELETE));
    EXPECT_EQ(ReadValue(u"Cancel").bytes, DwordBytes(0));
    EXPECT_FALSE(ReadValue(u"JobID").present);
}

// prompt 0 with a FileName skips the dialog, and STARTDOCPRE clears the stale Cancel. The next job
// therefore survives, and its id is stored as JobID.
TEST_F(DocumentEventTest, StaleCancelDoesNotDeleteTheNextJob)
{
    uitest::WriteDwordValue(u"Cancel", 1);
    uitest::WriteDwordValue(u"prompt", 0);
    uitest::WriteTextValue(u"FileName", u"C:\\out\\kept.pdf");
    EXPECT_EQ(StartDocPre(u"Report"), DOCUMENTEVENT_SUCCESS);
    EXPECT_EQ(ReadValue(u"Cancel").bytes, DwordBytes(0));
    DWORD job = winplat::CreatePrintJob(printer_, u"Report");
    StartDocPost(job);
    EXPECT_FALSE(winplat::IsPrintJobDeleted(job));
    EXPECT_EQ(ReadValue(u"JobID").bytes, DwordBytes(job));
}

// SetJob fails with access denied, so the job stays, yet Cancel still returns to 0 and no JobID is
// written.
TEST_F(DocumentEventTest, FailedDeletionStillResetsCancel)
{
    QueueSaveAs(false);
    StartDocPre(u"Report");
    DWORD job = winplat::CreatePrintJob(printer_, u"Report");
    winplat::FailSetJob(ERROR_ACCESS_DENIED);
    StartDocPost(job);
    // Turns the forced SetJob failure off again.
    winplat::FailSetJob(0);
    EXPECT_FALSE(winplat::IsPrintJobDeleted(job));
    std::vector<winplat::SetJobCall> calls = winplat::TakeSetJobCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].result);
    EXPECT_EQ(ReadValue(u"Cancel").bytes, DwordBytes(0));
    EXPECT_FALSE(ReadValue(u"JobID").present);
}

// The first try proposes a name from the document, and the too-long answer fails it. The second
// try proposes PrintDefaultFileName, and accepting that stores it.
TEST_F(DocumentEventTest, DialogThatFailsIsTriedOnceMoreWithTheDefault)
{
    uitest::WriteTextValue(u"PrintDefaultFileName", u"C:\\out\\default.pdf");
    QueueSaveAs(true, std::u16string(300, u'x'));  // too long for the buffer: a failure
    QueueSaveAs(true);
    EXPECT_EQ(StartDocPre(u"Report"), DOCUMENTEVENT_SUCCESS);
    std::vector<winplat::DialogRecord> shown = winplat::TakeDialogRecord();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, u"C:\\out\\Report.pdf");
    EXPECT_EQ(shown[1].text, u"C:\\out\\default.pdf");
    EXPECT_EQ(ReadValue(u"FileName").bytes, TextBytes(u"C:\\out\\default.pdf"));
    EXPECT_EQ(ReadValue(u"Cancel").bytes, DwordBytes(0));
}

// With no default, the second proposal ends in \Untitled.pdf inside Documents, and that full path
// becomes FileName.
TEST_F(DocumentEventTest, DialogThatFailsWithoutADefaultNameIsTriedWithUntitledInDocuments)
{
    // No PrintDefaultFileName: the second try must still propose a name,
    // not an empty one that would leave the job without an output file.
    QueueSaveAs(true, std::u16string(300, u'x'));
    QueueSaveAs(true);
    EXPECT_EQ(StartDocPre(u"Report"), DOCUMENTEVENT_SUCCESS);
    std::vector<winplat::DialogRecord> shown = winplat::TakeDialogRecord();
    ASSERT_EQ(shown.size(), 2u);
    const std::u16string tail = u"\\Untitled.pdf";
    ASSERT_GT(shown[1].text.size(), tail.size());
    EXPECT_EQ(shown[1].text.substr(shown[1].text.size() - tail.size()), tail);
    EXPECT_EQ(ReadValue(u"FileName").bytes, TextBytes(shown[1].text.c_str()));
}

// A default containing '|' fails both tries before anything is recorded. The document then fails
// with FNERR_INVALIDFILENAME, and neither Cancel nor FileName is written.
TEST_F(DocumentEventTest, DialogThatFailsTwiceRefusesTheDocumentWithoutCancelling)
{
    // A default name no dialog accepts: both tries fail.
    uitest::WriteTextValue(u"PrintDefaultFileName", u"C:\\out\\a|b.pdf");
    EXPECT_EQ(StartDocPre(nullptr), DOCUMENTEVENT_FAILURE);
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_INVALIDFILENAME));
    EXPECT_TRUE(winplat::TakeDialogRecord().empty());
    EXPECT_EQ(ReadValue(u"Cancel").bytes, DwordBytes(0));
    EXPECT_FALSE(ReadValue(u"FileName").present);
}

// When the settings key cannot be made, a normal document fails before any dialog, yet a
// print-to-file document still shows its message and succeeds.
TEST_F(DocumentEventTest, SettingsKeyThatCannotBeCreatedFailsTheDocument)
{
    winplat::test::FailRegistryKeyCreation(HKEY_CURRENT_USER, uitest::kSettingsKey, ERROR_ACCESS_DENIED);
    QueueSaveAs(true);
    EXPECT_EQ(StartDocPre(u"Report"), DOCUMENTEVENT_FAILURE);
    EXPECT_TRUE(winplat::TakeDialogRecord().empty());
    // A print-to-file document is still handled.
    QueueMessage(IDOK);
    EXPECT_EQ(StartDocPre(u"Report", u"C:\\out\\job.prn"), DOCUMENTEVENT_SUCCESS);
    EXPECT_EQ(winplat::TakeDialogRecord().size(), 1u);
    // Passing 0 ends the forced key-creation failure.
    winplat::test::FailRegistryKeyCreation(HKEY_CURRENT_USER, uitest::kSettingsKey, 0);
}

// printToFile false means the output is not taken as print to file, so the normal Save As appears;
// pdf is the path both the message and FileName carry.
struct PrintToFileCase {
    const char* name;
    const char16_t* output;
    bool printToFile;
    const char16_t* pdf;  // the PDF path the message names
};

void PrintTo(const PrintToFileCase& c, std::ostream* os) { *os << c.name; }

class PrintToFileTest : public DocumentEventTest, public ::testing::WithParamInterface<PrintToFileCase> {};

// For print to file the message replaces Save As. The PDF path is the output with its extension
// changed to .pdf, or with " (1)" added when the output already ends in .pdf. DeleteFile holds the
// raw output, which ENDDOCPOST removes.
TEST_P(PrintToFileTest, ShowsTheMessageAndDeletesTheRawFileAtTheEnd)
{
    const PrintToFileCase& c = GetParam();
    QueueMessage(IDOK);
    QueueSaveAs(true, u"C:\\out\\chosen.pdf");
    EXPECT_EQ(StartDocPre(u"Report", c.output), DOCUMENTEVENT_SUCCESS);
    std::vector<winplat::DialogRecord> shown = winplat::TakeDialogRecord();
    ASSERT_EQ(shown.size(), 1u);
    if (!c.printToFile) {
        EXPECT_EQ(shown[0].kind, winplat::DialogKind::SaveFile);
        EXPECT_EQ(ReadValue(u"DeleteFile").bytes, TextBytes(u""));
        return;
    }
    EXPECT_EQ(shown[0].kind, winplat::DialogKind::MessageBox);
    EXPECT_EQ(shown[0].owner, nullptr);
    EXPECT_EQ(shown[0].caption, u"Print to File");
    EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_OKCANCEL | MB_ICONINFORMATION));
    EXPECT_EQ(shown[0].text, kPrintToFileMessage + c.pdf + u".");
    EXPECT_EQ(ReadValue(u"FileName").bytes, TextBytes(c.pdf));
    EXPECT_EQ(ReadValue(u"DeleteFile").bytes, TextBytes(c.output));
    MakeFile(c.output);  // the spooler's raw output, made with the job
    StartDocPost(winplat::CreatePrintJob(printer_, u"Report"));
    Event(DOCUMENTEVENT_ENDDOCPOST, 0, nullptr);
    EXPECT_FALSE(LFile::Exists(c.output));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, PrintToFileTest,
    ::testing::Values(PrintToFileCase{"prn_in_existing_folder", u"C:\\out\\job.prn", true, u"C:\\out\\job.pdf"},
                      PrintToFileCase{"other_extension_in_existing_folder", u"C:\\out\\job.raw", true,
                                      u"C:\\out\\job.pdf"},
                      PrintToFileCase{"capital_prn_in_missing_folder", u"C:\\missing\\job.PRN", false, nullptr},
                      PrintToFileCase{"pdf_output_takes_the_next_name", u"C:\\out\\job.pdf", true,
                                      u"C:\\out\\job (1).pdf"}),
    [](const ::testing::TestParamInfo<PrintToFileCase>& info) { return info.param.name; });

TEST_F(DocumentEventTest, PrnInAMissingFolderIsPrintToFile)
{
    QueueMessage(IDOK);
    EXPECT_EQ(StartDocPre(u"Report", u"C:\\missing\\job.prn"), DOCUMENTEVENT_SUCCESS);
    std::vector<winplat::DialogRecord> shown = winplat::TakeDialogRecord();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, winplat::DialogKind::MessageBox);
    EXPECT_EQ(ReadValue(u"FileName").bytes, TextBytes(u"C:\\missing\\job.pdf"));
}

// When cancelled, the user's already existing .prn is not noted in DeleteFile, so it survives both
// the job's deletion and ENDDOCPOST.
TEST_F(DocumentEventTest, CancelledPrintToFileKeepsTheUsersOwnFile)
{
    MakeFile(u"C:\\out\\mine.prn");
    uitest::WriteTextValue(u"FileName", u"C:\\out\\before.pdf");
    QueueMessage(IDCANCEL);
    EXPECT_EQ(StartDocPre(u"Report", u"C:\\out\\mine.prn"), DOCUMENTEVENT_SUCCESS);
    EXPECT_EQ(ReadValue(u"Cancel").bytes, DwordBytes(1));
    EXPECT_EQ(ReadValue(u"FileName").bytes, TextBytes(u"C:\\out\\before.pdf"));
    EXPECT_EQ(ReadValue(u"DeleteFile").bytes, TextBytes(u""));
    DWORD job = winplat::CreatePrintJob(printer_, u"Report");
    StartDocPost(job);
    EXPECT_TRUE(winplat::IsPrintJobDeleted(job));
    Event(DOCUMENTEVENT_ENDDOCPOST, 0, nullptr);
    EXPECT_TRUE(LFile::Exists(u"C:\\out\\mine.prn"));
}

// A .prn that did not exist at STARTDOCPRE is noted even when cancelled, and STARTDOCPOST of the
// cancelled job removes it.
TEST_F(DocumentEventTest, CancelledPrintToFileDeletesANewRawFile)
{
    QueueMessage(IDCANCEL);
    StartDocPre(u"Report", u"C:\\out\\new.prn");
    EXPECT_EQ(ReadValue(u"DeleteFile").bytes, TextBytes(u"C:\\out\\new.prn"));
    MakeFile(u"C:\\out\\new.prn");  // written by the spooler before the job is deleted
    StartDocPost(winplat::CreatePrintJob(printer_, u"Report"));
    EXPECT_FALSE(LFile::Exists(u"C:\\out\\new.prn"));
}

// The raw output is deleted only when it is a file: a link in its place
// goes neither itself nor with what it leads to, and a pipe or a folder
// stays, at the end of a job and for a cancelled one.
TEST_F(DocumentEventTest, OnlyAFileIsDeletedAsTheRawOutput)
{
    // C:\out is reached on the host as drive_c/out under WINPLAT_ROOT, which is where the test
    // makes the output directly.
    const std::string folder = std::string(getenv("WINPLAT_ROOT")) + "/drive_c/out/";
    const std::string kept = folder + "kept.txt";
    enum Kind { kFile, kLink, kFifo, kFolder };
    struct Case {
        const char* what;
        Kind kind;
    } const cases[] = {{"file", kFile}, {"link", kLink}, {"fifo", kFifo}, {"folder", kFolder}};
    // Each kind runs twice. When ended, ENDDOCPOST does the deleting; when cancelled, STARTDOCPOST
    // does.
    for (bool cancelled : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (cancelled ? ", cancelled" : ", ended"));
            const std::string name = std::string("raw-") + c.what + ".prn";
            const std::string host = folder + name;
            const std::u16string output = u"C:\\out\\" + std::u16string(name.begin(), name.end());
            // Rewritten each round, since it is the link's target, and its text must survive
            // whatever is done to the link.
            std::ofstream(kept) << "kept";
            QueueMessage(cancelled ? IDCANCEL : IDOK);
            ASSERT_EQ(StartDocPre(u"Report", output.c_str()), DOCUMENTEVENT_SUCCESS);
            // What the spooler's output is by the end of the job.
            if (c.kind == kFile)
                std::ofstream(host) << "";
            else if (c.kind == kLink)
                ASSERT_EQ(symlink(kept.c_str(), host.c_str()), 0);
            else if (c.kind == kFifo)
                ASSERT_EQ(mkfifo(host.c_str(), 0600), 0);
            else
                ASSERT_EQ(mkdir(host.c_str(), 0700), 0);
            StartDocPost(winplat::CreatePrintJob(printer_, u"Report"));
            if (!cancelled)
                Event(DOCUMENTEVENT_ENDDOCPOST, 0, nullptr);
            struct stat st;
            // lstat does not follow links, so a link still counts as left even if its target were
            // gone.
            bool left = lstat(host.c_str(), &st) == 0;
            EXPECT_EQ(left, c.kind != kFile);
            std::ifstream read(kept);
            std::string text((std::istreambuf_iterator<char>(read)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, "kept");
            // Clears what is left so the next round can make a fresh entry under the same kind of
            // name.
            if (left && S_ISDIR(st.st_mode))
                rmdir(host.c_str());
            else if (left)
                unlink(host.c_str());
        }
    }
    unlink(kept.c_str());
}

// The raw output is deleted only while its name still leads to the file
// the spooler made for the job: a file put in its place after the job
// started (a new one, or another name of the user's own file) stays, and so
// does a raw file that was never noted because the job never came.
TEST_F(DocumentEventTest, OnlyTheJobsOwnRawFileIsDeleted)
{
    const std::string folder = std::string(getenv("WINPLAT_ROOT")) + "/drive_c/out/";
    const std::string raw = folder + "raw.prn";
    const std::string mine = folder + "mine.txt";
    enum Change { kNone, kReplaced, kHardLink, kNoJob };
    struct Case {
        const char* what;
        Change change;
        bool deleted;
    } const cases[] = {{"the job's own file", kNone, true},
                       {"a new file in its place", kReplaced, false},
                       {"a hard link to the user's file in its place", kHardLink, false},
                       {"no job made", kNoJob, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(mine) << "the user's own bytes";
        QueueMessage(IDOK);
        ASSERT_EQ(StartDocPre(u"Report", u"C:\\out\\raw.prn"), DOCUMENTEVENT_SUCCESS);
        // For kNoJob the raw file appears but no STARTDOCPOST comes, so no file was ever noted for
        // a job.
        if (c.change != kNoJob) {
            std::ofstream(raw) << "";  // the spooler's file, made with the job
            StartDocPost(winplat::CreatePrintJob(printer_, u"Report"));
        } else {
            std::ofstream(raw) << "";
        }
        // Renamed over the raw file while both exist, so that the file in
        // its place is surely another.
        const std::string other = folder + "other";
        if (c.change == kReplaced) {
            std::ofstream(other) << "a file of its own";
            ASSERT_EQ(rename(other.c_str(), raw.c_str()), 0);
        } else if (c.change == kHardLink) {
            ASSERT_EQ(link(mine.c_str(), other.c_str()), 0);
            ASSERT_EQ(rename(other.c_str(), raw.c_str()), 0);
        }
        // Only the unchanged file from the job's start may go; in every case the user's bytes must
        // stay.
        Event(DOCUMENTEVENT_ENDDOCPOST, 0, nullptr);
        struct stat st;
        EXPECT_EQ(lstat(raw.c_str(), &st) != 0, c.deleted);
        std::ifstream read(mine);
        std::string text((std::istreambuf_iterator<char>(read)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "the user's own bytes");
        // Removes whatever is left at the raw name before the next case.
        unlink(raw.c_str());
    }
    unlink(mine.c_str());
}

// Without a PDF name that fits beside the output the document fails: no
// message, and no job cancelled as if the user had said so.
TEST_F(DocumentEventTest, PrintToFileWithoutAPdfNameThatFitsFailsTheDocument)
{
    // C:\out\ and the name and ".p" are 259 characters; with ".pdf" 261.
    std::u16string output = u"C:\\out\\" + std::u16string(250, u'n') + u".p";
    ASSERT_EQ(output.size(), 259u);
    // The failure comes before the message, so no cancel is recorded and DeleteFile stays empty.
    EXPECT_EQ(StartDocPre(u"Report", output.c_str()), DOCUMENTEVENT_FAILURE);
    EXPECT_TRUE(winplat::TakeDialogRecord().empty());
    EXPECT_EQ(ReadValue(u"Cancel").bytes, DwordBytes(0));
    EXPECT_EQ(ReadValue(u"DeleteFile").bytes, TextBytes(u""));
}

// With no output buffer the filter query is unsupported. Otherwise the header takes 16 bytes, then
// one DWORD per slot. 13 entries are needed, and the smaller of slots and 13 are written.
TEST_F(DocumentEventTest, QueryFilterWritesWhatFits)
{
    EXPECT_EQ(Event(DOCUMENTEVENT_QUERYFILTER, 0, nullptr, 0, nullptr), DOCUMENTEVENT_UNSUPPORTED);
    const std::vector<DWORD> expected = {7, 11, 9, 2, 1, 10, 12, 8, 4, 13, 5, 6, 9};
    for (UINT slots : {14u, 13u, 5u, 0u}) {
        // 4 spare bytes beyond cbSize, all filled with 0xEE, show any write past the allotted
        // slots.
        std::vector<BYTE> bytes(16 + 4 * slots + 4, 0xEE);
        auto* filter = reinterpret_cast<PDOCEVENT_FILTER>(bytes.data());
        filter->cbSize = static_cast<UINT>(16 + 4 * slots);
        filter->cElementsAllocated = slots;
        EXPECT_EQ(Event(DOCUMENTEVENT_QUERYFILTER, 0, nullptr, filter->cbSize, filter), DOCUMENTEVENT_SUCCESS);
        UINT written = slots < 13 ? slots : 13;
        EXPECT_EQ(filter->cElementsNeeded, 13u);
        EXPECT_EQ(filter->cElementsReturned, written) << slots;
        for (UINT i = 0; i < written; ++i)
            EXPECT_EQ(filter->aDocEventCall[i], expected[i]) << i;
        // For 5 slots, bytes from 16 + 20 = 36 onward must still be 0xEE.
        for (size_t i = 16 + 4 * written; i < bytes.size(); ++i)
            EXPECT_EQ(bytes[i], 0xEE) << slots << " byte " << i;
    }
    // A filter claiming more room than the bytes handed over gets what fits.
    std::vector<BYTE> bytes(16 + 8, 0);
    auto* filter = reinterpret_cast<PDOCEVENT_FILTER>(bytes.data());
    filter->cElementsAllocated = 100;
    EXPECT_EQ(Event(DOCUMENTEVENT_QUERYFILTER, 0, nullptr, static_cast<ULONG>(bytes.size()), filter),
              DOCUMENTEVENT_SUCCESS);
    EXPECT_EQ(filter->cElementsReturned, 2u);
}

// Event codes without input, and the result each must give.
TEST_F(DocumentEventTest, EventTableAnswers)
{
    struct Case {
        INT event;
        INT result;
    } cases[] = {{1, 1}, {2, 1}, {3, 0}, {4, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 1}, {10, 0}, {11, 1}, {12, 1}, {15, 0}, {99, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Event(c.event, 0, nullptr), c.result) << c.event;
    COemUI2* object = nullptr;
    {
        void* made = nullptr;
        IClassFactory* factory = nullptr;
        // Builds the object through the exported class factory; releasing the factory right after
        // leaves the object with its own reference.
        ASSERT_EQ(DllGetClassObject(CLSID_OEMUI, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        factory->CreateInstance(nullptr, IID_IPrintOemUI2, &made);
        factory->Release();
        // Casting through IPrintOemUI2 first steps from the interface pointer back to the COemUI2
        // object.
        object = static_cast<COemUI2*>(static_cast<IPrintOemUI2*>(made));
    }
    INT result = 5;
    // The object's DocumentEvent answers S_OK for the call and gives the same unsupported result
    // for a filter query with no buffer.
    EXPECT_EQ(object->DocumentEvent(printer_, nullptr, DOCUMENTEVENT_QUERYFILTER, 0, nullptr, 0, nullptr, &result),
              S_OK);
    EXPECT_EQ(result, DOCUMENTEVENT_UNSUPPORTED);
    // Drops the reference CreateInstance gave.
    object->Release();
}

}  // namespace
