#pragma once
// A print job as a job file describes it (docs/job-format.md): the document
// name and the pages, each with its paper and its drawing, already turned
// into the Unidrv stand-in's page programs in device units.
#include <cstdint>
#include <string>
#include <vector>

#include "host/unidrv/UnidrvPageProgram.h"

struct PrintJobPage {
    // The paper-size table's id of the page's paper (1..22).
    int32_t paperId = 0;
    UnidrvPageProgram program;
};

struct PrintJob {
    // UTF-16 document name for DrvStartDoc; hasDocumentName false hands a
    // null name over.
    std::u16string documentName;
    bool hasDocumentName = false;
    // Host paths of the font files the application loads for itself before
    // it prints (AddFontResourceExW with FR_PRIVATE), in the job's order.
    std::vector<std::string> fonts;
    // The job file's name, which the messages about its fonts begin with
    // ("" for none).
    std::string name;
    // "print-to-file": the document's lpszOutput (a Windows or host path),
    // as an application printing with "Print to file" hands it over.
    std::string printToFile;
    bool hasPrintToFile = false;
    std::vector<PrintJobPage> pages;
};
