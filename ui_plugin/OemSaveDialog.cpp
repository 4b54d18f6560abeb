// The save-as dialog of STARTDOCPRE and its hook.
#include "ui_plugin/OemDocumentEvent.h"
#include "ui_plugin/OemUIModule.h"
#include "winplat/dialogs.h"
#include "winplat/windows.h"

namespace {

// The filter list, each text with its terminator and one more at the end.
constexpr WCHAR kSaveFilter[] =
    u"PDF Document (*.pdf)\0*.pdf\0JPG File (*.jpg)\0*.jpg\0TIFF File (*.tiff)\0*.tiff\0BMP File (*.bmp)\0*.bmp\0";

}  // namespace

int OemShowSaveDialog(WCHAR* path)
{
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(OPENFILENAMEW);
    ofn.hwndOwner = GetActiveWindow();
    ofn.hInstance = OemUIModule::GetInstance();
    ofn.lpstrFilter = kSaveFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = 259;
    ofn.lpstrTitle = u"Save As";
    ofn.Flags = OFN_EXPLORER;
    ofn.lpstrDefExt = u"pdf";
    if (!ofn.hwndOwner) {
        // Without a window of the application's the dialog could open
        // behind everything: the hook brings it forward.
        ofn.Flags |= OFN_ENABLEHOOK | OFN_ENABLESIZING;
        ofn.lpfnHook = SaveDialogHookProc;
    }
    if (GetSaveFileNameW(&ofn))
        return 1;
    return CommDlgExtendedError() == 0 ? 0 : -1;
}

UINT_PTR CALLBACK SaveDialogHookProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        HWND parent = GetParent(dialog);
        SetWindowPos(parent, HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
        BringWindowToTop(parent);
        SetFocus(parent);
    }
    return 0;
}
