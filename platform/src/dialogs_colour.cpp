// The colour dialog, answered from the dialog script.
#include "dialogs_script.h"

BOOL ChooseColorW(LPCHOOSECOLORW choose)
{
    if (!choose || choose->lStructSize != sizeof(CHOOSECOLORW)) {
        winplat::SetDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!choose->lpCustColors) {
        winplat::SetDialogError(CDERR_INITIALIZATION);
        return FALSE;
    }
    winplat::DialogAnswer answer;
    winplat::DialogRecord record;
    record.kind = winplat::DialogKind::Colour;
    record.owner = choose->hwndOwner;
    record.flags = choose->Flags;
    // The initial colour is recorded only when CC_RGBINIT says rgbResult holds one.
    record.colour = (choose->Flags & CC_RGBINIT) ? choose->rgbResult : 0;
    record.scripted = winplat::TakeDialogAnswer(winplat::DialogKind::Colour, &answer);
    record.ok = answer.ok;
    winplat::RecordDialog(record);
    // A cancel is not an error: the extended error is 0 either way, and rgbResult stays unchanged
    // on cancel.
    winplat::SetDialogError(0);
    if (!answer.ok)
        return FALSE;
    choose->rgbResult = answer.colour & 0x00FFFFFF;  // a COLORREF has no top byte
    return TRUE;
}
