// The save-as dialog, answered from the dialog script.
#include "call_recorder.h"
#include "dialogs_script.h"
#include "path_map.h"
#include "winplat/windows.h"

namespace {

// Windows refuses the proposal itself before showing anything when it holds
// a character no name may hold; a drive's ':' is the one colon allowed.
bool IsValidProposal(const std::u16string& proposal)
{
    for (size_t i = 0; i < proposal.size(); ++i) {
        WCHAR c = proposal[i];
        if (winplat::IsPathSeparator(c))
            continue;
        if (c == u':' && i == 1)
            continue;
        if (winplat::IsBadNameCharacter(c))
            return false;
    }
    return true;
}

// nFileOffset and nFileExtension of a chosen path, as Windows sets them.
void SetNameOffsets(LPOPENFILENAMEW ofn, const std::u16string& path)
{
    size_t name = path.find_last_of(u"\\/");
    name = name == std::u16string::npos ? 0 : name + 1;
    size_t dot = path.find_last_of(u'.');
    size_t extension = dot == std::u16string::npos || dot < name ? path.size() : dot + 1;
    ofn->nFileOffset = static_cast<WORD>(name > 0xFFFF ? 0xFFFF : name);
    ofn->nFileExtension = static_cast<WORD>(extension > 0xFFFF ? 0xFFFF : extension);
}

// The hook sees the dialog as Windows builds it: WM_INITDIALOG comes to a
// child of the dialog's own window.
void RunHook(LPOPENFILENAMEW ofn)
{
    HWND dialog = winplat::CreateFakeWindow(ofn->hwndOwner, ofn->lpstrTitle);
    HWND child = winplat::CreateFakeWindow(dialog, u"");
    ofn->lpfnHook(child, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(ofn));
    DestroyWindow(child);
    DestroyWindow(dialog);
}

}  // namespace

BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn)
{
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAMEW)) {
        winplat::SetDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        winplat::SetDialogError(CDERR_INITIALIZATION);
        return FALSE;
    }
    // The proposal is read within the caller's nMaxFile characters.
    std::u16string proposal;
    for (DWORD i = 0; i < ofn->nMaxFile && ofn->lpstrFile[i]; ++i)
        proposal.push_back(ofn->lpstrFile[i]);
    if (!IsValidProposal(proposal)) {
        winplat::SetDialogError(FNERR_INVALIDFILENAME);
        return FALSE;
    }

    winplat::DialogAnswer answer;
    winplat::DialogRecord record;
    record.kind = winplat::DialogKind::SaveFile;
    record.owner = ofn->hwndOwner;
    record.flags = ofn->Flags;
    record.text = proposal;
    record.caption = winplat::RecordedText(ofn->lpstrTitle);
    record.scripted = winplat::TakeDialogAnswer(winplat::DialogKind::SaveFile, &answer);
    if ((ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook)
        RunHook(ofn);

    std::u16string chosen = answer.text.empty() ? proposal : answer.text;
    if (answer.ok && chosen.size() >= ofn->nMaxFile) {
        record.ok = false;
        winplat::RecordDialog(record);
        winplat::SetDialogError(FNERR_BUFFERTOOSMALL);
        return FALSE;
    }
    record.ok = answer.ok;
    if (answer.ok)
        record.chosen = chosen;
    winplat::RecordDialog(record);
    winplat::SetDialogError(0);
    if (!answer.ok)
        return FALSE;
    chosen.copy(ofn->lpstrFile, chosen.size());
    ofn->lpstrFile[chosen.size()] = 0;
    SetNameOffsets(ofn, chosen);
    return TRUE;
}
