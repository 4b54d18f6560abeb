#pragma once
// The colour-choice dialog (ChooseColorW) for a colour in place. Each of the
// two functions keeps its own 16 custom colours for the life of the
// process, so the user's custom colours survive from one call to the next.
// Not for concurrent use: the custom colours are not locked.
#include <cstdint>

#include "imaging/LDialogOwner.h"
#include "imaging/Colour.h"
#include "winplat/types.h"

// Shows the dialog for the owner's window, starting at colour. OK stores the
// chosen colour and answers true; Cancel answers false and leaves it.
bool ChooseColourForOwner(Colour& colour, const LDialogOwner& owner);
// The same for a window handle, with custom colours of its own.
bool ChooseColourForWindow(Colour& colour, HWND window);

// The same with two further arguments, which are ignored.
bool ChooseColourForOwner(Colour& colour, const LDialogOwner& owner, int32_t ignored1, int32_t ignored2);
bool ChooseColourForWindow(Colour& colour, HWND window, int32_t ignored1, int32_t ignored2);
