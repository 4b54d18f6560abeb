#pragma once
// LSettingsLocation: a record that names one key of the settings store, a
// section or a key below one, in a hive. It owns no handle: Rename opens and
// closes what it needs. A record whose key path could not be built (an
// empty name, or a path that would not fit in 259 characters) has an empty
// keyPath and names no key; Rename then does nothing.
#include "winplat/registry.h"
#include "winplat/types.h"

class LSettingsLocation
{
public:
    // root; name = section (cut to 259 characters); keyPath = the section
    // key, "Software\Wendrak Software\ZizudeDEZ\<section>".
    LSettingsLocation(HKEY root, const WCHAR* section);

    static LSettingsLocation UserSection(const WCHAR* section);
    static LSettingsLocation SharedSection(const WCHAR* section);
    // In HKEY_LOCAL_MACHINE: name = subkey; keyPath = "<section key>\<subkey>".
    static LSettingsLocation SharedSubkey(const WCHAR* section, const WCHAR* subkey);
    // In HKEY_LOCAL_MACHINE: name = leaf; keyPath =
    // "<section key>\<subkey>\<leaf>".
    static LSettingsLocation SharedSubkey(const WCHAR* section, const WCHAR* subkey, const WCHAR* leaf);

    // Gives the key the new name within its parent key: the new key is
    // created, the whole old key (values and subkeys) copied into it, and
    // only when the copy succeeded the old key deleted and the record set to
    // the new name and path. Nothing happens when the record names no key,
    // when newName equals name ignoring the case of ASCII letters, when
    // newName is empty or holds a '\' (it must name one key), when the new
    // path would not fit, or when a key of the new name already exists
    // (including this key itself under another spelling): renaming onto it
    // would merge into it, or delete the key that was copied onto itself.
    // A key created for a copy that then failed is removed again.
    void Rename(const WCHAR* newName);

    HKEY root;
    WCHAR name[260];
    WCHAR keyPath[260];

private:
    // The record of the key child below this one.
    void Descend(const WCHAR* child);
};

// Copies the user's section, with its values and subkeys, into the same
// section of HKEY_LOCAL_MACHINE (created when missing): values of the same
// name are replaced, other values of the shared section stay. Nothing
// happens when the shared section cannot be created or opened for writing.
void LCopyUserSectionToShared(const WCHAR* section);
