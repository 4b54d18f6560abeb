#include "host/print/PrintJobReader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/print/PrintJobOps.h"
#include "host/print/PrintPaper.h"
#include "host/print/PrintSettings.h"

using nlohmann::json;

namespace {

// The DOM builder of the library, with the position of a syntax error kept
// instead of thrown: the job reader never lets an exception out.
class JobSax : public nlohmann::detail::json_sax_dom_parser<json>
{
public:
    explicit JobSax(json& root) : json_sax_dom_parser<json>(root, false) {}

    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& ex)
    {
        failed = true;
        errorPosition = position;
        // "[json.exception.parse_error.101] parse error at line 1, column 2:
        // syntax error ..." keeps only what follows the position.
        std::string what = ex.what();
        size_t colon = what.find(": ");
        errorText = colon == std::string::npos ? what : what.substr(colon + 2);
        return false;
    }

    bool failed = false;
    std::size_t errorPosition = 0;
    std::string errorText;
};

// Line and column (from 1) of the byte before position, where the parser
// stopped; a column counts bytes.
void LineAndColumn(const std::string& text, std::size_t position, size_t* line, size_t* column)
{
    *line = 1;
    *column = 1;
    size_t end = position > 0 ? position - 1 : 0;
    for (size_t i = 0; i < end && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++*line;
            *column = 1;
        } else {
            ++*column;
        }
    }
}

class JobReader
{
public:
    JobReader(const std::string& name, PrintJob* job, std::string* error) : name_(name), job_(job), error_(error) {}

    bool ReadJob(const json& root)
    {
        if (!root.is_object())
            return Fail("", "the job must be an object with \"document\" and \"pages\"");
        for (auto it = root.begin(); it != root.end(); ++it) {
            if (it.key() != "document" && it.key() != "pages" && it.key() != "fonts" &&
                it.key() != "print-to-file")
                return Fail("", "unknown field \"" + it.key() + "\"");
        }
        auto document = root.find("document");
        if (document != root.end()) {
            const std::string* text = document->get_ptr<const std::string*>();
            if (!text)
                return Fail("", "\"document\" must be a text");
            job_->documentName = PrintUtf16(*text);
            job_->hasDocumentName = true;
        }
        if (!ReadFonts(root))
            return false;
        auto printToFile = root.find("print-to-file");
        if (printToFile != root.end()) {
            const std::string* text = printToFile->get_ptr<const std::string*>();
            if (!text || text->empty() || text->size() > 259)
                return Fail("", "\"print-to-file\" must be a path of 1 to 259 characters");
            job_->printToFile = *text;
            job_->hasPrintToFile = true;
        }
        auto pages = root.find("pages");
        if (pages == root.end() || !pages->is_array())
            return Fail("", "\"pages\" must be a list of pages");
        for (size_t i = 0; i < pages->size(); ++i) {
            if (!ReadPage((*pages)[i], i + 1))
                return false;
        }
        return true;
    }

private:
    // "fonts": paths of font files, relative to the job file's folder.
    bool ReadFonts(const json& root)
    {
        auto fonts = root.find("fonts");
        if (fonts == root.end())
            return true;
        if (!fonts->is_array())
            return Fail("", "\"fonts\" must be a list of font file paths");
        const size_t slash = name_.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "" : name_.substr(0, slash + 1);
        for (size_t i = 0; i < fonts->size(); ++i) {
            const std::string* path = (*fonts)[i].get_ptr<const std::string*>();
            if (!path || path->empty() || path->find('\0') != std::string::npos)
                return Fail("font " + std::to_string(i + 1), "a font must be the path of a font file");
            const std::string file = (*path)[0] == '/' ? *path : folder + *path;
            struct stat st;
            if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                return Fail("font " + std::to_string(i + 1), "cannot read the font file " + file);
            job_->fonts.push_back(file);
        }
        return true;
    }

    bool Fail(const std::string& where, const std::string& text)
    {
        *error_ = name_ + ": " + (where.empty() ? "" : where + ": ") + text;
        return false;
    }

    bool ReadPage(const json& page, size_t number)
    {
        std::string where = "page " + std::to_string(number);
        if (!page.is_object())
            return Fail(where, "a page must be an object");
        job_->pages.emplace_back();
        PrintJobPage& out = job_->pages.back();
        out.paperId = kPrintDefaultPaper;
        for (auto it = page.begin(); it != page.end(); ++it) {
            if (it.key() != "paper" && it.key() != "drawing")
                return Fail(where, "unknown field \"" + it.key() + "\"");
        }
        auto paper = page.find("paper");
        if (paper != page.end()) {
            std::string text;
            if (paper->is_number_unsigned())
                text = std::to_string(paper->get<uint64_t>());
            else if (const std::string* name = paper->get_ptr<const std::string*>())
                text = *name;
            out.paperId = text.empty() ? 0 : FindPrintPaper(text);
            if (!out.paperId)
                return Fail(where, "\"paper\" must be a paper id from 1 to 22 or one of " + ListPrintPapers());
        }
        auto drawing = page.find("drawing");
        if (drawing == page.end())
            return true;
        if (!drawing->is_array())
            return Fail(where, "\"drawing\" must be a list of operations");
        for (size_t i = 0; i < drawing->size(); ++i) {
            std::string at = where + ", drawing " + std::to_string(i + 1);
            const json& op = (*drawing)[i];
            auto name = op.is_object() ? op.find("op") : op.end();
            const std::string* text =
                op.is_object() && name != op.end() ? name->get_ptr<const std::string*>() : nullptr;
            if (!text)
                return Fail(at, "an operation must be an object with its name in \"op\"");
            const PrintJobOp* reader = FindPrintJobOp(*text);
            if (!reader)
                return Fail(at, "unknown operation \"" + *text + "\" (known: " + ListPrintJobOps() + ")");
            std::string error;
            if (!reader->read(op, &out.program, &error))
                return Fail(at + " (" + *text + ")", error);
        }
        return true;
    }

    const std::string& name_;
    PrintJob* job_;
    std::string* error_;
};

}  // namespace

bool ParsePrintJob(const std::string& text, const std::string& name, PrintJob* job, std::string* error)
{
    *job = PrintJob();
    json root;
    JobSax sax(root);
    json::sax_parse(text, &sax, nlohmann::detail::input_format_t::json, true, false);
    if (sax.failed) {
        size_t line = 0, column = 0;
        LineAndColumn(text, sax.errorPosition, &line, &column);
        *error = name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + sax.errorText;
        return false;
    }
    return JobReader(name, job, error).ReadJob(root);
}

bool ReadPrintJobFile(const std::string& path, PrintJob* job, std::string* error)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        *error = path + ": is a folder, not a job file";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = path + ": cannot read the job file: " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        *error = path + ": cannot read the job file";
        return false;
    }
    return ParsePrintJob(text.str(), path, job, error);
}
