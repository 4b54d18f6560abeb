#pragma once
// The raw print-to-file output of the document being printed: the file the
// spooler made for its job at the output path. It is deleted at the end
// only when the path still leads to that same file (volume and file index),
// so that a file put in its place since, or reached through a folder
// swapped for a link, is never deleted in its stead.
//
// Order: OemForgetRawOutput at the document's start (STARTDOCPRE), before
// the spooler makes its job; OemNoteRawOutput once the job exists
// (STARTDOCPOST); OemDeleteRawOutput at the end (ENDDOCPOST, or at once for
// a cancelled job). The state is the module's: one document at a time on
// the printing thread, and no other process can change what it deletes.
#include "winplat/types.h"

void OemForgetRawOutput();
// Keeps which file path leads to now, when it is a plain file (not a
// folder, a link or a device); otherwise nothing is kept.
void OemNoteRawOutput(const WCHAR* path);
// Deletes path when it still leads to the file noted; true when deleted.
// Nothing is deleted when no file was noted.
bool OemDeleteRawOutput(const WCHAR* path);
