#pragma once
// LSharedSettings: the machine-wide settings, under
// HKEY_LOCAL_MACHINE\Software\Wendrak Software\ZizudeDEZ\<section>, with the
// operations of LHiveSettings (every call opens and closes its key; no
// registry error reaches the caller; buffers hold 260 characters). A
// standard user may read them; writes of a process without the right change
// nothing, which TestWriteAccess finds out beforehand.
#include "foundation/LHiveSettings.h"
#include "foundation/LSettingsHive.h"

class LSharedSettings : public LHiveSettings<LSharedSettings>
{
public:
    // The sections of HKEY_LOCAL_MACHINE.
    static LSettingsHive Hive();

    // Whether this process may write the machine-wide settings: writes
    // "1" as TestAdmin in the section "Settings", reads it back and deletes
    // it. True only when the write itself succeeded and read back as 1, so a
    // TestAdmin left behind earlier does not answer for a process that
    // cannot write. Leaves no TestAdmin behind when the write succeeded.
    static bool TestWriteAccess();
};
