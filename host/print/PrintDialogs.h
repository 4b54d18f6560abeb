#pragma once
// The dialogs a job shows through the UI plug-in, answered as the print
// host's options say: each answer is taken by the next dialog of its kind
// (save-as or message), and a dialog without one gets what Enter gives (the
// proposed name, OK), or Cancel for a cancelled job. Answer files are JSON
// lists (docs/job-format.md):
//   [{"dialog": "save-as", "path": "C:\\Out\\a.pdf"},
//    {"dialog": "save-as", "cancel": true},
//    {"dialog": "message", "button": "cancel"}]
#include <string>
#include <vector>

enum class PrintDialogKind { kSaveAs, kMessage };

struct PrintDialogAnswer {
    PrintDialogKind kind = PrintDialogKind::kSaveAs;
    bool ok = true;
    // kSaveAs with ok: the chosen path (a host or Windows path); "" keeps
    // the proposal.
    std::string path;
};

// Reads an answer list; false with error saying why. At most 1000 answers,
// paths of at most 258 characters in their Windows form (what the save-as
// dialog takes); a file of at most 4 MiB, of which no more is read.
bool ReadPrintAnswers(const std::string& text, std::vector<PrintDialogAnswer>* answers, std::string* error);
bool ReadPrintAnswersFile(const std::string& path, std::vector<PrintDialogAnswer>* answers, std::string* error);

// Queues the answers in the platform's dialog script and sets the default
// answers (Cancel for both kinds when cancel is set).
void ScriptPrintDialogs(const std::vector<PrintDialogAnswer>& answers, bool cancel);
// Takes the dialogs shown since ScriptPrintDialogs, one line each, and a
// warning for each answer no dialog took; then empties the script.
void TakePrintDialogs(std::vector<std::string>* shown, std::vector<std::string>* warnings);
