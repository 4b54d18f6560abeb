#pragma once
// The dialog script as the dialogs themselves use it.
#include "winplat/dialogs.h"

namespace winplat {

// Takes the oldest queued answer of the kind; false (and a Cancel answer)
// when there is none.
bool TakeDialogAnswer(DialogKind kind, DialogAnswer* answer);
// Appends to the record.
void RecordDialog(const DialogRecord& record);
// The calling thread's common-dialog error.
void SetDialogError(DWORD error);

}  // namespace winplat
