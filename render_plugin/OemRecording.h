#pragma once
// Whether the drawing hooks record: only into the document of a PDF job
// whose pages are vectors. Image output and raster pages record nothing in
// the drawing hooks (their pages are the rendered bands).
class PdfDriverWriter;

// The job's document while recording is on; null otherwise.
PdfDriverWriter* OemGetRecordingDocument();
