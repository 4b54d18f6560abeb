#pragma once
// A printer's document defaults for the user, as the spooler keeps them:
// the whole DEVMODE (public part and every plug-in's private part) that
// the document properties last left at OK, a REG_BINARY named after the
// printer under HKEY_CURRENT_USER\Printers\DevModePerUser. Each job's
// DEVMODE starts from it.
#include <vector>

#include "winplat/devmode.h"

// Whether bytes hold a DEVMODE whose public part reaches dmDriverExtra and
// whose dmSize and dmDriverExtra bytes lie within them. The stored value is
// outside data: only such bytes are handed on.
bool CheckPrintUiDevModeBytes(const BYTE* bytes, size_t size);

// The stored DEVMODE; false (devMode empty) when there is none or it is not
// a DEVMODE. The bytes are kept at least a DEVMODEW long, zero-padded, so
// that its public fields can be read.
bool LoadPrintUiDocumentDefaults(const WCHAR* printer, std::vector<BYTE>* devMode);
// Stores a DEVMODE; false when it is not one or the registry refused it.
bool SavePrintUiDocumentDefaults(const WCHAR* printer, const std::vector<BYTE>& devMode);
// The orientation a DEVMODE holds (DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE),
// else fallback.
SHORT GetPrintUiOrientation(const std::vector<BYTE>& devMode, SHORT fallback);
