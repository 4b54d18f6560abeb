#pragma once
// Path strings: splitting a path into folder, name and extension, joining,
// changing the extension, resolving and computing relative paths, checking
// and cleaning file names, and choosing a name that does not exist yet.
//
// A path is a NUL-terminated UTF-16 string; '\\' and '/' are both
// separators, and the joining functions insert '\\'. Results go to caller
// buffers of MAX_PATH (260) characters: at most 259 and the NUL. Inputs are
// not null; an output may be the same buffer as an input. Comparisons are
// exact (letter case counts) unless said.
//
// The functions that build a path (the joins, LReplaceExtension,
// LMakeFullPath) cut a result that does not fit at 259 characters and then
// answer false, so that a caller never takes a cut path for the one it
// asked for. Only the unique-name functions look at the file system.
#include <cstdint>

#include "winplat/types.h"

// ---- Splitting (each returns out) -------------------------------------------

// The path up to, not including, its last separator among its first 260
// characters: C:\a\b.txt gives C:\a, C:\b.txt gives C:. Without a
// separator "", except that a path whose only separator is a leading '/'
// gives "/".
WCHAR* LGetFolderPart(WCHAR* out, const WCHAR* path);
// The file-name part (LFile::GetFileNamePart) without everything from its
// last '.', unless that dot is the name's first character: a.b.c gives a.b,
// .profile stays .profile.
WCHAR* LGetNameWithoutExtension(WCHAR* out, const WCHAR* path);
// From the last '.' after the last separator to the end, the dot included
// (at most 259 characters); "" without one. .profile gives .profile.
WCHAR* LGetFileExtension(WCHAR* out, const WCHAR* path);
// The first three characters, and on up to and including the first
// separator at index 2 or later (at most 259 characters); when the first
// character is not a letter (IsCharAlphaW) a separator ending a copy of more
// than one character is dropped. C:\a\b gives C:\, \\server\share\x gives
// \\server.
WCHAR* LGetPathRoot(WCHAR* out, const WCHAR* path);
// For a path that starts with an ASCII letter or digit, the run of ASCII
// letters and digits at its start followed by ":\" (C:\a gives C:\); "/" for
// a path that starts with '/'; otherwise "".
WCHAR* LGetDriveRoot(WCHAR* out, const WCHAR* path);

// ---- Joining and changing ---------------------------------------------------

// folder (at most 258 characters), then '\\' unless folder is "" or ends in
// a separator, then name and suffix. False when the whole did not fit (out
// then holds the first 259 characters).
bool LJoinPathSuffix(WCHAR* out, const WCHAR* folder, const WCHAR* name, const WCHAR* suffix);
bool LJoinPath(WCHAR* out, const WCHAR* folder, const WCHAR* name);
// The path without its extension (from the last '.' after the last
// separator, unless that dot is the path's first character), then extension
// (given with its dot). False when the result did not fit.
bool LReplaceExtension(WCHAR* out, const WCHAR* path, const WCHAR* extension);
// path resolved against the folder base, then suffix:
// - a path that starts with a separator, or whose first component holds a
//   ':' (a drive), stands alone;
// - otherwise leading ".\" are dropped and each leading "..\" takes the last
//   component off base (C:\a\b or C:\a\b\ with ..\c gives C:\a\c; a drive
//   root stays: C:\ with ..\c gives C:\c; a one-component relative base
//   becomes ""; a base shorter than 2 characters stops the climb), and the
//   rest is joined to what is left of base.
// False when the result did not fit.
bool LMakeFullPath(WCHAR* out, const WCHAR* base, const WCHAR* path, const WCHAR* suffix);
// The relative path that leads from the folder from to the path to,
// comparing exactly: from C:\a\x to C:\a\b gives ..\b, from C:\a to
// C:\a\b\c.txt gives b\c.txt, from C:\a to D:\b (nothing in common) D:\b,
// from C:\a to C:\a ..\a. False, with out "", when the result would not fit.
bool LMakeRelativePath(WCHAR* out, const WCHAR* from, const WCHAR* to);
// Copies at most 259 characters and a NUL; false when text was longer.
bool LStrCpyMaxPath(WCHAR* out, const WCHAR* text);
// Unbounded copy, source first: the caller guarantees room.
void LStrCopyTo(const WCHAR* source, WCHAR* destination);

// ---- Names --------------------------------------------------------------------

// False for "", for a character below 32 and for any of : * ? " < > | \ /.
bool LIsValidFileName(const WCHAR* name);
// name without the characters 1 to 31 and : * ? " < > | \ / (at most 259
// kept) into out; true when something is left.
bool LMakeValidFileName(const WCHAR* name, WCHAR* out);
// The same keeping '\\' and '/'; true when something other than blanks is
// left.
bool LMakeValidPathName(const WCHAR* path, WCHAR* out);
// Whether the file-name part of path (after its last separator or drive
// colon) is a name Windows keeps for a device, which opening reaches
// instead of a file: CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0 to COM9 and
// LPT0 to LPT9 (COM and LPT also with a superscript 1, 2 or 3), in any
// letter case, alone or before a dot and with spaces before the dot
// (C:\out\con.pdf, Nul .txt, COM1.).
bool LIsDeviceName(const WCHAR* path);
// path as Windows opens it, into out: "." dropped, ".." taking the
// component before it off (never the root: a drive, "\\server\share\" or a
// leading separator; a relative path keeps the climbs it cannot make), the
// dots and blanks that end a component dropped, and a component of them
// alone dropped, and a run of separators made its first. A path that names
// a folder (it ends in a separator, or its last component was ".", ".." or
// dots and blanks alone) ends in a separator: C:\out\CON\.. gives C:\out\,
// C:\out\aux.pdf\. gives C:\out\aux.pdf\, C:\out\x.pdf. gives C:\out\x.pdf.
// False when path is longer than 259 characters (out then holds its first
// 259 characters).
bool LNormalizePath(WCHAR* out, const WCHAR* path);
// Whether a folder on the way of path (a component that a separator follows)
// has a name Windows keeps for a device (LIsDeviceName); its name into
// out[MAX_PATH] when so, else "". C:\out\nul\x.pdf gives nul.
bool LFindDeviceFolder(WCHAR* out, const WCHAR* path);
// 'a'..'z', 'A'..'Z', '0'..'9'.
bool LIsAsciiAlnum(WCHAR c);
// Compares ignoring the case of ASCII letters (crt::_wcsicmp): 0 when equal,
// else negative or positive as the first differing character of a is
// smaller or larger.
int LStrCmpNoCaseW(const WCHAR* a, const WCHAR* b);
// Whether text equals one of the texts of list (ended by a null pointer)
// under LStrCmpNoCaseW.
bool LStrInListNoCase(const WCHAR* const* list, const WCHAR* text);

// ---- Names that do not exist yet ---------------------------------------------
// Each tests candidates with LFile::Exists (a file or folder of the name,
// letter case ignored as Windows does) and creates nothing, so another
// process may still take the name before the caller creates it. Each fails,
// with out "", when a candidate does not fit in 259 characters, rather than
// try cut names.

// folder\name + suffix; while that exists, name_0, name_1, ... in its place
// (report.txt, report_0.txt, report_1.txt).
bool LMakeUniqueFileName(WCHAR* out, const WCHAR* folder, const WCHAR* name, const WCHAR* suffix);
// folder\<process id>-<thread id>-<n> + suffix, n from a counter of the
// module that every attempt moves on.
bool LMakeUniqueTempName(const WCHAR* folder, WCHAR* out, const WCHAR* suffix);
// path itself while it does not exist, otherwise "<name> (n)<extension>" in
// its folder for the first n from 1 that does not: Report.pdf, Report
// (1).pdf, Report (2).pdf. The output file of a print job is named so. A
// device's name (LIsDeviceName) counts as taken, so that the output never
// goes to a device; the number then goes before the name's first dot, as
// every name that keeps what comes before it is the device's: CON.pdf gives
// CON (1).pdf, CON.tar.gz CON (1).tar.gz.
bool LMakeNumberedFileName(WCHAR* out, const WCHAR* path);
// The name LMakeNumberedFileName gives, claimed: each candidate is created
// new and empty (CREATE_NEW), and the next number is tried while the
// creation answers ERROR_FILE_EXISTS (or ERROR_ALREADY_EXISTS), so that two
// processes naming files at once never get the same one. True with the
// created file's name in out; false with out "" when no name fits, or with
// out the candidate that could not be created otherwise (GetLastError says
// why, nothing is created).
bool LClaimNumberedFileName(WCHAR* out, const WCHAR* path);
