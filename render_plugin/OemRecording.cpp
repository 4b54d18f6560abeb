/*
 * The job's document, or null when there is none or its pages are raster images.
 */
#include "render_plugin/OemRecording.h"

#include "pdf/PdfDriverWriter.h"
#include "render_plugin/OemJob.h"

PdfDriverWriter* OemGetRecordingDocument()
{
    PdfDriverWriter* document = OemJob::GetDocument();
    return document && !document->HasRasterPages() ? document : nullptr;
}
