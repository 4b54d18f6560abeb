// Message boxes, answered from the dialog script.
#include "call_recorder.h"
#include "dialogs_script.h"
#include "winplat/windows.h"

namespace {

bool HasCancelButton(UINT type)
{
    // The low four bits select the set of buttons.
    UINT buttons = type & 0x0F;
    return buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL || buttons == 5 /* retry, cancel */;
}

}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    winplat::DialogAnswer answer;
    winplat::DialogRecord record;
    record.kind = winplat::DialogKind::MessageBox;
    record.owner = owner;
    record.flags = type;
    record.type = type;
    record.text = winplat::RecordedText(text);
    record.caption = winplat::RecordedText(caption);
    record.scripted = winplat::TakeDialogAnswer(winplat::DialogKind::MessageBox, &answer);
    int button = answer.button;
    // An answer with no button gives IDOK, or IDCANCEL when it was cancelled and the box has a
    // Cancel button; a box without one returns IDOK even when cancelled.
    if (button == 0)
        button = answer.ok || !HasCancelButton(type) ? IDOK : IDCANCEL;
    // Only IDCANCEL counts as not ok; IDNO or IDABORT count as ok.
    record.ok = button != IDCANCEL;
    winplat::RecordDialog(record);
    return button;
}
