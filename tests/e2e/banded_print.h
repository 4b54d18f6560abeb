#pragma once
// Plays a job read in the test through the whole host (both plug-ins, the
// spooler's events, Unidrv's bands) into a PDF, with the host's zlib.
#include <string>

#include <gtest/gtest.h>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintSettings.h"
#include "tests/pdf/pdf_support.h"

namespace bandtest {

// Prints job into output (a host path) at the paper of its first page, in
// bands of bandHeight rows (0: a tenth of the page), as vector pages or as
// page images (raster). Answers the host path of the PDF written, checked
// by qpdf; "" (the test failing) when none was written.
inline std::string PrintInBands(const PrintJob& job, const std::string& output, LONG bandHeight, bool raster)
{
    if (job.pages.empty()) {
        ADD_FAILURE() << "a job without pages";
        return "";
    }
    pdftest::RegisterHostZlib();
    PrintRunOptions options;
    options.setOutput = true;
    options.output = output;
    options.setPaper = true;
    options.paperSize = static_cast<DWORD>(job.pages[0].paperId);
    options.setRaster = true;
    options.raster = raster;
    options.bandHeight = bandHeight;
    PrintResult result = PlayPrintJob(job, options);
    EXPECT_EQ(result.outcome, PrintOutcome::kWritten) << result.error;
    if (result.outcome != PrintOutcome::kWritten)
        return "";
    const std::string pdf = PrintHostPath(result.path);
    pdftest::ExpectQpdfClean(pdf);
    return pdf;
}

}  // namespace bandtest
