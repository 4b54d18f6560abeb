#pragma once
// Windows paths on the host. Drive C: is the folder $WINPLAT_ROOT/drive_c,
// drive Z: is the host's "/". Both "\" and "/" separate components; "." and
// ".." are resolved lexically and trailing dots and spaces of a component
// are dropped, as Windows does. Each component that exists is matched
// without regard to the case of its ASCII letters; a component that does not
// exist keeps the spelling it was given, so that it can be created.
#include <sys/stat.h>

#include <string>

#include "winplat/types.h"

namespace winplat {

// "\" and "/" both separate the components of a Windows path.
bool IsPathSeparator(WCHAR c);

// A character Windows refuses in file names (controls, <>:"|?*); the
// separators are not counted.
bool IsBadNameCharacter(WCHAR c);

// The host user's home folder: $HOME, else the password database's.
std::string HostHomeFolder();

// Creates a host folder and every missing folder above it (0755).
void MakeHostFolders(const std::string& path);

// The platform's root folder: $WINPLAT_ROOT, else ~/.local/share/winplat.
// The folder and its drive_c are created when missing.
std::string PlatformRoot();

// The host folder behind C:.
std::string DriveCRoot();

// Maps a Windows path (absolute, or relative to the current directory) to a
// host path. Returns ERROR_SUCCESS, ERROR_INVALID_NAME (a character Windows
// refuses in names, or an empty path), ERROR_PATH_NOT_FOUND (a drive that
// does not exist) or ERROR_BAD_PATHNAME (a network path).
DWORD MapWindowsPath(const WCHAR* path, std::string* host, struct PathLook* look = nullptr);

// What mapping a path saw of the host path it answered, for a caller that
// would look at it next: its status (lstat) when it was seen whole, or that
// it is missing (no entry of its folder matches its last component, and its
// folder exists). kUnknown when mapping did not look at it as a whole.
// When the path was seen missing, its folder's status at that look is kept
// too (folder_known), for a change in that folder that would look at it
// next.
struct PathLook {
    enum State { kUnknown, kFound, kMissing } state = kUnknown;
    struct stat status;
    bool folder_known = false;
    struct stat folder_status;

    const struct stat* FolderStatus() const { return folder_known ? &folder_status : nullptr; }
};

// lstat (or stat, when follow) of a mapped host path, answered from what
// mapping saw of it where that tells, else by looking. 0, or -1 with errno.
int StatMapped(const std::string& host, const PathLook& look, bool follow, struct stat* st);

// The normalised absolute Windows form of a path ("C:\a\b"), without
// looking at the host. Same errors as MapWindowsPath.
DWORD NormalizeWindowsPath(const WCHAR* path, std::u16string* full);

// The Windows form of an absolute host path: C:\... when it lies under the
// drive C: folder, else Z:\... .
std::u16string WindowsPathFromHost(const std::string& host);

// The current directory (a normalised Windows path); starts as the host's
// working directory.
std::u16string CurrentDirectory();
void SetCurrentDirectoryPath(const std::u16string& full);

}  // namespace winplat
