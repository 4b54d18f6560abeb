#pragma once
// PdfSelfTest: writes a sample document, "test.pdf" in the current folder,
// with the writer's rectangle, line and text operations (plain, centred,
// right-aligned, wrapped and framed text), then asks the shell to open it.
// True when the file was written whole.
bool PdfSelfTest();
