#pragma once
// LFile: the owner of one Windows file handle, and the library's file
// operations. Everything in the system that opens, creates, deletes or
// renames a file goes through it.
//
// Ownership: an LFile closes its handle when it is closed or destroyed. It
// cannot be copied: functions that work on an open file take it by
// reference, so no second object ever closes the handle under its owner.
// An LFile belongs to one thread at a time.
//
// Every member of a closed LFile fails harmlessly: reads and writes move 0
// bytes, Tell64 traces and answers 0.
//
// Sharing-violation back-off: the operations that take a budget (in
// milliseconds) retry while Windows answers ERROR_SHARING_VIOLATION,
// waiting as LBackoff does (LBackoff.h); any other error fails at once, with
// the reason in GetLastError(). RemoveFolderWithRetry retries every error
// but a missing folder, so that a folder still being emptied is waited for.
//
// Paths are NUL-terminated UTF-16 strings, not null; callers keep them in
// buffers of MAX_PATH (260) characters (LPath.h).
//
// The text operations (Printf, lines, length-prefixed strings, reads and
// writes with progress) are declared here with the class and described in
// its text section below.
#include <cstdint>

#include "foundation/LResult.h"
#include "winplat/file.h"
#include "winplat/types.h"

class LProgress;
class LStringA;

// The hosting program's arguments, filled at its start; empty (count -1) in
// the plug-ins, which have none of their own.
struct LProgramArguments {
    int32_t count = -1;
    const WCHAR* const* values = nullptr;

    static LProgramArguments& Get();
};

// A copy's two paths, not owned.
struct LCopyRequest {
    const WCHAR* from;
    const WCHAR* to;
};

class LFile
{
public:
    // Closed.
    LFile() = default;
    // Create (path, budget): creates or truncates the file for reading and
    // writing, unshared. The caller tests IsOpen.
    LFile(const WCHAR* path, DWORD budget);
    ~LFile() { Close(); }
    LFile(const LFile&) = delete;
    LFile& operator=(const LFile&) = delete;

    // ---- Opening and closing ---------------------------------------------
    // Each of these first closes a handle that is open.

    // GENERIC_READ | GENERIC_WRITE, no sharing, CREATE_ALWAYS, with the
    // back-off; true when a handle was obtained.
    bool Create(const WCHAR* path, DWORD budget);
    // GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, one attempt.
    bool OpenRead(const WCHAR* path);
    // GENERIC_READ | GENERIC_WRITE, no sharing, CREATE_NEW, one attempt:
    // false (and closed) when the file exists.
    bool CreateNew(const WCHAR* path);
    // GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS, with the
    // back-off, and the file pointer at the end (closed again, false, when it
    // cannot be moved there).
    bool OpenForAppend(const WCHAR* path, DWORD budget);
    // Takes the lock that goes with path: the file LReplaceExtension (path,
    // ".lck"), created unshared with FILE_FLAG_DELETE_ON_CLOSE and kept open
    // by this object, so that it disappears when the handle is closed (also
    // when the process ends). False only when another holder has it (a
    // sharing violation); any other failure answers true with no handle, and
    // so does a lock name that would not fit in 259 characters (a cut name
    // could be another file).
    bool AcquireLockFile(const WCHAR* path);

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool IsClosed() const { return handle_ == INVALID_HANDLE_VALUE; }
    // Closes the handle when one is open.
    void Close();
    // The handle (INVALID_HANDLE_VALUE while closed); this object keeps it.
    HANDLE GetHandle() const { return handle_; }

    // ---- Data --------------------------------------------------------------

    // One WriteFile / ReadFile at the file pointer; the bytes moved, fewer
    // than count when it failed (a write that fails part-way counts the
    // bytes that reached the file), 0 for a read at the end.
    DWORD Write(const void* bytes, DWORD count);
    DWORD Read(void* buffer, DWORD count);
    // One byte; a 32-bit value little-endian. True when all bytes went.
    bool WriteByte(BYTE value);
    bool WriteChar(char value);
    bool WriteUInt32(uint32_t value);
    // One byte; a 32-bit value little-endian. Missing bytes read as 0.
    BYTE ReadByte();
    uint32_t ReadUInt32();

    // ---- Position, size and times -----------------------------------------

    // The file pointer; 0 (traced) when Windows cannot tell it.
    uint64_t Tell64();
    uint64_t Tell() { return Tell64(); }
    uint64_t GetPosition() { return Tell64(); }
    // To an absolute position (beyond the end is allowed); by a signed
    // distance from the file pointer. True when Windows moved it.
    bool SetPosition(uint64_t position);
    bool Skip(int64_t distance);
    // The file's size; 0 on failure.
    uint64_t GetSize();
    // The last-write time only; creation and access times stay.
    bool GetLastWriteTime(FILETIME& time);
    bool SetLastWriteTime(const FILETIME& time);

    // ---- Retrying operations on names --------------------------------------

    // CreateFileW(path, access, share, no security, disposition,
    // FILE_ATTRIBUTE_NORMAL, no template); the handle, which the caller
    // closes, or INVALID_HANDLE_VALUE.
    static HANDLE OpenWithRetry(const WCHAR* path, DWORD access, DWORD share, DWORD disposition, DWORD budget);
    // DeleteFileW.
    static bool DeleteWithRetry(const WCHAR* path, DWORD budget);
    // MoveFileW (no replacing); another failure than a sharing violation is
    // traced.
    static bool RenameFile(const WCHAR* from, const WCHAR* to, DWORD budget);
    // MoveFileExW with MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING;
    // another failure than a sharing violation is traced.
    static bool MoveFile(const WCHAR* from, const WCHAR* to, DWORD budget);
    // CopyFileW, overwriting.
    static bool CopyWithRetry(const WCHAR* from, const WCHAR* to, DWORD budget);
    // RemoveDirectoryW; every error is retried except ERROR_FILE_NOT_FOUND and
    // ERROR_PATH_NOT_FOUND.
    static bool RemoveFolderWithRetry(const WCHAR* path, DWORD budget);

    // ---- Plain operations on names (one attempt) ---------------------------

    // A file or folder of that name exists (GetFileAttributesW succeeds).
    static bool Exists(const WCHAR* path);
    static bool IsFolder(const WCHAR* path);
    static bool DeleteFile(const WCHAR* path);
    // False also when the folder exists already.
    static bool CreateFolder(const WCHAR* path);
    static bool RemoveFolder(const WCHAR* path);
    // Clears every attribute (FILE_ATTRIBUTE_NORMAL).
    static bool ClearAttributes(const WCHAR* path);
    // CopyFileW, overwriting.
    static bool CopyFile(const WCHAR* from, const WCHAR* to);
    // Whether another open holds the file against writing / reading: an open
    // with GENERIC_WRITE and FILE_SHARE_WRITE (GENERIC_READ and
    // FILE_SHARE_READ) fails with a sharing violation. A missing file is not
    // locked.
    static bool IsLockedForWriting(const WCHAR* path);
    static bool IsLockedForReading(const WCHAR* path);

    // The text after the last separator ('\\' or '/'), cut to 259 characters,
    // into out (MAX_PATH characters); "" for a bare drive ("C:") and for a
    // path that ends in a separator. Returns out.
    static WCHAR* GetFileNamePart(WCHAR* out, const WCHAR* path);

    // ---- Text ----------------------------------------------------------------
    // Narrow text is written as its bytes, wide text as UTF-8 without a
    // byte-order mark; no terminator is written. The writers answer what
    // reached the file, so that a full disk is noticed: a count of bytes
    // actually written, or true only when every byte was written.

    // Formats with the library's narrow engine (LFormatEngine.h) and writes
    // the text; the bytes written, equal to the text's length when all went.
    static uint64_t Printf(LFile& file, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Formats with the wide engine and writes the text as UTF-8; the bytes
    // written.
    static uint64_t PrintfUtf8(LFile& file, const WCHAR* format, ...);
    static bool WriteString(LFile& file, const char* text);
    // The text, then "\r\n" (WriteLine) or "\n" (WriteLineLF); the bytes
    // written in all, strlen + 2 (+ 1) when everything went. Nothing follows
    // a text that was not written whole.
    static uint64_t WriteLine(LFile& file, const char* text);
    static uint64_t WriteLineLF(LFile& file, const char* text);
    static bool WriteUtf8String(LFile& file, const WCHAR* text);
    // The UTF-8 length n, as one byte when n < 255, else the byte 255 and n
    // as a little-endian uint32; then the n bytes. False, with nothing
    // written, when the text cannot be converted or n does not fit in 32
    // bits.
    static bool WriteLengthPrefixedString(LFile& file, const WCHAR* text);

    // Lines, read a byte at a time. A CR or an LF ends a line; the next byte
    // is read too and kept for the next line unless it is the other break
    // character, so CR LF and LF CR are one break and CR CR or LF LF two. The
    // end of the file ends a line without a break. The answer is true when a
    // break ended the line, or at the end when something was read.
    //
    // ReadLineA keeps at most capacity - 1 bytes (the rest of a longer line
    // is read and dropped) and always terminates (capacity > 0).
    static bool ReadLineA(LFile& file, char* buffer, uint64_t capacity);
    // The line as UTF-8, converted into at most capacity - 1 characters.
    static bool ReadLineW(LFile& file, WCHAR* buffer, uint64_t capacity);
    // Appends the whole line to text, without a limit; at the end the answer
    // is whether text is not empty.
    static bool ReadLineToString(LFile& file, LStringA& text);
    // Reads a length-prefixed string (missing prefix bytes read as 0) into
    // buffer (MAX_PATH characters: at most 259 of the first 1559 bytes'
    // worth), and leaves the file pointer after the whole string. True when
    // the prefix and the bytes converted were all there.
    static bool ReadLengthPrefixedString(LFile& file, WCHAR* buffer);
    // Reads up to count bytes of UTF-8 into buffer, which holds count + 1
    // characters; "" when nothing arrived.
    static void ReadTextBlock(LFile& file, WCHAR* buffer, DWORD count);

    // count bytes in chunks of at most 10240: kCancelled when the progress
    // is cancelled before a chunk, kFailed when a chunk comes back short,
    // else kDone; the progress fraction is set after each chunk.
    static LResult ReadWithProgress(LProgress& progress, LFile& file, void* buffer, uint64_t count);
    static LResult WriteWithProgress(LProgress& progress, LFile& file, const void* bytes, uint64_t count);

    // ---- Folder trees (LFile_tree.cpp) --------------------------------------
    // Entries whose path would not fit in 259 characters are left alone, and
    // a symbolic link to a folder is handled as the link itself (removed, or
    // not copied), never followed: a tree operation stays inside its tree.

    // Creates the missing folders of path's folder part, then path itself;
    // the last CreateDirectoryW result (false when path already existed).
    static bool CreateFolderChain(const WCHAR* path);
    // Whether path is folder or lies inside it (full paths, letters without
    // regard to case); true also when either cannot be made full.
    static bool IsSameOrInside(const WCHAR* path, const WCHAR* folder);
    // Copies every entry of the folder from into to (made when missing),
    // overwriting files; failures of single entries are ignored. A target
    // inside the source is refused.
    static void CopyFolderTree(const WCHAR* from, const WCHAR* to);
    // Deletes the folder's entries, then the folder; the final removal's
    // result (false for an empty path).
    static bool DeleteFolderTree(const WCHAR* path);
    // The same, every file and folder with the retrying deletes and the full
    // budget each.
    static bool DeleteFolderTreeWithRetry(const WCHAR* path, DWORD budget);
    // The same as DeleteFolderTree, clearing each file's attributes first so
    // that read-only files go too.
    static bool ForceDeleteFolderTree(const WCHAR* path);
    // Deletes the files directly in the folder (not its sub-folders), then
    // the folder; true only when the folder was removed.
    static bool DeleteFolderFiles(const WCHAR* path);

    // ---- Copies with progress (LFile_copyProgress.cpp) ----------------------
    // kDone, kCancelled (polled before each 32 KB chunk) or kFailed; a file
    // copy writes beside its target and replaces it only when whole, so a
    // copy that does not end done leaves the target as it was. A folder copy
    // makes its target folder, refuses one inside its source, and stops at
    // the first entry that does not end done, keeping what it copied; a
    // source that is not a folder, and a target folder that cannot be made,
    // fail.
    static LResult CopyFileWithProgress(LProgress& progress, const LCopyRequest& request);
    static LResult CopyFolderWithProgress(LProgress& progress, const LCopyRequest& request);

    // ---- Standard and product folders (LFile_folders.cpp) -------------------
    // Each writes a path into a buffer of kLNameSize characters, emptied
    // first; on failure it stays empty. A product folder is never made
    // below an empty base.
    static void GetDocumentsFolder(WCHAR* buffer);
    // The media folders fall back to the Documents folder.
    static void GetVideosFolder(WCHAR* buffer);
    static void GetMusicFolder(WCHAR* buffer);
    static void GetPicturesFolder(WCHAR* buffer);
    static void GetAppDataFolder(WCHAR* buffer);
    static void GetCommonAppDataFolder(WCHAR* buffer);
    static void GetCommonDocumentsFolder(WCHAR* buffer);
    static void GetProgramsFolder(WCHAR* buffer);
    static void GetCommonProgramsFolder(WCHAR* buffer);
    // Through shell32's SHGetKnownFolderPath, when this Windows has it.
    static void GetDownloadsFolder(WCHAR* buffer);
    // GetTempPathW's folder (with its backslash).
    static void GetTempFolder(WCHAR* buffer);
    // AppData\<maker>\<product>, both made when missing.
    static void GetUserDataFolder(WCHAR* buffer);
    // Common AppData\<maker>\<product>; a folder made here is opened to
    // everyone, an existing one is left as it is.
    static void GetSharedDataFolder(WCHAR* buffer);
    static void GetSharedDataFolderForAll(WCHAR* buffer);
    static void GetUserDataSubfolder(const WCHAR* name, WCHAR* buffer);
    static void GetSharedDataSubfolder(const WCHAR* name, WCHAR* buffer);
    // The folder of the hosting program's first argument (LProgramArguments).
    static void GetProgramFolder(WCHAR* buffer);
    static void GetHelpFolder(WCHAR* buffer);
    // A DACL of one inheritable GENERIC_ALL entry for everyone (S-1-1-0).
    static void SetFolderSecurityAllAccess(const WCHAR* path);

    // ---- Volumes (LFile_volumes.cpp) ----------------------------------------
    // Bytes free to the caller / the volume's size; the largest signed 64-bit
    // value when unknown, so that a caller checking for room goes on.
    static uint64_t GetDriveFreeSpace(const WCHAR* path);
    static uint64_t GetDriveCapacity(const WCHAR* path);
    // The file-system name of a root ("C:\\") into kLNameSize characters;
    // "" when unknown.
    static void GetVolumeFormat(WCHAR* buffer, const WCHAR* root);
    // 0 FAT12/FAT16 family, 1 FAT32-limited, 2 any other (also unknown).
    static uint8_t GetVolumeClass(const WCHAR* path);

    // ---- Shell services (LFile_shell.cpp) -----------------------------------
    // The target path of a shell link into kLNameSize characters; true only
    // when every step succeeded.
    static bool ResolveShortcut(WCHAR* buffer, const WCHAR* linkPath);
    // root joined with the name of the hidden entry that is (or holds) the
    // Recycle Bin; "" when there is none.
    static void FindRecycleBinFolder(const WCHAR* root, WCHAR* buffer);
    static bool IsRecycleBinFolder(const WCHAR* path);
    // Only for an existing file whose extension is exactly ".bmp".
    static bool SetDesktopWallpaper(const WCHAR* path);

    // ---- Sizes, times, purging (LFile_times.cpp) -----------------------------
    // Every file's full 64-bit size; sub-folders (not links) when recurse.
    static uint64_t GetFolderSize(const WCHAR* folder, bool recurse);
    // Seconds since 1970 of the creation time; 0 when it cannot be read.
    static int64_t GetCreationTime(const WCHAR* path);
    // Deletes the files matching pattern created more than days days ago
    // (by the creation time the search reports); folders, dot entries and
    // files without a time are left. Nothing for days <= 0.
    static void DeleteOldFiles(const WCHAR* folder, const WCHAR* pattern, int32_t days);

    // Writes all count bytes, in as many WriteFile calls as a 64-bit count
    // needs; the bytes written.
    static uint64_t WriteAll(LFile& file, const void* bytes, uint64_t count);
    // Reads until count bytes arrived, the end of the file or a failure; the
    // bytes read.
    static uint64_t ReadAll(LFile& file, void* buffer, uint64_t count);

protected:
    // Keeps handle (the old one closed by the caller); true when it is valid.
    bool Take(HANDLE handle);

    HANDLE handle_ = INVALID_HANDLE_VALUE;
};
