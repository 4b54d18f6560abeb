/*
 * Reads a JSON list of dialog answers, checks each entry, and turns the list into the platform's
 * dialog script, then reports which dialogs were shown. The text goes through a SAX builder that
 * records the byte where the JSON fails, and LineAndColumn turns that byte into a line and column
 * prefix on the error. ReadPrintAnswersFile reads at most one byte past the 4 MiB limit and then
 * takes the same path as ReadPrintAnswers. ScriptPrintDialogs must run before the job shows any
 * dialog, and TakePrintDialogs after it, because TakePrintDialogs drains the record and resets
 * both the script and the defaults.
 */
#include "host/print/PrintDialogs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "host/print/PrintJsonFault.h"
#include "host/print/PrintSettings.h"
#include "winplat/dialogs.h"
#include "winplat/windows.h"

namespace {

using json = nlohmann::json;

constexpr size_t kMostAnswers = 1000;
// A thousand answers of the longest paths take about 300 KB.
constexpr size_t kLargestAnswersFile = size_t(4) << 20;

// A name of the answers' own (a dialog's kind, a button) in lower case:
// names are taken in any letter case, as the tool's paper names are.
std::string Lowered(const std::string* name)
{
    // A null name (the field is missing or is not a string) becomes "", which matches no accepted
    // kind or button, so the caller reports the field.
    std::string lower = name ? *name : "";
    // Only ASCII letters are folded; other UTF-8 bytes pass through unchanged.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

// Fills answer from one list item, with number counted from 1 for the error text; fields that are
// absent keep the answer's defaults (kSaveAs, ok, empty path).
bool ReadAnswer(const json& item, size_t number, PrintDialogAnswer* answer, std::string* error)
{
    std::string where = "answer " + std::to_string(number) + ": ";
    if (!item.is_object()) {
        *error = where + "must be an object with \"dialog\"";
        return false;
    }
    // Any key outside these four fails, so a misspelt field is refused rather than ignored.
    for (auto it = item.begin(); it != item.end(); ++it) {
        if (it.key() != "dialog" && it.key() != "path" && it.key() != "cancel" && it.key() != "button") {
            *error = where + "unknown field \"" + it.key() + "\"";
            return false;
        }
    }
    auto dialog = item.find("dialog");
    // get_ptr gives null when "dialog" is not a string (a number, say), so the kind becomes "" and
    // fails the check below.
    const std::string kind = Lowered(dialog == item.end() ? nullptr : dialog->get_ptr<const std::string*>());
    if (kind != "save-as" && kind != "message") {
        *error = where + "\"dialog\" must be \"save-as\" or \"message\"";
        return false;
    }
    answer->kind = kind == "save-as" ? PrintDialogKind::kSaveAs : PrintDialogKind::kMessage;
    auto cancel = item.find("cancel");
    if (cancel != item.end()) {
        if (!cancel->is_boolean()) {
            *error = where + "\"cancel\" must be true or false";
            return false;
        }
        // When both "cancel" and "button" are given, the button is read later and decides ok.
        answer->ok = !cancel->get<bool>();
    }
    auto button = item.find("button");
    if (button != item.end()) {
        const std::string* text = button->get_ptr<const std::string*>();
        if (answer->kind != PrintDialogKind::kMessage) {
            *error = where + "a save-as answer has no \"button\": it is OK with its \"path\" or the proposal, "
                             "or \"cancel\": true";
            return false;
        }
        const std::string name = Lowered(text);
        if (!text || (name != "ok" && name != "cancel")) {
            *error = where + "\"button\" (of a message) must be \"ok\" or \"cancel\"";
            return false;
        }
        answer->ok = name == "ok";
    }
    auto path = item.find("path");
    if (path != item.end()) {
        const std::string* text = path->get_ptr<const std::string*>();
        if (answer->kind != PrintDialogKind::kSaveAs) {
            *error = where + "a message answer has no \"path\": its \"button\" is \"ok\" or \"cancel\"";
            return false;
        }
        // Measured as the dialog gets it: a host path becomes a longer
        // Windows one.
        if (!text || text->size() > 4 * kPrintLongestDialogPath ||
            PrintWindowsPathLength(*text) > kPrintLongestDialogPath) {
            *error = where + "\"path\" (of a save-as dialog) must be a text of at most 258 characters";
            return false;
        }
        // An empty path string is kept; ScriptPrintDialogs then gives the dialog no text and it
        // keeps its proposal.
        answer->path = *text;
    }
    return true;
}

std::string Shown(const std::u16string& text) { return "\"" + PrintUtf8(text) + "\""; }

// The answers' value, keeping where the text stops being JSON: position
// counts bytes from 1, as the parser reports it.
class AnswersBuilder : public nlohmann::detail::json_sax_dom_parser<json>
{
public:
    // Passing false turns off exceptions, so a syntax fault reaches parse_error and ends the parse
    // by returning false instead of throwing.
    explicit AnswersBuilder(json& root) : json_sax_dom_parser<json>(root, false) {}

    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& ex)
    {
        // Only the last fault is kept; a position of 0 means no fault was recorded.
        position_ = position;
        what_ = PrintJsonFaultText(ex.what());
        return false;
    }

    size_t Position() const { return position_; }
    const std::string& What() const { return what_; }

private:
    size_t position_ = 0;
    std::string what_;
};

// Line and column (from 1; a column counts bytes) of the byte before
// position, as a job file's faults are placed.
void LineAndColumn(const std::string& text, size_t position, size_t* line, size_t* column)
{
    *line = 1;
    *column = 1;
    const size_t end = std::min(position > 0 ? position - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++*line;
            *column = 1;
        } else {
            ++*column;
        }
    }
}

// The answers of text; false with *error, and *line and *column (0 when
// the fault has no place in the text).
bool ReadAnswers(const std::string& text, std::vector<PrintDialogAnswer>* answers, std::string* error, size_t* line,
                 size_t* column)
{
    answers->clear();
    *line = 0;
    *column = 0;
    json root;
    AnswersBuilder builder(root);
    if (!json::sax_parse(text, &builder) || builder.Position() != 0) {
        LineAndColumn(text, builder.Position(), line, column);
        *error = builder.What().empty() ? "the answers are not JSON" : builder.What();
        return false;
    }
    if (!root.is_array()) {
        *error = "the answers must be a list";
        return false;
    }
    if (root.size() > kMostAnswers) {
        *error = "more than 1000 answers";
        return false;
    }
    for (size_t i = 0; i < root.size(); ++i) {
        PrintDialogAnswer answer;
        // The first bad answer stops the loop; answers then holds only the answers before it.
        if (!ReadAnswer(root[i], i + 1, &answer, error))
            return false;
        answers->push_back(answer);
    }
    return true;
}

}  // namespace

bool ReadPrintAnswers(const std::string& text, std::vector<PrintDialogAnswer>* answers, std::string* error)
{
    size_t line = 0, column = 0;
    if (ReadAnswers(text, answers, error, &line, &column))
        return true;
    // Only JSON syntax faults carry a place, giving for example "3:7: " before the message.
    if (line)
        *error = std::to_string(line) + ":" + std::to_string(column) + ": " + *error;
    return false;
}

bool ReadPrintAnswersFile(const std::string& path, std::vector<PrintDialogAnswer>* answers, std::string* error)
{
    // Binary mode keeps the bytes as stored, so no line-ending translation shifts the reported
    // line and column.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = path + ": cannot read the answers file: " + std::strerror(errno);
        return false;
    }
    // One byte past the limit tells a file that is too large from one that
    // just fits, however long the file (or device) goes on.
    std::string text(kLargestAnswersFile + 1, '\0');
    // A short read sets eofbit and failbit but not badbit, so only bad() counts as a read error;
    // gcount then gives the bytes actually read.
    file.read(&text[0], std::streamsize(text.size()));
    if (file.bad()) {
        *error = path + ": cannot read the answers file: " + std::strerror(errno);
        return false;
    }
    text.resize(size_t(file.gcount()));
    // A file of exactly 4194304 bytes passes; a longer one fills all 4194305 bytes and is refused.
    if (text.size() > kLargestAnswersFile) {
        *error = path + ": the answers file is larger than " + std::to_string(kLargestAnswersFile) + " bytes";
        return false;
    }
    size_t line = 0, column = 0;
    if (!ReadAnswers(text, answers, error, &line, &column)) {
        *error = path + ":" + (line ? std::to_string(line) + ":" + std::to_string(column) + ":" : "") + " " + *error;
        return false;
    }
    return true;
}

void ScriptPrintDialogs(const std::vector<PrintDialogAnswer>& answers, bool cancel)
{
    // Clears any queued answers and records left from before, so only this job's answers are
    // queued.
    winplat::ResetDialogScript();
    winplat::DialogAnswer enter;
    // With no queued answer left, a dialog gets OK and keeps its proposal, as Enter would; cancel
    // turns both defaults into Cancel.
    enter.ok = !cancel;
    winplat::SetDefaultDialogAnswer(winplat::DialogKind::SaveFile, enter);
    winplat::SetDefaultDialogAnswer(winplat::DialogKind::MessageBox, enter);
    for (const PrintDialogAnswer& answer : answers) {
        winplat::DialogAnswer scripted;
        scripted.ok = answer.ok;
        if (answer.kind == PrintDialogKind::kSaveAs) {
            // Only an OK answer that has a path gets text, converted to its Windows form.
            if (answer.ok && !answer.path.empty())
                scripted.text = PrintWindowsPath(answer.path);
            winplat::QueueDialogAnswer(winplat::DialogKind::SaveFile, scripted);
        } else {
            scripted.button = answer.ok ? IDOK : IDCANCEL;
            winplat::QueueDialogAnswer(winplat::DialogKind::MessageBox, scripted);
        }
    }
}

void TakePrintDialogs(std::vector<std::string>* shown, std::vector<std::string>* warnings)
{
    // Records of any other dialog kind produce no line.
    for (const winplat::DialogRecord& record : winplat::TakeDialogRecord()) {
        if (record.kind == winplat::DialogKind::SaveFile)
            shown->push_back("save-as dialog proposing " + Shown(record.text) + ": " +
                             (record.ok ? "OK " + Shown(record.chosen) : std::string("Cancel")));
        else if (record.kind == winplat::DialogKind::MessageBox)
            shown->push_back("message " + Shown(record.caption) + ": " + (record.ok ? "OK" : "Cancel"));
    }
    // Answers still queued after the job were taken by no dialog of their kind.
    size_t saveAs = winplat::CountQueuedDialogAnswers(winplat::DialogKind::SaveFile);
    size_t messages = winplat::CountQueuedDialogAnswers(winplat::DialogKind::MessageBox);
    if (saveAs)
        warnings->push_back(std::to_string(saveAs) + " save-as answer(s) not used: no such dialog was shown");
    if (messages)
        warnings->push_back(std::to_string(messages) + " message answer(s) not used: no such dialog was shown");
    // Resets the script and clears the defaults, so the next job starts with no leftover answers.
    winplat::ResetDialogScript();
    winplat::ClearDefaultDialogAnswers();
}
