#pragma once
// The user account the platform runs as: its name (the host user's unless a
// test sets another, winplat/testing.h) and its privilege level.
#include "winplat/types.h"

// The longest user name.
#define UNLEN 256

// The account name into a buffer of *size characters. On success *size is
// the length with the terminator; when the buffer is null or too small the
// call fails with ERROR_INSUFFICIENT_BUFFER and *size is the size needed.
BOOL GetUserNameW(LPWSTR buffer, LPDWORD size);

typedef DWORD NET_API_STATUS;

#define NERR_Success 0
#define NERR_UserNotFound 2221
#define NERR_InvalidComputer 2351

// Account privilege levels.
#define USER_PRIV_GUEST 0
#define USER_PRIV_USER 1
#define USER_PRIV_ADMIN 2

// Account flags.
#define UF_SCRIPT 0x0001
#define UF_NORMAL_ACCOUNT 0x0200
#define UF_DONT_EXPIRE_PASSWD 0x10000

typedef struct _USER_INFO_1 {
    LPWSTR usri1_name;
    LPWSTR usri1_password;  // always null
    DWORD usri1_password_age;
    DWORD usri1_priv;
    LPWSTR usri1_home_dir;
    LPWSTR usri1_comment;
    DWORD usri1_flags;
    LPWSTR usri1_script_path;
} USER_INFO_1, *PUSER_INFO_1, *LPUSER_INFO_1;
static_assert(sizeof(USER_INFO_1) == 56, "USER_INFO_1 layout of 64-bit Windows");

// Level 1 information on an account of this machine (server null or empty):
// only the platform's own user exists (names compare without regard to
// ASCII case). Answers NERR_Success with a buffer for NetApiBufferFree,
// NERR_UserNotFound, NERR_InvalidComputer, ERROR_INVALID_LEVEL for another
// level or ERROR_INVALID_PARAMETER.
NET_API_STATUS NetUserGetInfo(LPCWSTR server, LPCWSTR user, DWORD level, LPBYTE* buffer);
NET_API_STATUS NetApiBufferFree(LPVOID buffer);
