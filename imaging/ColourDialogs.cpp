// The colour-choice dialogs and their custom colours.
#include "imaging/ColourDialogs.h"

#include "winplat/dialogs.h"

namespace {

constexpr int kCustomColours = 16;
// The dialog starts at the given colour; 0x80 keeps the choice to solid
// colours, as the system always asked.
constexpr DWORD kFlags = CC_RGBINIT | CC_SOLIDCOLOR;

COLORREF ownerCustomColours[kCustomColours];
COLORREF windowCustomColours[kCustomColours];

bool ShowColourDialog(Colour& colour, HWND owner, COLORREF* customColours)
{
    CHOOSECOLORW choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = owner;
    choose.rgbResult = colour.GetColorRef();
    choose.lpCustColors = customColours;
    choose.Flags = kFlags;
    if (!ChooseColorW(&choose))
        return false;
    colour.SetValue(choose.rgbResult);
    return true;
}

}  // namespace

bool ChooseColourForOwner(Colour& colour, const LDialogOwner& owner)
{
    return ShowColourDialog(colour, owner.GetWindowHandle(), ownerCustomColours);
}

bool ChooseColourForWindow(Colour& colour, HWND window) { return ShowColourDialog(colour, window, windowCustomColours); }

bool ChooseColourForOwner(Colour& colour, const LDialogOwner& owner, int32_t, int32_t)
{
    return ChooseColourForOwner(colour, owner);
}

bool ChooseColourForWindow(Colour& colour, HWND window, int32_t, int32_t)
{
    return ChooseColourForWindow(colour, window);
}
