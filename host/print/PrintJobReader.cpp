#include "host/print/PrintJobReader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/print/PrintGradientWork.h"
#include "host/print/PrintImageCache.h"
#include "host/print/PrintJobOps.h"
#include "host/print/PrintJsonFault.h"
#include "host/print/PrintPaper.h"
#include "host/print/PrintSettings.h"
#include "winplat/file.h"

using nlohmann::json;

namespace {

typedef nlohmann::detail::json_sax_dom_parser<json> PageBuilder;

// Paper ids are read as text, as names are; larger numbers name no paper.
constexpr uint64_t kLargestPaperId = 999999;

const char kFontsFault[] = "\"fonts\" must be a list of font file paths";
const char kPrintToFileFault[] = "\"print-to-file\" must be a path of 1 to 259 characters";

// Line and column (from 1) of the byte before position; a column counts
// bytes.
void LineAndColumn(std::istream& text, std::size_t position, size_t* line, size_t* column)
{
    *line = 1;
    *column = 1;
    size_t end = position > 0 ? position - 1 : 0;
    text.clear();
    text.seekg(0);
    char block[65536];
    size_t at = 0;
    while (at < end) {
        text.read(block, sizeof block);
        if (text.gcount() <= 0)
            break;
        size_t n = static_cast<size_t>(text.gcount());
        for (size_t i = 0; i < n && at < end; ++i, ++at) {
            if (block[i] == '\n') {
                ++*line;
                *column = 1;
            } else {
                ++*column;
            }
        }
    }
}

std::string Located(std::istream& text, const std::string& name, size_t position, const std::string& what)
{
    size_t line = 0, column = 0;
    LineAndColumn(text, position, &line, &column);
    return name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
}

// What the JSON parser does not refuse but a job file must not hold: a NUL
// byte (the parser takes it for the end of the text, so that anything after
// it would go unread) and nesting deeper than kPrintJobMaxDepth. Answers
// false with *position (from 1) of the byte at fault.
bool CheckJobBytes(std::istream& text, size_t* position, std::string* what)
{
    char block[65536];
    size_t at = 0, depth = 0;
    bool inString = false, escaped = false;
    while (text.read(block, sizeof block), text.gcount() > 0) {
        size_t n = static_cast<size_t>(text.gcount());
        // A text editor's "Unicode" is UTF-16, whose byte order mark would
        // otherwise be reported as a NUL byte further on.
        const bool utf16 = n >= 2 && ((block[0] == '\xFF' && block[1] == '\xFE') ||
                                      (block[0] == '\xFE' && block[1] == '\xFF'));
        if (at == 0 && utf16) {
            *position = 1;
            *what = "the job file is UTF-16 (it begins with a UTF-16 byte order mark): save it as UTF-8";
            return false;
        }
        // Without the mark, UTF-16 shows as a NUL byte beside the first
        // character, which in a job file is white space or "{".
        if (at == 0 && n >= 2 && (block[0] == '\0') != (block[1] == '\0')) {
            *position = 1;
            *what = "the job file is UTF-16 (its first character is two bytes, one of them 0): save it as UTF-8";
            return false;
        }
        for (size_t i = 0; i < n; ++i) {
            char c = block[i];
            ++at;
            if (c == '\0') {
                *position = at;
                *what = "a NUL byte is not part of a job file";
                return false;
            }
            if (inString) {
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                if (++depth > kPrintJobMaxDepth) {
                    *position = at;
                    *what = "lists and objects nested deeper than " + std::to_string(kPrintJobMaxDepth) + " levels";
                    return false;
                }
            } else if ((c == ']' || c == '}') && depth > 0) {
                --depth;
            }
        }
    }
    return true;
}

// Reads the job's events as the parser finds them: the fields of the job
// are taken as they come, and each page is built as a value of its own,
// turned into its program and handed to the sink, then dropped. The first
// fault found in the job is kept while the parse goes on, so that text that
// is not JSON is reported first, as when the whole file is read.
class JobEvents
{
public:
    JobEvents(const std::string& name, PrintJobHeader* header, const PrintJobPageSink& sink, PrintImageCache* images)
        : name_(name), header_(header), sink_(sink), images_(images)
    {
    }

    // ---- The parser's events ----------------------------------------------
    bool null() { return Scalar(json()); }
    bool boolean(bool value) { return Scalar(json(value)); }
    bool number_integer(json::number_integer_t value) { return Scalar(json(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return Scalar(json(value)); }
    bool number_float(json::number_float_t value, const std::string& text)
    {
        if (PageBuilder* builder = Builder()) {
            NotePageScalar();
            return builder->number_float(value, text);
        }
        return Scalar(json(value));
    }
    bool string(std::string& value)
    {
        if (PageBuilder* builder = Builder()) {
            NotePageScalar();
            return builder->string(value);
        }
        return Scalar(json(value));
    }
    bool binary(json::binary_t& value) { return Scalar(json(value)); }
    bool start_object(std::size_t elements) { return Open(true, elements); }
    bool start_array(std::size_t elements) { return Open(false, elements); }
    bool end_object() { return Close(true); }
    bool end_array() { return Close(false); }
    bool key(std::string& key)
    {
        if (PageBuilder* builder = Builder()) {
            NotePageKey(key);
            return builder->key(key);
        }
        if (depth_ != 1 || refused_)
            return true;
        key_ = key;
        if (key != "document" && key != "pages" && key != "fonts" && key != "print-to-file")
            return Refuse("", "unknown field \"" + key + "\"");
        if (!keysSeen_.insert(key).second)
            return Refuse("", "the field \"" + key + "\" is given twice");
        return true;
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& ex)
    {
        syntaxFailed_ = true;
        syntaxPosition_ = position;
        syntaxText_ = PrintJsonFaultText(ex.what());
        return false;
    }

    // ---- After the parse ----------------------------------------------------
    bool SyntaxFailed() const { return syntaxFailed_; }
    size_t SyntaxPosition() const { return syntaxPosition_; }
    const std::string& SyntaxText() const { return syntaxText_; }
    // The job's own fault, "" when there is none; stopped when the sink
    // stopped the reading.
    std::string JobFault() const
    {
        if (refused_ || stopped_)
            return fault_;
        if (!pagesSeen_)
            return name_ + ": \"pages\" must be a list of pages";
        return "";
    }
    bool Stopped() const { return stopped_; }

private:
    bool Refuse(const std::string& where, const std::string& text)
    {
        if (!refused_) {
            refused_ = true;
            fault_ = name_ + ": " + (where.empty() ? "" : where + ": ") + text;
        }
        page_.reset();
        field_.reset();
        return true;
    }

    // The builder of the value being read whole: a page, or a field of the
    // job that is a list.
    PageBuilder* Builder() const { return page_ ? page_.get() : field_.get(); }

    bool Open(bool object, std::size_t elements)
    {
        if (PageBuilder* builder = Builder()) {
            ++depth_;
            NotePageOpen(object);
            return object ? builder->start_object(elements) : builder->start_array(elements);
        }
        ++depth_;
        if (refused_)
            return true;
        if (depth_ == 1) {
            if (!object)
                return Refuse("", "the job must be an object with \"document\" and \"pages\"");
        } else if (depth_ == 2) {
            if (key_ == "document")
                return Refuse("", "\"document\" must be a text");
            if (key_ == "print-to-file")
                return Refuse("", kPrintToFileFault);
            if (key_ == "fonts") {
                if (object)
                    return Refuse("", kFontsFault);
                fieldValue_ = json();
                field_.reset(new PageBuilder(fieldValue_, false));
                return field_->start_array(elements);
            }
            if (object)
                return Refuse("", "\"pages\" must be a list of pages");
            pagesSeen_ = true;
            inPages_ = true;
        } else if (depth_ == 3 && inPages_) {
            pageValue_ = json();
            objectKeys_.clear();
            if (object)
                objectKeys_.emplace_back();
            pageKey_.clear();
            inDrawing_ = false;
            drawingItem_ = 0;
            twice_.clear();
            page_.reset(new PageBuilder(pageValue_, false));
            return object ? page_->start_object(elements) : page_->start_array(elements);
        }
        return true;
    }

    bool Close(bool object)
    {
        --depth_;
        if (page_) {
            if (object && !objectKeys_.empty())
                objectKeys_.pop_back();
            // Back in the page object: the value of one of its fields ended.
            if (depth_ == 3)
                inDrawing_ = false;
            bool ok = object ? page_->end_object() : page_->end_array();
            if (depth_ == 2) {
                page_.reset();
                return ok && TakePage(pageValue_);
            }
            return ok;
        }
        if (field_) {
            bool ok = object ? field_->end_object() : field_->end_array();
            if (depth_ == 1) {
                field_.reset();
                return ok && TakeFonts(fieldValue_);
            }
            return ok;
        }
        if (depth_ == 1)
            inPages_ = false;
        return true;
    }

    bool Scalar(json value)
    {
        if (PageBuilder* builder = Builder()) {
            NotePageScalar();
            // The builder's events for what the value holds.
            switch (value.type()) {
            case json::value_t::null: return builder->null();
            case json::value_t::boolean: return builder->boolean(value.get<bool>());
            case json::value_t::number_integer: return builder->number_integer(value.get<json::number_integer_t>());
            case json::value_t::number_unsigned: return builder->number_unsigned(value.get<json::number_unsigned_t>());
            default: return builder->binary(value.get_ref<json::binary_t&>());
            }
        }
        if (refused_)
            return true;
        if (depth_ == 0)
            return Refuse("", "the job must be an object with \"document\" and \"pages\"");
        if (depth_ == 1) {
            if (key_ == "pages")
                return Refuse("", "\"pages\" must be a list of pages");
            if (key_ == "fonts")
                return Refuse("", kFontsFault);
            const std::string* text = value.get_ptr<const std::string*>();
            if (key_ == "print-to-file") {
                if (!text || text->empty() || text->size() > kPrintLongestPath ||
                    PrintWindowsPathLength(*text) > kPrintLongestPath)
                    return Refuse("", kPrintToFileFault);
                header_->printToFile = *text;
                header_->hasPrintToFile = true;
                return true;
            }
            if (!text)
                return Refuse("", "\"document\" must be a text");
            header_->documentName = PrintUtf16(*text);
            header_->hasDocumentName = true;
            return true;
        }
        if (depth_ == 2 && inPages_)
            return TakePage(value);
        return true;
    }

    // "fonts": paths of font files, relative to the job file's folder.
    bool TakeFonts(const json& fonts)
    {
        if (refused_)
            return true;
        const std::string folder = Folder();
        for (size_t i = 0; i < fonts.size(); ++i) {
            const std::string* path = fonts[i].get_ptr<const std::string*>();
            if (!path || path->empty() || path->find('\0') != std::string::npos)
                return Refuse("font " + std::to_string(i + 1), "a font must be the path of a font file");
            const std::string file = (*path)[0] == '/' ? *path : folder + *path;
            // Looked at through the name the font is loaded by, so that
            // what is checked is what is loaded ("a\\b.ttf" is b.ttf in a).
            DWORD attributes = GetFileAttributesW(PrintWindowsPath(file).c_str());
            constexpr DWORD kNoFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
            if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kNoFile))
                return Refuse("font " + std::to_string(i + 1), "cannot read the font file " + file);
            header_->fonts.push_back(file);
        }
        return true;
    }

    bool TakePage(const json& value)
    {
        if (refused_)
            return true;
        size_t number = ++header_->pageCount;
        PrintJobPage page;
        std::string where = "page " + std::to_string(number);
        if (!twice_.empty())
            return Refuse(WhereTwice(value, where), "the field \"" + twice_ + "\" is given twice");
        std::string fault;
        if (!ReadPage(value, Folder(), images_, &page, &where, &fault))
            return Refuse(where, fault);
        if (number == 1)
            header_->firstPaperId = page.paperId;
        if (sink_ && !sink_(number, page)) {
            stopped_ = true;
            return false;
        }
        return true;
    }

    // ---- Fields given twice in a page ----------------------------------------
    // The parser keeps the last of two fields of one name, so that the first
    // would go unread without a word: the reader notes the first name given
    // twice in a page, and where in its drawing list (page object at depth
    // 3, its drawing list at 4, an operation at 5).
    void NotePageOpen(bool object)
    {
        if (!page_)
            return;
        if (inDrawing_ && depth_ == 5)
            ++drawingItem_;
        if (depth_ == 4 && !object && pageKey_ == "drawing")
            inDrawing_ = true;
        if (object)
            objectKeys_.emplace_back();
    }

    void NotePageScalar()
    {
        if (page_ && inDrawing_ && depth_ == 4)
            ++drawingItem_;
    }

    void NotePageKey(const std::string& key)
    {
        if (!page_)
            return;
        if (depth_ == 3)
            pageKey_ = key;
        if (!objectKeys_.empty() && !objectKeys_.back().insert(key).second && twice_.empty()) {
            twice_ = key;
            twiceItem_ = inDrawing_ && depth_ >= 5 ? drawingItem_ : 0;
        }
    }

    // "page 2, drawing 3 (fill-rect)" for the field given twice.
    std::string WhereTwice(const json& page, const std::string& where) const
    {
        if (twiceItem_ == 0)
            return where;
        std::string at = where + ", drawing " + std::to_string(twiceItem_);
        auto drawing = page.find("drawing");
        if (drawing == page.end() || !drawing->is_array() || drawing->size() < twiceItem_)
            return at;
        const json& op = (*drawing)[twiceItem_ - 1];
        auto name = op.find("op");
        if (name != op.end() && name->is_string())
            at += " (" + name->get<std::string>() + ")";
        return at;
    }

    // The page of value; false with *where and *fault naming what is wrong.
    // The folder of the job file, which relative file names start from.
    std::string Folder() const
    {
        const size_t slash = name_.find_last_of('/');
        return slash == std::string::npos ? "" : name_.substr(0, slash + 1);
    }

    static bool ReadPage(const json& value, const std::string& folder, PrintImageCache* images, PrintJobPage* out,
                         std::string* where, std::string* fault)
    {
        if (!value.is_object()) {
            *fault = "a page must be an object";
            return false;
        }
        out->paperId = kPrintDefaultPaper;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.key() != "paper" && it.key() != "drawing") {
                *fault = "unknown field \"" + it.key() + "\"";
                return false;
            }
        }
        auto paper = value.find("paper");
        if (paper != value.end()) {
            std::string text;
            uint64_t id = 0;
            if (ReadPrintWholeNumber(*paper, kLargestPaperId, &id))
                text = std::to_string(id);
            else if (const std::string* name = paper->get_ptr<const std::string*>())
                text = *name;
            out->paperId = text.empty() ? 0 : FindPrintPaper(text);
            if (!out->paperId) {
                *fault = "\"paper\" must be a paper id from 1 to 22 or one of " + ListPrintPapers();
                return false;
            }
        }
        auto drawing = value.find("drawing");
        if (drawing == value.end())
            return true;
        if (!drawing->is_array()) {
            *fault = "\"drawing\" must be a list of operations";
            return false;
        }
        const UnidrvPaper page = GetPrintPaper(out->paperId);
        const uint64_t mostGradientWork =
            kPrintGradientPageAreas * static_cast<uint64_t>(page.width) * static_cast<uint64_t>(page.height);
        uint64_t gradientWork = 0;
        for (size_t i = 0; i < drawing->size(); ++i) {
            std::string at = *where + ", drawing " + std::to_string(i + 1);
            const json& op = (*drawing)[i];
            auto name = op.is_object() ? op.find("op") : op.end();
            const std::string* text =
                op.is_object() && name != op.end() ? name->get_ptr<const std::string*>() : nullptr;
            if (!text) {
                *where = at;
                *fault = "an operation must be an object with its name in \"op\"";
                return false;
            }
            const PrintJobOp* reader = FindPrintJobOp(*text);
            if (!reader) {
                *where = at;
                *fault = "unknown operation \"" + *text + "\" (known: " + ListPrintJobOps() + ")";
                return false;
            }
            PrintJobOpContext context;
            context.folder = folder;
            context.images = images;
            const bool read = reader->readWithFiles ? reader->readWithFiles(op, context, &out->program, fault)
                                                    : reader->read(op, &out->program, fault);
            if (!read) {
                *where = at + " (" + *text + ")";
                return false;
            }
            if (out->program.GetLast().kind == UnidrvDrawKind::GradientFill) {
                gradientWork += GetPrintGradientWork(out->program.GetLast().raster, page.width, page.height);
                if (gradientWork > mostGradientWork) {
                    *where = at + " (" + *text + ")";
                    *fault = "the page's gradients would shade more than " +
                             std::to_string(kPrintGradientPageAreas) +
                             " times its area";
                    return false;
                }
            }
        }
        return true;
    }

    const std::string& name_;
    PrintJobHeader* header_;
    const PrintJobPageSink& sink_;
    PrintImageCache* images_;
    size_t depth_ = 0;
    std::string key_;
    bool pagesSeen_ = false;
    bool inPages_ = false;
    json pageValue_;
    std::unique_ptr<PageBuilder> page_;
    // The names of the page's open objects, the page's field being read,
    // the count of its drawing list's items so far, and the first name
    // given twice ("" for none) with its drawing item (0: the page's own).
    std::vector<std::set<std::string>> objectKeys_;
    std::string pageKey_;
    bool inDrawing_ = false;
    size_t drawingItem_ = 0;
    std::string twice_;
    size_t twiceItem_ = 0;
    std::set<std::string> keysSeen_;
    json fieldValue_;
    std::unique_ptr<PageBuilder> field_;
    bool refused_ = false;
    bool stopped_ = false;
    std::string fault_;
    bool syntaxFailed_ = false;
    size_t syntaxPosition_ = 0;
    std::string syntaxText_;
};

// Reads the job of text, handing each page to sink (when set).
bool ParseJobStream(std::istream& text, const std::string& name, PrintJobHeader* header,
                    const PrintJobPageSink& sink, PrintImageCache* images, std::string* error)
{
    // Without the caller's images, those of this reading alone.
    PrintImageCache own;
    if (!images)
        images = &own;
    *header = PrintJobHeader();
    header->name = name;
    header->firstPaperId = kPrintDefaultPaper;
    error->clear();
    text.clear();
    text.seekg(0);
    size_t position = 0;
    std::string what;
    if (!CheckJobBytes(text, &position, &what)) {
        *error = Located(text, name, position, what);
        return false;
    }
    if (text.bad()) {
        *error = name + ": cannot read the job file";
        return false;
    }
    text.clear();
    text.seekg(0);
    JobEvents events(name, header, sink, images);
    json::sax_parse(text, &events, nlohmann::detail::input_format_t::json, true, false);
    if (events.Stopped()) {
        *error = events.JobFault();
        return false;
    }
    if (text.bad()) {
        *error = name + ": cannot read the job file";
        return false;
    }
    if (events.SyntaxFailed()) {
        *error = Located(text, name, events.SyntaxPosition(), events.SyntaxText());
        return false;
    }
    *error = events.JobFault();
    return error->empty();
}

// Opens the job file at path for reading; false with *error.
bool OpenJobFile(const std::string& path, std::ifstream* file, std::string* error)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        *error = path + ": is a folder, not a job file";
        return false;
    }
    file->open(path, std::ios::binary);
    if (!*file) {
        *error = path + ": cannot read the job file: " + std::strerror(errno);
        return false;
    }
    return true;
}

// The sink that keeps every page in job.
PrintJobPageSink KeepPages(PrintJob* job)
{
    return [job](size_t, PrintJobPage& page) {
        job->pages.push_back(std::move(page));
        return true;
    };
}

bool ReadWhole(std::istream& text, const std::string& name, PrintJob* job, PrintImageCache* images,
               std::string* error)
{
    *job = PrintJob();
    PrintJobHeader header;
    if (!ParseJobStream(text, name, &header, KeepPages(job), images, error)) {
        *job = PrintJob();
        return false;
    }
    job->documentName = header.documentName;
    job->hasDocumentName = header.hasDocumentName;
    job->fonts = header.fonts;
    job->name = header.name;
    job->printToFile = header.printToFile;
    job->hasPrintToFile = header.hasPrintToFile;
    return true;
}

}  // namespace

const char kPrintJobStdinName[] = "<stdin>";

bool PrintJobSource::Open(const std::string& path, std::string* error)
{
    name_ = path == "-" ? kPrintJobStdinName : path;
    struct stat st;
    const bool regular = path != "-" && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (path != "-" && !OpenJobFile(path, &file_, error))
        return false;
    inMemory_ = !regular;
    if (!inMemory_)
        return true;
    std::istream& in = path == "-" ? std::cin : static_cast<std::istream&>(file_);
    // One byte past the limit tells a job that is too large from one that
    // just fits, however long the pipe goes on.
    std::string text(kPrintJobMostPipedBytes + 1, '\0');
    in.read(&text[0], std::streamsize(text.size()));
    if (in.bad()) {
        *error = name_ + ": cannot read the job file";
        return false;
    }
    text.resize(size_t(in.gcount()));
    if (text.size() > kPrintJobMostPipedBytes) {
        *error = name_ + ": a job read from a pipe may be at most " + std::to_string(kPrintJobMostPipedBytes) +
                 " bytes: save it to a file";
        return false;
    }
    file_.close();
    text_.str(std::move(text));
    return true;
}

std::istream& PrintJobSource::Rewind()
{
    std::istream& in = inMemory_ ? static_cast<std::istream&>(text_) : file_;
    in.clear();
    in.seekg(0);
    return in;
}

bool ScanPrintJob(PrintJobSource& source, PrintJobHeader* header, std::string* error, PrintImageCache* images)
{
    return ParseJobStream(source.Rewind(), source.GetName(), header, PrintJobPageSink(), images, error);
}

bool ReadPrintJobPages(PrintJobSource& source, const PrintJobPageSink& sink, std::string* error,
                       PrintImageCache* images)
{
    PrintJobHeader header;
    return ParseJobStream(source.Rewind(), source.GetName(), &header, sink, images, error);
}

bool ParsePrintJob(const std::string& text, const std::string& name, PrintJob* job, std::string* error,
                   PrintImageCache* images)
{
    std::istringstream stream(text);
    return ReadWhole(stream, name, job, images, error);
}

bool ReadPrintJobFile(const std::string& path, PrintJob* job, std::string* error, PrintImageCache* images)
{
    std::ifstream file;
    if (!OpenJobFile(path, &file, error))
        return false;
    return ReadWhole(file, path, job, images, error);
}

bool ScanPrintJobFile(const std::string& path, PrintJobHeader* header, std::string* error, PrintImageCache* images)
{
    std::ifstream file;
    if (!OpenJobFile(path, &file, error))
        return false;
    return ParseJobStream(file, path, header, PrintJobPageSink(), images, error);
}

bool ReadPrintJobPages(const std::string& path, const PrintJobPageSink& sink, std::string* error,
                       PrintImageCache* images)
{
    std::ifstream file;
    if (!OpenJobFile(path, &file, error))
        return false;
    PrintJobHeader header;
    return ParseJobStream(file, path, &header, sink, images, error);
}
