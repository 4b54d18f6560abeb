#pragma once
// Where the settings store keeps its values, relative to a hive:
// - the product key kLProductKey, with one section key below it per
//   section ("Settings", "Scheduler", ...);
// - the operating system's own per-user settings under "Software\Microsoft";
// - the component keys under "Software\Wendrak Software\Components", each
//   holding the REG_SZ value kLComponentPathName, the full path of the
//   component's file.
//
// Each builder writes "<parent>\<name>" into path[kLRegTextSize] with the
// bounded formatter and answers whether that is the key asked for: false
// for a null or empty name (which would address the parent key itself) and
// for a path cut at 259 characters (which would address another key). The
// store treats such a key as missing: reads give their default, writes and
// deletions do nothing.
#include "foundation/LRegistry.h"
#include "winplat/types.h"

constexpr const WCHAR* kLProductKey = u"Software\\Wendrak Software\\ZizudeDEZ";
constexpr const WCHAR* kLComponentPathName = u"Path";

// "Software\Wendrak Software\ZizudeDEZ\<section>".
bool LGetSettingsKeyPath(WCHAR* path, const WCHAR* section);
// "Software\Microsoft\<subpath>".
bool LGetWindowsKeyPath(WCHAR* path, const WCHAR* subpath);
// "Software\Wendrak Software\Components\<component>".
bool LGetComponentKeyPath(WCHAR* path, const WCHAR* component);
// "<parent>\<name>", on the same terms.
bool LJoinKeyPath(WCHAR* path, const WCHAR* parent, const WCHAR* name);
