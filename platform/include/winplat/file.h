#pragma once
// Files and folders with Windows semantics, on Windows paths (drive C: is
// $WINPLAT_ROOT/drive_c, drive Z: the host's "/"; existing components are
// matched without regard to case).
//
// Contracts common to every function below:
// - Failure is reported by the documented result (FALSE, INVALID_HANDLE_VALUE,
//   INVALID_FILE_ATTRIBUTES, 0) with the reason in GetLastError().
// - A missing file gives ERROR_FILE_NOT_FOUND, a missing folder on the way to
//   it ERROR_PATH_NOT_FOUND; a name Windows refuses ERROR_INVALID_NAME.
// - Share modes are enforced between every open of a file in this process and,
//   where the host file system has open-file-description locks, between
//   processes that use this platform: an open, a delete or a rename that an
//   existing open's share mode forbids (or whose own share mode forbids an
//   existing open's access) fails with ERROR_SHARING_VIOLATION and changes
//   nothing on disk.
// - The read-only attribute of a file is its host permission: a file without
//   the owner's write permission is read-only, whoever runs the process.
//   The other attributes and a creation time set by SetFileTime are kept
//   beside the file (in a user extended attribute, else in a small store
//   under $WINPLAT_ROOT).
#include "winplat/access_rights.h"
#include "winplat/kernel.h"  // CloseHandle closes file handles
#include "winplat/types.h"

// Generic and standard access rights: winplat/access_rights.h.

// File access rights.
#define FILE_READ_DATA 0x0001u
#define FILE_LIST_DIRECTORY 0x0001u
#define FILE_WRITE_DATA 0x0002u
#define FILE_ADD_FILE 0x0002u
#define FILE_APPEND_DATA 0x0004u
#define FILE_READ_EA 0x0008u
#define FILE_WRITE_EA 0x0010u
#define FILE_EXECUTE 0x0020u
#define FILE_READ_ATTRIBUTES 0x0080u
#define FILE_WRITE_ATTRIBUTES 0x0100u
#define FILE_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x1FFu)
#define FILE_GENERIC_READ (STANDARD_RIGHTS_READ | FILE_READ_DATA | FILE_READ_ATTRIBUTES | FILE_READ_EA | SYNCHRONIZE)
#define FILE_GENERIC_WRITE \
    (STANDARD_RIGHTS_WRITE | FILE_WRITE_DATA | FILE_WRITE_ATTRIBUTES | FILE_WRITE_EA | FILE_APPEND_DATA | SYNCHRONIZE)
#define FILE_GENERIC_EXECUTE (STANDARD_RIGHTS_EXECUTE | FILE_READ_ATTRIBUTES | FILE_EXECUTE | SYNCHRONIZE)

// Share modes.
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

// Creation dispositions.
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

// File attributes.
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_DEVICE 0x00000040u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define FILE_ATTRIBUTE_SPARSE_FILE 0x00000200u
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400u
#define FILE_ATTRIBUTE_COMPRESSED 0x00000800u
#define FILE_ATTRIBUTE_OFFLINE 0x00001000u
#define FILE_ATTRIBUTE_NOT_CONTENT_INDEXED 0x00002000u
#define FILE_ATTRIBUTE_ENCRYPTED 0x00004000u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

// File flags of CreateFileW.
#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u
#define FILE_FLAG_POSIX_SEMANTICS 0x01000000u
#define FILE_FLAG_OPEN_REPARSE_POINT 0x00200000u
#define FILE_FLAG_OPEN_NO_RECALL 0x00100000u

// Move methods of SetFilePointer and SetFilePointerEx.
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

// MoveFileExW flags.
#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

// GetVolumeInformationW file-system flags.
#define FILE_CASE_SENSITIVE_SEARCH 0x00000001u
#define FILE_CASE_PRESERVED_NAMES 0x00000002u
#define FILE_UNICODE_ON_DISK 0x00000004u

typedef struct _OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    union {
        struct {
            DWORD Offset;
            DWORD OffsetHigh;
        };
        PVOID Pointer;
    };
    HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;
static_assert(sizeof(OVERLAPPED) == 32, "OVERLAPPED layout");

typedef struct _WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
} WIN32_FIND_DATAW, *PWIN32_FIND_DATAW, *LPWIN32_FIND_DATAW;
static_assert(sizeof(WIN32_FIND_DATAW) == 592, "WIN32_FIND_DATAW layout");

typedef struct _BY_HANDLE_FILE_INFORMATION {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    DWORD nFileIndexHigh;
    DWORD nFileIndexLow;
} BY_HANDLE_FILE_INFORMATION, *LPBY_HANDLE_FILE_INFORMATION;
static_assert(sizeof(BY_HANDLE_FILE_INFORMATION) == 52, "BY_HANDLE_FILE_INFORMATION layout");

// ---- Handles --------------------------------------------------------------

// Opens or creates a file. Access: GENERIC_* or FILE_* rights; share: the
// FILE_SHARE_* bits that later opens may use; disposition: CREATE_NEW (fails
// with ERROR_FILE_EXISTS on an existing file), CREATE_ALWAYS (truncates an
// existing file), OPEN_EXISTING, OPEN_ALWAYS, TRUNCATE_EXISTING (needs
// GENERIC_WRITE). CREATE_ALWAYS and OPEN_ALWAYS set ERROR_ALREADY_EXISTS
// when the file was there, ERROR_SUCCESS when they made it; the others set
// ERROR_SUCCESS. The FILE_ATTRIBUTE_* bits of flags apply to a file the call
// creates; FILE_FLAG_DELETE_ON_CLOSE deletes the file when the last handle to
// it in this process is closed (or at process exit); WRITE_THROUGH makes
// writes synchronous. Write access to a read-only file, CREATE_ALWAYS over a
// hidden or system file whose attributes the call does not repeat, and a
// folder fail with ERROR_ACCESS_DENIED. A sharing violation leaves the file
// as it was (nothing is truncated). FILE_FLAG_OVERLAPPED is refused with
// ERROR_INVALID_PARAMETER: the platform has no asynchronous I/O.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flags_and_attributes, HANDLE template_file);

// Read and write at the file pointer and move it on; with an OVERLAPPED, at
// its offset, and the pointer ends after the bytes moved. A read at or past
// the end succeeds with 0 bytes. A write writes every byte or fails
// (ERROR_DISK_FULL and the like) with the bytes that did reach the file in
// *written. The handle needs read or write access (ERROR_ACCESS_DENIED).
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD to_read, LPDWORD read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD to_write, LPDWORD written, LPOVERLAPPED overlapped);

// Moves the file pointer; positions past the end are allowed, a negative one
// fails with ERROR_NEGATIVE_SEEK. SetFilePointer takes the distance as a
// signed 32-bit low part and an optional high part; it returns the new low
// part (and stores the high part) or INVALID_SET_FILE_POINTER, and sets
// ERROR_SUCCESS when it succeeds, so that a low part of 0xFFFFFFFF can be
// told from a failure. Without a high part a result beyond 32 bits fails
// with ERROR_INVALID_PARAMETER.
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER new_position, DWORD method);
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distance_high, DWORD method);

// The size of an open file. GetFileSize returns the low part (the high part
// in *size_high when given) or INVALID_FILE_SIZE, and sets ERROR_SUCCESS when
// it succeeds.
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size);
DWORD GetFileSize(HANDLE file, LPDWORD size_high);

// Cuts or extends the file at the file pointer; needs write access.
BOOL SetEndOfFile(HANDLE file);
// Writes the file's data through to the disk; needs write access.
BOOL FlushFileBuffers(HANDLE file);

// The creation, last-access and last-write times (UTC, 100 ns since 1601).
// A null pointer, or a time of 0 or of all bits set, leaves that time alone
// in SetFileTime, which needs write access (FILE_WRITE_ATTRIBUTES).
BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME last_access, LPFILETIME last_write);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* last_access, const FILETIME* last_write);

// What an open file is: its attributes, times, size and number of names
// (links), and the volume serial number and file index that together tell
// it from every other file, whatever name it was opened by.
BOOL GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION information);

// ---- Operations on names --------------------------------------------------

// Deletes a file. A read-only file and a folder fail with ERROR_ACCESS_DENIED;
// a file open without FILE_SHARE_DELETE with ERROR_SHARING_VIOLATION. A file
// open with FILE_SHARE_DELETE loses its name at once; its handles keep
// working.
BOOL DeleteFileW(LPCWSTR path);

// Renames a file or folder. An existing target fails with
// ERROR_ALREADY_EXISTS unless MOVEFILE_REPLACE_EXISTING is given (a folder or
// read-only file as the target then fails with ERROR_ACCESS_DENIED). Source
// and target must not be open without FILE_SHARE_DELETE. A move to another
// host device needs MOVEFILE_COPY_ALLOWED (files only), else
// ERROR_NOT_SAME_DEVICE; it is a CopyFileW and a delete of the source, and
// when the source cannot be deleted the copy goes again, so that one file
// stays. A rename that only changes the case of the name does so.
// MOVEFILE_DELAY_UNTIL_REBOOT is refused (ERROR_INVALID_PARAMETER).
// MoveFileW is MoveFileExW with MOVEFILE_COPY_ALLOWED.
BOOL MoveFileExW(LPCWSTR existing, LPCWSTR target, DWORD flags);
BOOL MoveFileW(LPCWSTR existing, LPCWSTR target);

// Copies a file's data, attributes and last-write time. With fail_if_exists
// an existing target fails with ERROR_FILE_EXISTS; otherwise it is
// overwritten unless it is read-only or hidden (ERROR_ACCESS_DENIED) or open
// (ERROR_SHARING_VIOLATION). A source open for writing, or open without
// FILE_SHARE_READ, fails with ERROR_SHARING_VIOLATION. A copy that fails
// once the target is open removes the target, so that no partial copy stays
// behind.
BOOL CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL fail_if_exists);

// The FILE_ATTRIBUTE_* bits of a file or folder, or INVALID_FILE_ATTRIBUTES.
// A file without other bits reports FILE_ATTRIBUTE_NORMAL.
DWORD GetFileAttributesW(LPCWSTR path);
// Sets READONLY, HIDDEN, SYSTEM, ARCHIVE, TEMPORARY, OFFLINE and
// NOT_CONTENT_INDEXED; FILE_ATTRIBUTE_NORMAL alone clears them all. Other
// bits are ignored.
BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes);

// Creates one folder; an existing one fails with ERROR_ALREADY_EXISTS, a
// missing parent with ERROR_PATH_NOT_FOUND. Security attributes are ignored.
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
// Removes an empty folder: ERROR_DIR_NOT_EMPTY when it holds anything,
// ERROR_DIRECTORY for a file, ERROR_ACCESS_DENIED for a read-only folder or a
// drive root.
BOOL RemoveDirectoryW(LPCWSTR path);

// ---- Folder search --------------------------------------------------------

// Lists the entries of one folder whose names match the last component of
// the pattern: '*' any run of characters, '?' any one character, letters
// without regard to case; "*.*" matches every name and a pattern ending in
// "." names without an extension. "." and ".." come first in a folder other
// than a drive root, then the entries in order of their names without regard
// to case. No match fails with ERROR_FILE_NOT_FOUND, a missing folder with
// ERROR_PATH_NOT_FOUND; the end of the list with ERROR_NO_MORE_FILES. Names a
// Windows path cannot hold are left out. The list is taken at FindFirstFileW.
HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);
BOOL FindClose(HANDLE find);

// ---- Paths and folders of the process ------------------------------------

// The host's temporary folder ($TMPDIR, else /tmp) as a Windows path with a
// trailing backslash. Returns its length without the NUL, or, when the
// buffer is too small, the size needed with the NUL (the buffer untouched).
DWORD GetTempPathW(DWORD buffer_length, LPWSTR buffer);

// Forms "<folder>\<up to 3 prefix characters><hex number>.tmp" in a buffer
// of MAX_PATH characters. With unique 0 the number is chosen so that the
// file does not exist yet and the file is created (empty); otherwise the
// name is formed from unique's low 16 bits and nothing is created. Returns
// the number used, or 0: ERROR_DIRECTORY when the folder does not exist,
// ERROR_BUFFER_OVERFLOW when the name would not fit.
UINT GetTempFileNameW(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR name);

// The absolute, normalised form of a path ("." and ".." resolved, "/" made
// "\"). A trailing backslash stays. Returns the length without the NUL, or
// the size needed with the NUL when the buffer is too small. *file_part, when
// asked for, points at the last component in the buffer (null when the path
// ends in a backslash).
DWORD GetFullPathNameW(LPCWSTR path, DWORD buffer_length, LPWSTR buffer, LPWSTR* file_part);

// The current directory of the process; relative paths are resolved against
// it. Sizes as GetTempPathW. SetCurrentDirectoryW fails with
// ERROR_FILE_NOT_FOUND for a missing folder and ERROR_DIRECTORY for a file.
DWORD GetCurrentDirectoryW(DWORD buffer_length, LPWSTR buffer);
BOOL SetCurrentDirectoryW(LPCWSTR path);

// ---- Volumes --------------------------------------------------------------

// Bytes free to the caller, total and free on the volume of a folder (null:
// the current directory). Each pointer may be null. A missing folder fails
// with ERROR_PATH_NOT_FOUND, a file with ERROR_DIRECTORY.
BOOL GetDiskFreeSpaceExW(LPCWSTR folder, PULARGE_INTEGER free_to_caller, PULARGE_INTEGER total,
                         PULARGE_INTEGER total_free);

// Describes the volume of a drive root ("C:\"; null: the current drive).
// Another path fails with ERROR_DIR_NOT_ROOT. The volume name is empty; the
// file-system name is "FAT32", "exFAT" or "NTFS" for those host file systems
// and the host's own name (such as "ext4") for others. Buffers too small fail
// with ERROR_BAD_LENGTH. Every pointer may be null.
BOOL GetVolumeInformationW(LPCWSTR root, LPWSTR volume_name, DWORD volume_name_size, LPDWORD serial_number,
                           LPDWORD max_component_length, LPDWORD file_system_flags, LPWSTR file_system_name,
                           DWORD file_system_name_size);
