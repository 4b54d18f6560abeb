#pragma once
// Opening the machine-wide settings to every user, so that a standard user's
// process may keep its shared settings (HKEY_LOCAL_MACHINE\Software\Wendrak
// Software\ZizudeDEZ and every key below it). Run by an administrator, at
// installation.
#include "winplat/registry.h"

// Everyone's right on the product key: reading, setting values and creating
// subkeys. Not full control: that would let any user change the key's
// security, delete it or take it over.
constexpr ACCESS_MASK kLSharedSettingsEveryoneAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// Creates or opens the product key and replaces its DACL by one that every
// subkey and value inherits: Everyone kLSharedSettingsEveryoneAccess, and
// the Administrators group and the local system account full control
// (KEY_ALL_ACCESS), so that they still manage and remove the key. Each
// failing step stops it without changing anything; key creation, setting
// the key's security and setting the descriptor's DACL name their failures
// to the trace function, and nothing is reported to the caller.
void LSharedSettingsSetSecurityAllAccess();
