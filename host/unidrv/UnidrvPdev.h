#pragma once
// Unidrv's device (PDEV) as the plug-in sees it: it begins with the DEVOBJ,
// so the dhpdev of every surface of the device, and the DHPDEV handed to
// the DDI functions, is also the address of the DEVOBJ. The stand-in's own
// DDI functions find their device through the members that follow.
#include "winplat/printoem.h"

class UnidrvDevice;

// "UDEV": marks a live device of the stand-in.
constexpr ULONG kUnidrvPdevSignature = 0x56454455u;

struct UnidrvPdev {
    DEVOBJ devobj;  // first
    ULONG signature;
    UnidrvDevice* device;
};
