// The font dialog, answered from the script.
#include "dialogs_script.h"
#include "winplat/dialogs.h"

BOOL ChooseFontW(LPCHOOSEFONTW choose)
{
    // The error is cleared first, so every path that sets no error leaves 0.
    winplat::SetDialogError(0);
    if (!choose || choose->lStructSize != sizeof(CHOOSEFONTW)) {
        winplat::SetDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!choose->lpLogFont) {
        winplat::SetDialogError(CDERR_INITIALIZATION);
        return FALSE;
    }
    winplat::DialogRecord record;
    record.kind = winplat::DialogKind::Font;
    record.owner = choose->hwndOwner;
    record.flags = choose->Flags;
    record.colour = choose->rgbColors;
    if (choose->Flags & CF_INITTOLOGFONTSTRUCT)
        record.text = choose->lpLogFont->lfFaceName;
    winplat::DialogAnswer answer;
    record.scripted = winplat::TakeDialogAnswer(winplat::DialogKind::Font, &answer);
    record.ok = answer.ok;
    if (answer.ok) {
        *choose->lpLogFont = answer.font;
        // The face name is forced to end within the array, whatever the script supplied.
        choose->lpLogFont->lfFaceName[LF_FACESIZE - 1] = 0;
        // Tenths of a point at 96 pixels per inch.
        LONG height = answer.font.lfHeight < 0 ? -answer.font.lfHeight : answer.font.lfHeight;
        // Adding 48 rounds to the nearest tenth: lfHeight -16 gives (11520 + 48) / 96 = 120, that
        // is 12 points.
        choose->iPointSize = static_cast<INT>((height * 720 + 48) / 96);
    }
    winplat::RecordDialog(record);
    return answer.ok ? TRUE : FALSE;
}
