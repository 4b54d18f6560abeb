#pragma once
// Reads a job file (docs/job-format.md) into a PrintJob. Errors name where
// they are: the file and, for text that is not JSON, its line and column
// ("job.json:3:14: ..."); for JSON that is not a job, the file and the page
// and operation ("job.json: page 2, drawing 1: unknown operation ...").
#include <string>

#include "host/print/PrintJob.h"

// The job of the file at path (a host path). False, with *error, when the
// file cannot be read or is not a job.
bool ReadPrintJobFile(const std::string& path, PrintJob* job, std::string* error);
// The job of text; name is the file's name for the messages.
bool ParsePrintJob(const std::string& text, const std::string& name, PrintJob* job, std::string* error);
