#pragma once
// The shell's standard folders. The user's own documents and media folders
// are the host user's (the XDG user folders, else ~/Documents, ~/Music,
// ~/Pictures, ~/Videos, ~/Downloads) seen through drive Z:; the profile,
// application-data, program-menu and shared folders lie under C: as on
// Windows ("C:\Users\<user>\AppData\Roaming", "C:\ProgramData", ...), where
// <user> is the host user's login name.
#include "winplat/guid.h"
#include "winplat/hresult.h"
#include "winplat/types.h"

#define CSIDL_PROGRAMS 0x0002
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYDOCUMENTS CSIDL_PERSONAL
#define CSIDL_MYMUSIC 0x000d
#define CSIDL_MYVIDEO 0x000e
#define CSIDL_COMMON_PROGRAMS 0x0017
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_MYPICTURES 0x0027
#define CSIDL_PROFILE 0x0028
#define CSIDL_COMMON_DOCUMENTS 0x002e
#define CSIDL_FLAG_DONT_VERIFY 0x4000
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_MASK 0xFF00

#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

#define KF_FLAG_DEFAULT 0x00000000u
#define KF_FLAG_DONT_VERIFY 0x00004000u
#define KF_FLAG_CREATE 0x00008000u

typedef GUID KNOWNFOLDERID;
typedef const GUID& REFKNOWNFOLDERID;

// {FDD39AD0-238F-46AF-ADB4-6C85480369C7}
constexpr KNOWNFOLDERID FOLDERID_Documents = {0xFDD39AD0, 0x238F, 0x46AF, {0xAD, 0xB4, 0x6C, 0x85, 0x48, 0x03, 0x69, 0xC7}};
// {374DE290-123F-4565-9164-39C4925E467B}
constexpr KNOWNFOLDERID FOLDERID_Downloads = {0x374DE290, 0x123F, 0x4565, {0x91, 0x64, 0x39, 0xC4, 0x92, 0x5E, 0x46, 0x7B}};
// {4BD8D571-6D19-48D3-BE97-422220080E43}
constexpr KNOWNFOLDERID FOLDERID_Music = {0x4BD8D571, 0x6D19, 0x48D3, {0xBE, 0x97, 0x42, 0x22, 0x20, 0x08, 0x0E, 0x43}};
// {33E28130-4E1E-4676-835A-98395C3BC3BB}
constexpr KNOWNFOLDERID FOLDERID_Pictures = {0x33E28130, 0x4E1E, 0x4676, {0x83, 0x5A, 0x98, 0x39, 0x5C, 0x3B, 0xC3, 0xBB}};
// {18989B1D-99B5-455B-841C-AB7C74E4DDFC}
constexpr KNOWNFOLDERID FOLDERID_Videos = {0x18989B1D, 0x99B5, 0x455B, {0x84, 0x1C, 0xAB, 0x7C, 0x74, 0xE4, 0xDD, 0xFC}};
// {3EB685DB-65F9-4CF6-A03A-E3EF65729F3D}
constexpr KNOWNFOLDERID FOLDERID_RoamingAppData = {0x3EB685DB, 0x65F9, 0x4CF6, {0xA0, 0x3A, 0xE3, 0xEF, 0x65, 0x72, 0x9F, 0x3D}};
// {F1B32785-6FBA-4FCF-9D55-7B8E7F157091}
constexpr KNOWNFOLDERID FOLDERID_LocalAppData = {0xF1B32785, 0x6FBA, 0x4FCF, {0x9D, 0x55, 0x7B, 0x8E, 0x7F, 0x15, 0x70, 0x91}};
// {62AB5D82-FDC1-4DC3-A9DD-070D1D495D97}
constexpr KNOWNFOLDERID FOLDERID_ProgramData = {0x62AB5D82, 0xFDC1, 0x4DC3, {0xA9, 0xDD, 0x07, 0x0D, 0x1D, 0x49, 0x5D, 0x97}};
// {ED4824AF-DCE4-45A8-81E2-FC7965083634}
constexpr KNOWNFOLDERID FOLDERID_PublicDocuments = {0xED4824AF, 0xDCE4, 0x45A8, {0x81, 0xE2, 0xFC, 0x79, 0x65, 0x08, 0x36, 0x34}};
// {5E6C858F-0E22-4760-9AFE-EA3317B67173}
constexpr KNOWNFOLDERID FOLDERID_Profile = {0x5E6C858F, 0x0E22, 0x4760, {0x9A, 0xFE, 0xEA, 0x33, 0x17, 0xB6, 0x71, 0x73}};
// {A77F5D77-2E2B-44C3-A6A2-ABA601054A51}
constexpr KNOWNFOLDERID FOLDERID_Programs = {0xA77F5D77, 0x2E2B, 0x44C3, {0xA6, 0xA2, 0xAB, 0xA6, 0x01, 0x05, 0x4A, 0x51}};
// {0139D44E-6AFE-49F2-8690-3DAFCAE6FFB8}
constexpr KNOWNFOLDERID FOLDERID_CommonPrograms = {0x0139D44E, 0x6AFE, 0x49F2, {0x86, 0x90, 0x3D, 0xAF, 0xCA, 0xE6, 0xFF, 0xB8}};

// Writes the folder's path (no trailing backslash) into a buffer of
// MAX_PATH characters. The folders under C: and the Documents folder are
// created when missing, as a Windows profile always has them; a missing
// music, pictures or videos folder fails with E_FAIL (an empty path) unless
// CSIDL_FLAG_CREATE creates it or CSIDL_FLAG_DONT_VERIFY asks for the path
// regardless. An unknown CSIDL gives E_INVALIDARG; a path longer than
// MAX_PATH - 1 characters, or a host folder that no Windows path can name
// (one with a '"' in its name, say), E_FAIL. The window and token are
// ignored.
HRESULT SHGetFolderPathW(HWND window, int csidl, HANDLE token, DWORD flags, LPWSTR path);

// The same folders named by KNOWNFOLDERID, and the Downloads folder (missing
// like the media folders). *path receives a CoTaskMemAlloc'd string that the
// caller frees with CoTaskMemFree; null on failure. An unknown identifier
// gives E_INVALIDARG, a missing folder HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND).
HRESULT SHGetKnownFolderPath(REFKNOWNFOLDERID id, DWORD flags, HANDLE token, PWSTR* path);
