#pragma once
// Reads a job file (docs/job-format.md). Errors name where they are: the
// file and, for text that is not JSON, its line and column
// ("job.json:3:14: ..."); for JSON that is not a job, the file and the page
// and operation ("job.json: page 2, drawing 1: unknown operation ...").
//
// A job file is outside data: its nesting is bounded (kPrintJobMaxDepth),
// a page's gradients by the work they ask of the bands (PrintGradientWork),
// and a NUL byte or anything but white space after the job's value is an
// error with its place.
//
// A large job is read a page at a time: ScanPrintJobFile checks the whole
// file and keeps only its header, then ReadPrintJobPages makes each page
// and hands it over before the next is read, so that memory does not grow
// with the number of pages. A job that cannot be read twice (standard
// input, a pipe) is opened once as a PrintJobSource, which holds it in
// memory for both readings.
//
// The image files a job names are decoded once for the job and shared by
// its operations (PrintImageCache): each call takes the job's images, or
// without them (null) holds its own for that reading.
#include <cstddef>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/print/PrintJob.h"

class PrintImageCache;

// The deepest nesting of lists and objects a job file may hold.
constexpr size_t kPrintJobMaxDepth = 64;

// The largest job read from standard input or a pipe, which is held in
// memory to be read twice; a job in a file may be larger.
constexpr size_t kPrintJobMostPipedBytes = size_t(64) << 20;
// The name a job from standard input ("-") has in messages.
extern const char kPrintJobStdinName[];

// What the player needs before the first page.
struct PrintJobHeader {
    std::u16string documentName;
    bool hasDocumentName = false;
    // Host paths of the job's own font files, in the job's order.
    std::vector<std::string> fonts;
    // The job file's name in messages.
    std::string name;
    // "print-to-file": the document's lpszOutput.
    std::string printToFile;
    bool hasPrintToFile = false;
    size_t pageCount = 0;
    // The paper of the first page (the default paper when there is none).
    int32_t firstPaperId = 0;
};

// Takes each page in turn (number from 1); false stops the reading.
typedef std::function<bool(size_t number, PrintJobPage& page)> PrintJobPageSink;

// The job of the file at path (a host path), whole. False, with *error,
// when the file cannot be read or is not a job.
bool ReadPrintJobFile(const std::string& path, PrintJob* job, std::string* error, PrintImageCache* images = nullptr);
// The job of text; name is the file's name for the messages.
bool ParsePrintJob(const std::string& text, const std::string& name, PrintJob* job, std::string* error,
                   PrintImageCache* images = nullptr);

// A job file opened once, to be checked whole and then read a page at a
// time. "-" is standard input. A regular file is read from its place each
// time; standard input, a pipe or a device is read once, at most
// kPrintJobMostPipedBytes of it, and then from memory.
class PrintJobSource
{
public:
    // False, with *error naming the file and why, when it cannot be read.
    bool Open(const std::string& path, std::string* error);
    // The job's name in messages: its path, or kPrintJobStdinName.
    const std::string& GetName() const { return name_; }
    // The job's text from its start.
    std::istream& Rewind();

private:
    std::string name_;
    std::ifstream file_;
    std::istringstream text_;
    bool inMemory_ = false;
};

// Checks the whole job of source, keeping its header only; false, with
// *error, as ReadPrintJobFile.
bool ScanPrintJob(PrintJobSource& source, PrintJobHeader* header, std::string* error,
                  PrintImageCache* images = nullptr);
// Reads the job of source again, handing every page to sink in turn;
// answers as ReadPrintJobPages.
bool ReadPrintJobPages(PrintJobSource& source, const PrintJobPageSink& sink, std::string* error,
                       PrintImageCache* images = nullptr);

// Checks the whole job file at path, keeping its header only. False, with
// *error, as ReadPrintJobFile.
bool ScanPrintJobFile(const std::string& path, PrintJobHeader* header, std::string* error,
                      PrintImageCache* images = nullptr);
// Reads the job file at path again, handing every page to sink in turn.
// False, with *error, when the file is not a job (or no longer the one
// scanned); false with *error empty when sink stopped the reading.
bool ReadPrintJobPages(const std::string& path, const PrintJobPageSink& sink, std::string* error,
                       PrintImageCache* images = nullptr);
