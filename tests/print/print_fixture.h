#pragma once
// Helpers of the print host's end-to-end tests: job files written into the
// test's folder, vellum-print run on them as a user runs it (its standard
// output, standard error and exit status kept), and the PDF it wrote read
// back with qpdf and pdfinfo. The tool inherits the test's platform root
// and Documents folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace vtest {

struct PrintRun {
    int status = -1;
    std::string out;  // standard output, its last newline taken off
    std::string err;
};

// The job text of count pages on the paper (none when empty), document
// name name (none when empty).
inline std::string PagesJob(int count, const std::string& name = "Job", const std::string& paper = "")
{
    std::string text = "{";
    if (!name.empty())
        text += "\"document\": \"" + name + "\", ";
    text += "\"pages\": [";
    for (int i = 0; i < count; ++i) {
        text += i ? ", {" : "{";
        if (!paper.empty())
            text += "\"paper\": \"" + paper + "\"";
        text += "}";
    }
    return text + "]}";
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
}

// The test's own folder for job files and output.
class PrintTest : public testing::Test
{
protected:
    std::string JobFile(const std::string& text)
    {
        std::string path = dir_.Join("job" + std::to_string(++jobs_) + ".json");
        WriteText(path, text);
        return path;
    }

    // vellum-print JOBFILE ARGS.
    PrintRun Print(const std::string& jobText, const std::string& args = "")
    {
        return Run(JobFile(jobText) + " " + args);
    }

    PrintRun Run(const std::string& arguments)
    {
        PrintRun run;
        std::string errFile = dir_.Join("stderr.txt");
        run.out = RunCommand(std::string(VELLUM_BINARY_DIR) + "/bin/vellum-print " + arguments + " 2>" + errFile,
                             &run.status);
        if (!run.out.empty() && run.out.back() == '\n')
            run.out.pop_back();
        run.err = ReadText(errFile);
        return run;
    }

    // The host folder where a job without FileName goes.
    static std::string Documents() { return std::string(std::getenv("WINPLAT_ROOT")) + "/Documents"; }

    // pdfinfo's value of a field ("Pages", "Page size"); "" when missing.
    static std::string PdfInfo(const std::string& path, const std::string& field)
    {
        int status = 0;
        std::string info = RunCommand("pdfinfo '" + path + "' 2>/dev/null", &status);
        std::istringstream lines(info);
        for (std::string line; std::getline(lines, line);) {
            if (line.compare(0, field.size() + 1, field + ":") == 0) {
                size_t value = line.find_first_not_of(' ', field.size() + 1);
                return value == std::string::npos ? "" : line.substr(value);
            }
        }
        return "";
    }

    // qpdf --check's exit status: 0 for a file without errors or warnings.
    static int QpdfCheck(const std::string& path)
    {
        int status = -1;
        RunCommand("qpdf --check '" + path + "' >/dev/null 2>&1", &status);
        return status;
    }

    TempDir dir_{"vellum-print"};
    int jobs_ = 0;
};

}  // namespace vtest
