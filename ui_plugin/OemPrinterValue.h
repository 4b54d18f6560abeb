#pragma once
// Helpers offered for printer pages; the system does not call them.
#include "winplat/printoem_ui.h"

// An item callback for printer pages: on CPSUICB_REASON_APPLYNOW the first
// OEM item's selection (when param holds one) becomes the printer data
// value OEMUI_VALUE (REG_DWORD) of param's printer. Always 0.
LONG CALLBACK StoreOemPrinterValue(PCPSUICBPARAM callbackParam, POEMCUIPPARAM param);
// TRUE, doing nothing.
BOOL OemUIStubTrue(PVOID, INT, INT, PVOID);
