#pragma once
// The table of hooked DDI functions that COemUni2::EnableDriver hands
// Unidrv: 30 DRVFN entries {DDI index, hook} in a fixed order, static and
// never freed.
#include "winplat/ddi.h"

constexpr ULONG kOemHookTableCount = 30;
// The DDI version the table is reported with.
constexpr ULONG kOemDriverVersion = DDI_DRIVER_VERSION_NT5_01;

const DRVFN* OemGetHookTable();

// Fills table with the driver version, the count and the hook table.
void OemFillDriverTable(DRVENABLEDATA* table);
